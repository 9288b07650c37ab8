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
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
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
    if (const std::optional<std::string> value = Setting(engine, kDatabaseKey)) {
        return Accept(*value);
    }
    return Service(engine);
}

}  // namespace game
