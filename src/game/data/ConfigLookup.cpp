/*
 * Turns short configuration texts into numbers and pieces without copying. ParsePair hands both
 * sides of its underscore to ParseDecimal, so one bad half fails the pair.
 */
#include "game/data/ConfigLookup.h"

#include <charconv>

namespace game::config {

std::optional<int> ParseDecimal(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit without an error, so for "12a" only the ptr check
    // refuses the 12; overflow arrives as an error.
    if (error != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        // Past a trailing separator, start equals the size and substr gives an empty piece, so
        // "a-" split at '-' yields "a" and "".
        start = at + 1;
    }
}

std::optional<std::pair<int, int>> ParsePair(std::string_view text)
{
    // Exactly one '_': found without splitting, as the level texts ask this for every piece.
    const std::size_t at = text.find('_');
    if (at == std::string_view::npos || text.find('_', at + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<int> first = ParseDecimal(text.substr(0, at));
    const std::optional<int> second = ParseDecimal(text.substr(at + 1));
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair<int, int>{*first, *second};
}

}  // namespace game::config
