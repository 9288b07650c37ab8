#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/JsonFields.h"
#include "platform/engine/Log.h"

// Helpers shared by the configuration records: bounds-checked array reads and the small
// decimal texts the tables use ("5_2-101_3", "3_4", "1003_40").
namespace game::config {

// The stored stage count of a level (chapter, level id): the progress store answers it.
using StageCountLookup = std::function<int(int chapter, int levelId)>;
// The current level of a machine or an ingredient by id: the progress store answers it.
using LevelLookup = std::function<int(int id)>;

// values[index], or `fallback` with a log line naming the array and its owner's id when the index
// is outside it. Configuration comes from outside, so a short array must never become a crash.
template <typename T>
T At(const std::vector<T>& values, int index, T fallback, std::string_view field, int ownerId)
{
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
        LOG_WARNING << "Configuration array \"" << field << "\" of id " << ownerId << " has no entry " << index
                    << " (size " << values.size() << "); using \"" << fallback << "\"";
        return fallback;
    }
    return values[static_cast<std::size_t>(index)];
}

// The record when it breaks none of the rules of its Problems(); nullopt, with log lines naming `source`,
// otherwise.
template <typename T>
std::optional<T> CheckRecord(T record, std::string_view source)
{
    if constexpr (requires { record.Problems(); }) {
        const std::vector<std::string> problems = record.Problems();
        if (!problems.empty()) {
            for (const std::string& problem : problems) {
                LOG_WARNING << "Configuration " << source << ": " << problem;
            }
            LOG_WARNING << "Configuration " << source << " breaks " << problems.size() << " rule(s); it is not used";
            return std::nullopt;
        }
    }
    return record;
}

// Reads one whole configuration text as a record. nullopt, with log lines naming `source`, when the
// text is not a JSON object or the record lists problems, so the caller can fall back to the
// built-in copy instead of playing on a broken table.
template <typename T>
std::optional<T> ReadRecord(std::string_view text, std::string_view source)
{
    std::optional<json::Json> parsed = json::Parse(text, source);
    if (!parsed) {
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        LOG_WARNING << "Configuration " << source << " is not a JSON object; it is not used";
        return std::nullopt;
    }
    T record;
    record.ReadJson(*parsed);
    return CheckRecord(std::move(record), source);
}

// A plain decimal integer (optional leading '-'), the whole text; nullopt otherwise.
std::optional<int> ParseDecimal(std::string_view text);
// Splits at every `separator`; an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator);
// "a_b" with both parts decimal; nullopt otherwise.
std::optional<std::pair<int, int>> ParsePair(std::string_view text);

}  // namespace game::config
