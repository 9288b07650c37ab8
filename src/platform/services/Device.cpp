/*
 * Decides which links may leave the game and how a link may appear in the log; mail links are
 * handled here, the others go to Url.
 */
#include "platform/services/Device.h"

#include "platform/services/Url.h"

#include <algorithm>
#include <cctype>

namespace services {
namespace {

constexpr std::string_view kMailtoScheme = "mailto:";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first because std::equal reads as many characters of the text as the
    // prefix has.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool Device::IsOpenableUrl(std::string_view url)
{
    if (StartsWithIgnoringCase(url, kMailtoScheme)) {
        // A bare "mailto:" has 7 characters, the same as the scheme, and is refused.
        const bool hasAddress = url.size() > kMailtoScheme.size();
        return hasAddress && std::none_of(url.begin(), url.end(), [](char c) {
                   const auto byte = static_cast<unsigned char>(c);
                   return byte <= 0x20 || byte == 0x7f;
               });
    }
    return Url::Parse(url).has_value();
}

std::string Device::LoggableUrl(std::string_view url)
{
    if (StartsWithIgnoringCase(url, kMailtoScheme)) {
        return "a mail link";
    }
    return Url::Redacted(url);
}

}  // namespace services
