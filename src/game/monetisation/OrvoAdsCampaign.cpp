/*
 * Converts the cross-promotion service's campaign lists and reports to and from JSON, and decides
 * which file names and addresses from outside may be used. The list reply and the cache file share
 * one format, so AdsCampaignCollection reads both and its ToText produces the text to cache. The
 * checks in the orvo namespace are pure functions of their text; names must pass them before they
 * become paths, and addresses before they are fetched or opened.
 */
#include "game/monetisation/OrvoAdsCampaign.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/account/OnlineAddress.h"
#include "game/data/JsonFields.h"
#include "platform/services/Device.h"
#include "platform/services/Url.h"

namespace game {

void AdsElement::ReadJson(const nlohmann::ordered_json& j)
{
    json::Read(j, "type", type);
    json::Read(j, "url", url);
    json::Read(j, "name", name);
    json::Read(j, "targetUrl", targetUrl);
    json::Read(j, "id", id);
}

void AdsElement::WriteJson(nlohmann::ordered_json& j) const
{
    json::Write(j, "type", type);
    json::Write(j, "url", url);
    json::Write(j, "name", name);
    json::Write(j, "targetUrl", targetUrl);
    json::Write(j, "id", id);
}

void AdsCampaign::ReadJson(const nlohmann::ordered_json& j)
{
    json::Read(j, "id", id);
    json::Read(j, "pknId", pknId);
    json::Read(j, "targetUrl", targetUrl);
    json::Read(j, "arrImages", arrImages);
    json::Read(j, "time", time);
}

void AdsCampaign::WriteJson(nlohmann::ordered_json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "pknId", pknId);
    json::Write(j, "targetUrl", targetUrl);
    // The array is built element by element, so a campaign without creatives still writes an empty
    // "arrImages".
    nlohmann::ordered_json images = nlohmann::ordered_json::array();
    for (const AdsElement& element : arrImages) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        element.WriteJson(item);
        images.push_back(std::move(item));
    }
    j["arrImages"] = std::move(images);
    json::Write(j, "time", time);
}

void AdsCampaignCollection::ReadJson(const nlohmann::ordered_json& j)
{
    json::Read(j, "code", code);
    // Tells a reply without a list from one whose list is empty: an empty array still counts as a
    // result. The contains test must come first, because a const JSON object may not be indexed
    // with an absent key.
    hasResult = j.is_object() && j.contains("result") && j["result"].is_array();
    if (hasResult) {
        json::Read(j, "result", result);
    }
}

void AdsCampaignCollection::WriteJson(nlohmann::ordered_json& j) const
{
    json::Write(j, "code", code);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AdsCampaign& campaign : result) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        campaign.WriteJson(item);
        list.push_back(std::move(item));
    }
    j["result"] = std::move(list);
}

std::string AdsCampaignCollection::ToText() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    WriteJson(j);
    return j.dump();
}

std::string AdsCampaignStatus::ToText() const
{
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    json::Write(j, "appId", appId);
    json::Write(j, "deviceId", deviceId);
    json::Write(j, "campId", campId);
    json::Write(j, "os", os);
    json::Write(j, "act", act);
    json::Write(j, "type", type);
    return j.dump();
}

namespace orvo {
namespace {

constexpr std::array<std::string_view, 4> kImageExtensions = {".png", ".jpg", ".jpeg", ".webp"};
constexpr std::array<std::string_view, 3> kVideoExtensions = {".mp4", ".webm", ".mov"};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // which bytes above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

template <std::size_t N>
bool EndsWithOneOf(std::string_view name, const std::array<std::string_view, N>& extensions)
{
    const std::string lower = Lower(name);
    return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view extension) {
        // The name must be longer than the extension: "a.PNG" matches, a bare ".png" does not.
        return lower.size() > extension.size() && lower.ends_with(extension);
    });
}

}  // namespace

bool IsCreativeFileName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') {
        return false;
    }
    // Without slashes or backslashes a name cannot leave its folder: "a/../b.png" fails at the
    // slash, and ".." already failed on its leading dot. "Promo_1.PNG" passes, "promo.gif" fails
    // on its extension.
    const bool plain = std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
    return plain && (EndsWithOneOf(name, kImageExtensions) || EndsWithOneOf(name, kVideoExtensions));
}

// Judges the extension alone; whether the name may be used as a file is IsCreativeFileName's
// question.
bool IsVideoFileName(std::string_view name)
{
    return EndsWithOneOf(name, kVideoExtensions);
}

bool IsAllowedAddress(std::string_view url)
{
    const std::optional<services::Url> parsed = services::Url::Parse(url);
    if (!parsed) {
        return false;
    }
    return parsed->scheme == "https" || OnlineAddress::IsLoopbackHost(parsed->host);
}

bool IsOpenableLink(std::string_view url)
{
    const std::string lower = Lower(url.substr(0, 8));
    return (lower.starts_with("http://") || lower.starts_with("https://")) && services::Device::IsOpenableUrl(url);
}

}  // namespace orvo
}  // namespace game
