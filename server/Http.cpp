/*
 * Gives route handlers a common way to read request text and to answer in JSON. Bad input comes
 * back as nullopt instead of an exception, so a handler can chain body, text field and account
 * lookup and answer once at the end. The caller picks the status code, and nothing is kept between
 * calls.
 */
#include "server/Http.h"

#include <httplib.h>
#include <random>

#include "server/Database.h"

namespace server {

void Http::ReplyJson(httplib::Response& response, int status, const nlohmann::json& body)
{
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Http::ReplyError(httplib::Response& response, int status, const std::string& message)
{
    ReplyJson(response, status, nlohmann::json{{"error", message}});
}

std::optional<nlohmann::json> Http::ParseObject(const std::string& body)
{
    // With exceptions turned off, bad text gives a discarded value. The object check is separate
    // because text such as [1] or 5 parses well.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> Http::TextField(const nlohmann::json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string Http::RandomHex(std::size_t bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string text;
    text.reserve(bytes * 2);
    for (std::size_t i = 0; i < bytes; ++i) {
        // Only the low eight bits are used, and they give two digits, high half first: 0x3A
        // becomes "3a".
        const unsigned value = source() & 0xFFu;
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 0xFu]);
    }
    return text;
}

std::optional<std::string> Http::UidOfToken(Database& database, const std::string& token)
{
    if (token.empty()) {
        return std::nullopt;
    }
    const auto rows = database.Query("SELECT uid FROM tokens WHERE token = ?", {token});
    if (rows.empty() || !rows.front().front()) {
        return std::nullopt;
    }
    return rows.front().front();
}

}  // namespace server
