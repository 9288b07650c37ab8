#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigLookup.h"
#include "game/data/JsonFields.h"

namespace services {
class Localization;
}

namespace game {

// The level that unlocks an item.
struct ItemUnlockCondition {
    int chapter = 0;
    int level = 0;
};

// One booster item of the item list: its name, the level that unlocks it ("chapter_level") and its
// price in rubies. Its texts for the player are keyed by its name: "gp_item_" and the name in lower
// case with "_" between words ("Second Chance": "gp_item_second_chance"), and that key with
// "_description".
struct ItemData {
    static constexpr std::string_view kNameKeyPrefix = "gp_item_";
    static constexpr std::string_view kDescriptionKeySuffix = "_description";

    int id = 0;
    std::string itemName;
    std::string unlock;
    int cost = 0;

    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    std::vector<std::string> Problems() const;

    // (chapter, level) from `unlock`; nullopt with a log line when it is not two decimals joined by "_".
    std::optional<ItemUnlockCondition> GetUnlockCondition() const;
    // Unlocked when its level is the first of the restaurant or the level before it has a stage won.
    // A faulty unlock text reads as locked.
    bool IsUnlock(const config::StageCountLookup& stageCount) const;
    std::string NameKey() const;
    std::string DescriptionKey() const;
    // The name in the player's language; the configured name when the language has no text for it.
    std::string GetDisplayName(const services::Localization& localization) const;
    // What the booster does; "" when the language has no text for it.
    std::string GetDescription(const services::Localization& localization) const;
    // "item_panel_message" with the level as written, the restaurant's translated name, the booster's
    // name and its description.
    std::string GetItemUnlockMessage(const services::Localization& localization) const;
};

}  // namespace game
