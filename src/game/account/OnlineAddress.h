#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Where the online services are, from the settings store. Nothing set (the built-in default) means the
// game is offline. An address is taken only when it is https, or plain http to this machine (loopback):
// anything else is refused with a log line and reads as offline.
class OnlineAddress {
public:
    // The service: sign-in, the event log and gift codes.
    static constexpr std::string_view kServiceKey = "online_service_url";
    // The cloud database; unset: the service's address.
    static constexpr std::string_view kDatabaseKey = "cloud_database_url";

    // Without a trailing slash; nullopt when offline.
    static std::optional<std::string> Service(engine::Engine& engine);
    static std::optional<std::string> Database(engine::Engine& engine);

    // The check on one address, without the trailing slash; nullopt when refused.
    static std::optional<std::string> Accept(std::string_view address);
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace game
