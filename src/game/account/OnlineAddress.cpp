/*
 * Decides whether the game has an online address to talk to, and which one. Service and Database
 * each read their key from the settings store and pass the value through Accept, which trims it,
 * parses it and checks its scheme and host. An empty optional is the single sign for offline,
 * whether the store is missing, the value is empty or the address is refused.
 */
#include "game/account/OnlineAddress.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Url.h"

namespace game {
namespace {

std::optional<std::string> Setting(engine::Engine& engine, std::string_view key)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    if (!settings) {
        return std::nullopt;
    }
    std::string value = settings->GetString(key);
    if (value.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

bool OnlineAddress::IsLoopbackHost(std::string_view host)
{
    if (host == "localhost" || host == "[::1]") {
        return true;
    }
    // An IPv4 literal in 127.0.0.0/8; a name that merely starts with "127." is somewhere else.
    if (host.rfind("127.", 0) != 0) {
        return false;
    }
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

std::optional<std::string> OnlineAddress::Accept(std::string_view address)
{
    std::string text(address);
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    const std::optional<services::Url> url = services::Url::Parse(text);
    if (!url) {
        LOG_WARNING << "The online address " << services::Url::Redacted(address)
                    << " is not an http or https address; the game stays offline";
        return std::nullopt;
    }
    if (url->scheme != "https" && !IsLoopbackHost(url->host)) {
        // Tokens and saves travel in these requests: unencrypted only to this machine.
        LOG_WARNING << "The online address " << services::Url::Redacted(address)
                    << " must use https (plain http only to this machine); the game stays offline";
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> OnlineAddress::Service(engine::Engine& engine)
{
    const std::optional<std::string> value = Setting(engine, kServiceKey);
    return value ? Accept(*value) : std::nullopt;
}

std::optional<std::string> OnlineAddress::Database(engine::Engine& engine)
{
    // The service address stands in only when the database key is unset. A database address that
    // is set but refused yields nullopt and does not fall back.
    if (const std::optional<std::string> value = Setting(engine, kDatabaseKey)) {
        return Accept(*value);
    }
    return Service(engine);
}

}  // namespace game
