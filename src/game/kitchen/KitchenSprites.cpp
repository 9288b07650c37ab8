/*
 * Maps food ids to an emoji and a drink flag, read from a JSON table. Load fetches the text and
 * FromJson builds the table, skipping bad entries; the lookups then answer for unknown ids as
 * well, so a damaged table still lets foods be drawn.
 */
#include "game/kitchen/KitchenSprites.h"

#include <optional>

#include "game/data/JsonFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace game {

KitchenSprites KitchenSprites::FromJson(std::string_view text, std::string_view source)
{
    KitchenSprites table;
    const std::optional<json::Json> parsed = json::Parse(text, source);
    if (!parsed || !parsed->is_object()) {
        LOG_WARNING << "The " << source << " table is not a JSON object; every food draws the fallback";
        return table;
    }
    // Read before the list is checked, so a table without a usable list still keeps its own
    // fallback. If the key is missing or not a string, the member's initial value stays.
    if (auto fallback = parsed->find("fallback"); fallback != parsed->end() && fallback->is_string()) {
        table.m_fallback = fallback->get<std::string>();
    }
    auto list = parsed->find("sprites");
    if (list == parsed->end() || !list->is_array()) {
        LOG_WARNING << "The " << source << " table has no \"sprites\" list";
        return table;
    }
    for (const json::Json& item : *list) {
        auto id = item.is_object() ? item.find("id") : item.end();
        auto emoji = item.is_object() ? item.find("emoji") : item.end();
        // The object test comes first and short-circuits, so the iterators are not followed for an
        // item that has no fields.
        if (!item.is_object() || id == item.end() || !id->is_number_integer() || emoji == item.end() ||
            !emoji->is_string() || emoji->get<std::string>().empty()) {
            LOG_WARNING << "A " << source << " entry without an integer id and an emoji is skipped";
            continue;
        }
        Entry entry{emoji->get<std::string>(), false};
        // Optional: a missing or non-boolean value leaves the entry as not a drink, without a
        // warning.
        if (auto drink = item.find("drink"); drink != item.end() && drink->is_boolean()) {
            entry.drink = drink->get<bool>();
        }
        const int key = id->get<int>();
        // emplace does not overwrite, which is what keeps the first of two entries with the same
        // id.
        if (!table.m_entries.emplace(key, std::move(entry)).second) {
            LOG_WARNING << "The " << source << " table lists id " << key << " twice; the first entry is kept";
        }
    }
    return table;
}

KitchenSprites KitchenSprites::Load(engine::Engine& engine)
{
    const auto* files = engine.Service<services::Files>();
    std::optional<std::string> text = files ? files->LoadResourceText(kResource) : std::nullopt;
    if (!text) {
        LOG_WARNING << "The kitchen sprite table \"" << kResource << "\" cannot be read; foods draw the fallback";
        return KitchenSprites{};
    }
    return FromJson(*text);
}

// Returns a reference into the table, so the table must outlive its use. An unknown id logs a
// warning on every call, not just the first.
const std::string& KitchenSprites::EmojiFor(int id) const
{
    if (auto it = m_entries.find(id); it != m_entries.end()) {
        return it->second.emoji;
    }
    LOG_WARNING << "No kitchen sprite for id " << id << "; drawing the fallback";
    return m_fallback;
}

// Unlike EmojiFor, an unknown id is answered quietly with false.
bool KitchenSprites::IsDrink(int id) const
{
    auto it = m_entries.find(id);
    return it != m_entries.end() && it->second.drink;
}

std::vector<int> KitchenSprites::Ids() const
{
    std::vector<int> ids;
    ids.reserve(m_entries.size());
    for (const auto& [id, entry] : m_entries) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace game
