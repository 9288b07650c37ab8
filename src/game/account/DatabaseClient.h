#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameData.h"

namespace game {

// The cloud record of one account: {"ClientID": user id, "DateTime": SaveTime ticks, "GameData": the save
// record as in the save file}.
class DatabaseClient {
public:
    static constexpr std::string_view kNoClient = "null";

    std::string ClientID{kNoClient};
    std::int64_t DateTime = 0;
    GameData gameData;

    // -1: the local save is at least equal to this record on all seven totals; else 1 when this record is at
    // least equal to the local one on all seven; else 0.
    int CompareData(const GameData& local) const;

    static long long GetTotalItem(const GameData& data);
    static long long GetTotalStars(const GameData& data);
    static long long GetTotalIngredientLevels(const GameData& data);
    static long long GetTotalMachineLevels(const GameData& data);

    std::string ToJsonText() const;
    // A record from outside, read leniently: fields of the wrong kind keep their defaults, the save record
    // is read as a save file is. Nullopt when the text is not a JSON object or its save is not an object.
    static std::optional<DatabaseClient> FromJsonText(std::string_view text);
};

}  // namespace game
