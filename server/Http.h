#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace server {

class Database;

// Small pieces every route file uses.
struct Http {
    // Request bodies beyond this are refused; a whole save record is far smaller.
    static constexpr std::size_t kMaxBodyBytes = 1 << 20;

    static void ReplyJson(httplib::Response& response, int status, const nlohmann::json& body);
    static void ReplyError(httplib::Response& response, int status, const std::string& message);
    // The body when it is a JSON object, else nullopt.
    static std::optional<nlohmann::json> ParseObject(const std::string& body);
    // A text field of an object, else nullopt.
    static std::optional<std::string> TextField(const nlohmann::json& object, const char* key);
    // Lower-case hexadecimal of `bytes` random bytes from the system's source.
    static std::string RandomHex(std::size_t bytes);
    // The account a sign-in token belongs to, else nullopt.
    static std::optional<std::string> UidOfToken(Database& database, const std::string& token);
};

}  // namespace server
