#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// One creative of a campaign, as the cross-promotion service lists it.
struct AdsElement {
    std::string type;
    std::string url;
    std::string name;  // the cache file's name, from outside: see IsCreativeFileName
    std::string targetUrl;
    std::string id;

    void ReadJson(const nlohmann::ordered_json& j);
    void WriteJson(nlohmann::ordered_json& j) const;
};

struct AdsCampaign {
    std::string id;
    std::string pknId;
    std::string targetUrl;
    std::vector<AdsElement> arrImages;
    std::int64_t time = 0;

    void ReadJson(const nlohmann::ordered_json& j);
    void WriteJson(nlohmann::ordered_json& j) const;
};

// The service's list reply and the cache file's content.
struct AdsCampaignCollection {
    int code = 0;
    std::vector<AdsCampaign> result;
    bool hasResult = false;  // the reply held a `result` array

    void ReadJson(const nlohmann::ordered_json& j);
    void WriteJson(nlohmann::ordered_json& j) const;
    std::string ToText() const;
};

// The report body; keys in field order.
struct AdsCampaignStatus {
    std::string appId;
    std::string deviceId;
    std::string campId;
    int os = 2;
    int act = 1;
    int type = 0;

    std::string ToText() const;
};

namespace orvo {

// Creative types of the service.
inline constexpr std::string_view kIcon = "1";
inline constexpr std::string_view kInterstitialVertical = "4";
inline constexpr std::string_view kInterstitialLandscape = "5";
inline constexpr std::string_view kVideoVertical = "6";
inline constexpr std::string_view kVideoLandscape = "7";

inline constexpr int kActShown = 1;
inline constexpr int kActClicked = 2;

// Longest creative name accepted.
inline constexpr std::size_t kMaxNameLength = 100;

// A creative's name comes from the service and becomes a file name: only [A-Za-z0-9._-], not starting with
// a dot, at most kMaxNameLength long, ending in an image or video extension (case-insensitive).
bool IsCreativeFileName(std::string_view name);
bool IsVideoFileName(std::string_view name);
// Where the game may fetch from: https anywhere, plain http only on this machine (loopback).
bool IsAllowedAddress(std::string_view url);
// A link a tap may open: http or https only.
bool IsOpenableLink(std::string_view url);

}  // namespace orvo
}  // namespace game
