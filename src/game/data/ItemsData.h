#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigLookup.h"
#include "game/data/ItemData.h"
#include "game/data/JsonFields.h"

namespace engine {
class Random;
}
namespace services {
class Localization;
}

namespace game {

// The booster item list (remote key "item_config").
struct ItemsData {
    // Cost of an id that is not in the list.
    static constexpr int kUnknownCost = -1;

    std::vector<ItemData> items;

    static std::optional<ItemsData> FromJson(std::string_view text, std::string_view source = "item_config");
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    std::vector<std::string> Problems() const;

    const ItemData* GetItemDataById(int itemId) const;
    // "" for an id not in the list.
    std::string GetItemName(int itemId) const;
    // False for an id not in the list.
    bool IsItemUnlock(int itemId, const config::StageCountLookup& stageCount) const;
    // nullopt for an id not in the list.
    std::optional<std::string> GetItemUnlockMessage(int itemId, const services::Localization& localization) const;
    int GetItemCost(int itemId) const;
    // A uniform draw among the unlocked items, in list order. With none unlocked (a faulty list) the
    // first listed id, or 0 for an empty list, with a log line.
    int GetRandomItemId(const config::StageCountLookup& stageCount, engine::Random& random) const;
    // Every listed id once, first occurrence kept.
    std::vector<int> GetAllItemIds() const;
};

}  // namespace game
