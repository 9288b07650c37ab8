/*
 * Reduces a save to a row of totals so that two saves can be compared, and turns the cloud record
 * into JSON text and back. CompareData builds one row for the record and one for the local save,
 * then checks them position by position. FromJsonText accepts what ToJsonText writes and hands the
 * nested save to GameData for its own reading.
 */
#include "game/account/DatabaseClient.h"

#include <array>
#include <cstdint>

#include "game/data/JsonFields.h"

namespace game {
namespace {

// Must match the number of values in Totals: with a larger number the array ends in zeros, which
// compare equal and decide nothing.
constexpr std::size_t kTotals = 7;

std::array<long long, kTotals> Totals(const GameData& data)
{
    return {data.xp,
            data.gold,
            data.ruby,
            DatabaseClient::GetTotalItem(data),
            DatabaseClient::GetTotalStars(data),
            DatabaseClient::GetTotalIngredientLevels(data),
            DatabaseClient::GetTotalMachineLevels(data)};
}

}  // namespace

long long DatabaseClient::GetTotalItem(const GameData& data)
{
    long long total = 0;
    for (const ItemState& item : data.itemStates) {
        total += item.quantity;
    }
    return total;
}

long long DatabaseClient::GetTotalStars(const GameData& data)
{
    long long total = 0;
    for (const LevelState& level : data.levelStates) {
        total += level.Level();
    }
    return total;
}

long long DatabaseClient::GetTotalIngredientLevels(const GameData& data)
{
    long long total = 0;
    for (const IngredientState& ingredient : data.ingredientStates) {
        total += ingredient.Level();
    }
    return total;
}

long long DatabaseClient::GetTotalMachineLevels(const GameData& data)
{
    long long total = 0;
    for (const MachineState& machine : data.machineStates) {
        total += machine.Level();
    }
    return total;
}

int DatabaseClient::CompareData(const GameData& local) const
{
    const auto cloud = Totals(gameData);
    const auto mine = Totals(local);
    bool localAtLeast = true;
    bool cloudAtLeast = true;
    for (std::size_t i = 0; i < kTotals; ++i) {
        // A flag once false stays false, so one lower total is enough to lose the lead. Local gold
        // 50 and xp 10 against cloud gold 40 and xp 12 clears both flags and gives 0. Equal rows
        // keep both, and the local test below comes first, so they give -1.
        localAtLeast = localAtLeast && mine[i] >= cloud[i];
        cloudAtLeast = cloudAtLeast && cloud[i] >= mine[i];
    }
    if (localAtLeast) {
        return -1;
    }
    return cloudAtLeast ? 1 : 0;
}

std::string DatabaseClient::ToJsonText() const
{
    json::Json record = json::Json::object();
    record["ClientID"] = ClientID;
    record["DateTime"] = DateTime;
    json::Json save = json::Json::object();
    gameData.WriteJson(save);
    record["GameData"] = std::move(save);
    return record.dump();
}

std::optional<DatabaseClient> DatabaseClient::FromJsonText(std::string_view text)
{
    const json::Json parsed = json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    const auto save = parsed.find("GameData");
    if (save == parsed.end() || !save->is_object()) {
        return std::nullopt;
    }
    DatabaseClient record;
    if (const auto id = parsed.find("ClientID"); id != parsed.end() && id->is_string()) {
        record.ClientID = id->get<std::string>();
    }
    // An unsigned number above INT64_MAX would not fit DateTime, so it is skipped and the 0 stays;
    // 9223372036854775807 is the largest taken.
    if (const auto ticks = parsed.find("DateTime"); ticks != parsed.end() && ticks->is_number_integer() &&
                                                  (!ticks->is_number_unsigned() || ticks->get<std::uint64_t>() <=
                                                      static_cast<std::uint64_t>(INT64_MAX))) {
        record.DateTime = ticks->get<std::int64_t>();
    }
    // Read through the save file's own path, so the record is normalised as a loaded save is.
    record.gameData = GameData::FromJsonText(save->dump());
    return record;
}

}  // namespace game
