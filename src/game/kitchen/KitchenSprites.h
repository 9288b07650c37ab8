#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The look of every food and ingredient id of the shipped restaurants: one emoji each, and whether
// the food is a drink (handed straight to the customer, never put on a plate). Unknown ids draw the
// fallback glyph with a log line, so a new recipe without art still shows up.
class KitchenSprites {
public:
    static constexpr std::string_view kResource = "kitchen/sprites";
    static constexpr std::string_view kDefaultFallback = "\xE2\x9D\x93";  // question mark

    struct Entry {
        std::string emoji;
        bool drink = false;
    };

    // Entries with a missing id or emoji are skipped with a log line; text that does not parse
    // gives an empty table (every id then draws the fallback).
    static KitchenSprites FromJson(std::string_view text, std::string_view source = "kitchen sprites");
    // The built-in table through the files service; empty (log line) when it cannot be read.
    static KitchenSprites Load(engine::Engine& engine);

    bool Has(int id) const { return m_entries.find(id) != m_entries.end(); }
    // The emoji of `id`, or the fallback with a log line.
    const std::string& EmojiFor(int id) const;
    bool IsDrink(int id) const;
    const std::string& Fallback() const { return m_fallback; }
    std::vector<int> Ids() const;
    std::size_t Size() const { return m_entries.size(); }

private:
    std::map<int, Entry> m_entries;
    std::string m_fallback{kDefaultFallback};
};

}  // namespace game
