/*
 * Holds the configured item list and answers questions by item id, passing unlock rules and texts
 * on to the ItemData it finds. Lookups by id go through GetItemDataById, and each caller picks its
 * own answer for an unknown id: an empty name, locked, no message or kUnknownCost. The random draw
 * and the id list walk the items directly.
 */
#include "game/data/ItemsData.h"

#include <algorithm>

#include "platform/engine/Random.h"

namespace game {

std::optional<ItemsData> ItemsData::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<ItemsData>(text, source);
}

void ItemsData::ReadJson(const json::Json& object)
{
    json::Read(object, "items", items);
}

void ItemsData::WriteJson(json::Json& object) const
{
    json::Write(object, "items", items);
}

std::vector<std::string> ItemsData::Problems() const
{
    std::vector<std::string> problems;
    for (const ItemData& item : items) {
        for (const std::string& problem : item.Problems()) {
            // The id prefix tells entries apart in the flat list, as in "item 0: id must be
            // positive".
            problems.push_back("item " + std::to_string(item.id) + ": " + problem);
        }
    }
    return problems;
}

const ItemData* ItemsData::GetItemDataById(int itemId) const
{
    auto it = std::find_if(items.begin(), items.end(), [itemId](const ItemData& item) { return item.id == itemId; });
    // The first entry wins when ids repeat. The pointer refers into items, so it must not be kept
    // across a change to that vector.
    return it == items.end() ? nullptr : &*it;
}

std::string ItemsData::GetItemName(int itemId) const
{
    const ItemData* item = GetItemDataById(itemId);
    return item ? item->itemName : std::string();
}

bool ItemsData::IsItemUnlock(int itemId, const config::StageCountLookup& stageCount) const
{
    const ItemData* item = GetItemDataById(itemId);
    return item && item->IsUnlock(stageCount);
}

std::optional<std::string> ItemsData::GetItemUnlockMessage(int itemId, const services::Localization& localization) const
{
    const ItemData* item = GetItemDataById(itemId);
    if (!item) {
        // nullopt means an unknown id; a known item with a faulty unlock text gives an empty
        // string instead.
        return std::nullopt;
    }
    return item->GetItemUnlockMessage(localization);
}

int ItemsData::GetItemCost(int itemId) const
{
    const ItemData* item = GetItemDataById(itemId);
    return item ? item->cost : kUnknownCost;
}

int ItemsData::GetRandomItemId(const config::StageCountLookup& stageCount, engine::Random& random) const
{
    std::vector<int> unlocked;
    for (const ItemData& item : items) {
        if (item.IsUnlock(stageCount)) {
            unlocked.push_back(item.id);
        }
    }
    if (unlocked.empty()) {
        // Level-1 items are always unlocked, so this is a faulty list; a real item beats a made-up id.
        const int fallback = items.empty() ? 0 : items.front().id;
        LOG_WARNING << "No unlocked item to draw from " << items.size() << " configured; using " << fallback;
        return fallback;
    }
    // Each unlocked entry has one slot. The index holds only while Range leaves out its upper
    // bound, as unlocked[size] is past the end.
    return unlocked[static_cast<std::size_t>(random.Range(0, static_cast<int>(unlocked.size())))];
}

std::vector<int> ItemsData::GetAllItemIds() const
{
    std::vector<int> ids;
    for (const ItemData& item : items) {
        // Keeps the first occurrence and the configured order: ids 7, 9, 7 give 7, 9.
        if (std::find(ids.begin(), ids.end(), item.id) == ids.end()) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

}  // namespace game
