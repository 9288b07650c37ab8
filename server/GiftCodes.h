#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace server {

class Database;

// The gift-code replies and how a code is stored.
struct GiftCodes {
    // Reply codes: 0 pays the gift; any other shows the message.
    static constexpr int kRedeemed = 0;
    static constexpr int kUnknown = 1;
    static constexpr int kUsedHere = 2;
    static constexpr int kUsedUp = 3;
    static constexpr const char* kUnknownText = "This gift code does not exist.";
    static constexpr const char* kUsedHereText = "This gift code has already been used on this device.";
    static constexpr const char* kUsedUpText = "This gift code has been used up.";
    static constexpr int kDefaultUses = 1000;
    static constexpr int kUnlimitedUses = -1;

    struct Definition {
        std::string code;
        int giftType = 0;  // 2: the newsletter subscription
        int gold = 0;
        int ruby = 0;
        int unlimitedEnergyMinutes = 0;
        std::vector<int> itemIds;
        std::vector<int> itemAmounts;
        int uses = kDefaultUses;  // redemptions over all devices; each device redeems once
    };

    static nlohmann::json EmptyGift();
    static nlohmann::json GiftOf(const Definition& definition);
    // Adds the code, or replaces its gift and uses when it exists (its past uses stay).
    static void Add(Database& database, const Definition& definition);
};

}  // namespace server
