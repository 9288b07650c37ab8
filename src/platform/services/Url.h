#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace services {

// An absolute http or https address split into the parts a client connects with. Parsing is strict because
// addresses may come from outside (remote configuration, web replies).
struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // IPv6 literals keep their brackets
    int port = 0;        // the scheme's default when none is given
    std::string target;  // path and query, at least "/"

    // Nullopt for another scheme, user information, control characters or spaces, or a bad port.
    static std::optional<Url> Parse(std::string_view text);

    std::string SchemeHostPort() const;
    // The address without its query or fragment, fit for a log line (queries may carry tokens).
    static std::string Redacted(std::string_view text);
};

}  // namespace services
