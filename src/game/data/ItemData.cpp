/*
 * Answers whether one configured item is unlocked and which texts the player sees for it.
 * GetUnlockCondition parses the "chapter_level" text again at each call, and both IsUnlock and
 * GetItemUnlockMessage build on it. The player's progress is not kept here; it comes in through
 * the caller's stage count lookup. Text keys are derived from itemName, so renaming an item also
 * moves it to other keys.
 */
#include "game/data/ItemData.h"

#include "platform/services/Localization.h"

namespace game {

void ItemData::ReadJson(const json::Json& object)
{
    json::Read(object, "id", id);
    json::Read(object, "itemName", itemName);
    json::Read(object, "unlock", unlock);
    json::Read(object, "cost", cost);
}

void ItemData::WriteJson(json::Json& object) const
{
    json::Write(object, "id", id);
    json::Write(object, "itemName", itemName);
    json::Write(object, "unlock", unlock);
    json::Write(object, "cost", cost);
}

std::vector<std::string> ItemData::Problems() const
{
    std::vector<std::string> problems;
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    const std::optional<std::pair<int, int>> pair = config::ParsePair(unlock);
    // A text such as "2_0" has the right form but is still reported, because chapters and levels
    // start at 1.
    if (!pair || pair->first < 1 || pair->second < 1) {
        problems.push_back("unlock \"" + unlock + "\" is not chapter_level");
    }
    if (cost < 0) {
        problems.push_back("cost must not be negative");
    }
    return problems;
}

std::optional<ItemUnlockCondition> ItemData::GetUnlockCondition() const
{
    const std::optional<std::pair<int, int>> pair = config::ParsePair(unlock);
    if (!pair) {
        LOG_WARNING << "Item " << id << ": unlock \"" << unlock << "\" is not chapter_level; the item reads as locked";
        return std::nullopt;
    }
    return ItemUnlockCondition{pair->first, pair->second};
}

bool ItemData::IsUnlock(const config::StageCountLookup& stageCount) const
{
    const std::optional<ItemUnlockCondition> condition = GetUnlockCondition();
    if (!condition) {
        return false;
    }
    // Tested before the lookup, so a first-level item is unlocked even without stage counts, and
    // level - 1 below does not ask for level 0.
    if (condition->level == 1) {
        return true;
    }
    if (!stageCount) {
        LOG_WARNING << "Item " << id << ": no stage counts to judge its unlock; it reads as locked";
        return false;
    }
    // For "2_5" this asks for the stages won in chapter 2, level 4; one is enough.
    return stageCount(condition->chapter, condition->level - 1) > 0;
}

std::string ItemData::NameKey() const
{
    std::string key(kNameKeyPrefix);
    bool gap = false;
    for (const char c : itemName) {
        const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alphanumeric) {
            // Anything but ASCII letters and digits only marks a gap. A run of such characters
            // becomes a single "_", written when the next letter or digit arrives, so the key
            // never ends in one.
            gap = true;
            continue;
        }
        // The size test drops separators before the first word: " Big--Cup!" becomes
        // "gp_item_big_cup".
        if (gap && key.size() > kNameKeyPrefix.size()) {
            key += '_';
        }
        gap = false;
        key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return key;
}

std::string ItemData::DescriptionKey() const
{
    return NameKey() + std::string(kDescriptionKeySuffix);
}

std::string ItemData::GetDisplayName(const services::Localization& localization) const
{
    const std::string key = NameKey();
    return localization.HasKey(key) ? localization.Get(key) : itemName;
}

std::string ItemData::GetDescription(const services::Localization& localization) const
{
    const std::string key = DescriptionKey();
    return localization.HasKey(key) ? localization.Get(key) : std::string();
}

std::string ItemData::GetItemUnlockMessage(const services::Localization& localization) const
{
    const std::vector<std::string_view> parts = config::Split(unlock, '_');
    const std::optional<ItemUnlockCondition> condition = GetUnlockCondition();
    if (!condition || parts.size() != 2) {
        // The size test also guards parts[1] below.
        return std::string();
    }
    const std::string restaurantName = localization.Get("res_name_" + std::to_string(condition->chapter));
    // The level goes in as the text from unlock, not as the parsed number. The order of the
    // arguments is part of the message's contract with its translations.
    return localization.Format("item_panel_message", {std::string(parts[1]), restaurantName,
                                                      GetDisplayName(localization), GetDescription(localization)});
}

}  // namespace game
