/*
 * Splits an http or https address into its parts and shortens addresses for logging. Parse narrows
 * the text step by step, from character check and scheme to authority, port and target, and
 * returns nullopt at the first step that fails, so a returned Url has every field filled. Redacted
 * works on the raw text and therefore also takes addresses that Parse refuses.
 */
#include "platform/services/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace services {
namespace {

constexpr int kMaxPort = 65535;

bool HasUnsafeCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative without this cast and would
        // be refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text)
{
    if (HasUnsafeCharacter(text)) {
        return std::nullopt;
    }
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    Url url;
    url.scheme = Lower(text.substr(0, schemeEnd));
    if (url.scheme == "http") {
        url.port = 80;
    } else if (url.scheme == "https") {
        url.port = 443;
    } else {
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    const std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? std::string_view() : rest.substr(authorityEnd);
    // Credentials in an address would end up in logs and histories; the game never needs them.
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }

    std::string_view portText;
    // An IPv6 literal contains colons itself, so its port is looked for only after the closing
    // bracket. A close at index 1 means empty brackets.
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos || close == 1) {
            return std::nullopt;
        }
        url.host = std::string(authority.substr(0, close + 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return std::nullopt;
            }
            portText = after.substr(1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    } else {
        // Splitting at the first colon leaves "1:2" as the port of "host:1:2", which the number
        // check below refuses.
        const std::size_t colon = authority.find(':');
        url.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) {
                return std::nullopt;
            }
        }
    }
    if (url.host.empty()) {
        return std::nullopt;
    }
    if (!portText.empty()) {
        int port = 0;
        // from_chars stops at the first character that is no digit, so comparing the end pointer
        // refuses "80x". A value too large for int sets the error, and "-1" parses but fails the
        // range check.
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > kMaxPort) {
            return std::nullopt;
        }
        url.port = port;
    }

    // The fragment never goes to the server.
    target = target.substr(0, target.find('#'));
    // An address without a path still needs a leading slash: "?a=1" becomes "/?a=1" and an empty
    // target becomes "/".
    url.target = target.empty() || target.front() != '/' ? "/" + std::string(target) : std::string(target);
    return url;
}

std::string Url::SchemeHostPort() const
{
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::string Url::Redacted(std::string_view text)
{
    std::string_view kept = text.substr(0, text.find_first_of("?#"));
    const std::size_t schemeEnd = kept.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::string(kept);
    }
    // Only an '@' inside the authority introduces user information.
    const std::size_t authorityEnd = kept.find('/', schemeEnd + 3);
    const std::size_t at = kept.substr(0, authorityEnd).find('@', schemeEnd + 3);
    if (at != std::string_view::npos) {
        return std::string(kept.substr(0, schemeEnd + 3)) + std::string(kept.substr(at + 1));
    }
    return std::string(kept);
}

}  // namespace services
