#include "game/data/LevelData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "game/data/ConfigLookup.h"

namespace game {

namespace {

constexpr int kMaxDishesPerCustomer = 3;
constexpr int kTierHard = 1;
constexpr int kTierEasy = -1;
constexpr int kTierWaitShift = 5;

template <typename T>
void CheckStages(const std::vector<T>& values, const char* field, std::vector<std::string>& problems)
{
    if (values.size() != static_cast<std::size_t>(LevelData::kStages)) {
        problems.push_back(std::string(field) + " needs 3 entries, has " + std::to_string(values.size()));
    }
}

template <typename T, typename Pred>
void CheckEach(const std::vector<T>& values, const char* field, const char* rule, Pred ok,
               std::vector<std::string>& problems)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!ok(values[i])) {
            problems.push_back(std::string(field) + " entry " + std::to_string(i) + " " + rule);
        }
    }
}

// Customers joined by "_", each one to three dish types 1..4.
bool IsReadableWave(std::string_view wave)
{
    if (wave.empty()) {
        return false;
    }
    for (std::string_view customer : config::Split(wave, '_')) {
        if (customer.empty() || customer.size() > static_cast<std::size_t>(kMaxDishesPerCustomer)) {
            return false;
        }
        if (!std::all_of(customer.begin(), customer.end(), [](char c) { return c >= '1' && c <= '4'; })) {
            return false;
        }
    }
    return true;
}

// "foodId_percent" pieces joined by "-"; pieces without "_" are ignored by the order generator.
std::optional<std::string> SpawnPercentProblem(std::string_view text)
{
    std::set<int> seen;
    for (std::string_view piece : config::Split(text, '-')) {
        if (piece.find('_') == std::string_view::npos) {
            continue;
        }
        const std::optional<std::pair<int, int>> pair = config::ParsePair(piece);
        if (!pair) {
            return "piece \"" + std::string(piece) + "\" is not foodId_percent";
        }
        if (pair->second < 0 || pair->second > 100) {
            return "percentage of " + std::to_string(pair->first) + " must be 0 to 100";
        }
        if (!seen.insert(pair->first).second) {
            return "food " + std::to_string(pair->first) + " is listed twice";
        }
    }
    return std::nullopt;
}

}  // namespace

std::string LevelData::TextKey(int chapter, int levelId)
{
    return "level_" + std::to_string(chapter) + "_" + std::to_string(levelId);
}

int LevelData::StageIndex(int stageCount)
{
    return std::clamp(stageCount, 0, kStages - 1);
}

std::optional<LevelData> LevelData::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<LevelData>(text, source);
}

void LevelData::ReadJson(const json::Json& object)
{
    json::Read(object, "chapter", chapter);
    json::Read(object, "id", id);
    json::Read(object, "key", key);
    json::Read(object, "objectiveType", objectiveType);
    json::Read(object, "objective", objective);
    json::Read(object, "limitType", limitType);
    json::Read(object, "limit", limit);
    json::Read(object, "conditionType", conditionType);
    json::Read(object, "experiences", experiences);
    json::Read(object, "waves", waves);
    json::Read(object, "foodSpawnPercents", foodSpawnPercents);
    json::Read(object, "customerSpeed", customerSpeed);
    json::Read(object, "customerIntervals", customerIntervals);
    json::Read(object, "customerWaitTime", customerWaitTime);
}

void LevelData::WriteJson(json::Json& object) const
{
    json::Write(object, "chapter", chapter);
    json::Write(object, "id", id);
    json::Write(object, "key", key);
    json::Write(object, "objectiveType", objectiveType);
    json::Write(object, "objective", objective);
    json::Write(object, "limitType", limitType);
    json::Write(object, "limit", limit);
    json::Write(object, "conditionType", conditionType);
    json::Write(object, "experiences", experiences);
    json::Write(object, "waves", waves);
    json::Write(object, "foodSpawnPercents", foodSpawnPercents);
    json::Write(object, "customerSpeed", customerSpeed);
    json::Write(object, "customerIntervals", customerIntervals);
    json::Write(object, "customerWaitTime", customerWaitTime);
}

std::vector<std::string> LevelData::Problems() const
{
    std::vector<std::string> problems;
    if (chapter <= 0) {
        problems.push_back("chapter must be positive");
    }
    if (id <= 0) {
        problems.push_back("id must be positive");
    }
    if (key < 1 || key > kStages) {
        problems.push_back("key must be 1 to 3");
    }
    CheckStages(objectiveType, "objectiveType", problems);
    CheckStages(objective, "objective", problems);
    CheckStages(limitType, "limitType", problems);
    CheckStages(limit, "limit", problems);
    CheckStages(conditionType, "conditionType", problems);
    CheckStages(experiences, "experiences", problems);
    CheckStages(foodSpawnPercents, "foodSpawnPercents", problems);
    CheckStages(customerSpeed, "customerSpeed", problems);
    CheckStages(customerIntervals, "customerIntervals", problems);
    CheckStages(customerWaitTime, "customerWaitTime", problems);
    if (waves.size() != static_cast<std::size_t>(kStages) && waves.size() != static_cast<std::size_t>(kWaveVariants)) {
        problems.push_back("waves needs 3 or 6 entries, has " + std::to_string(waves.size()));
    }

    // The heads-up display indexes its icons by these types.
    CheckEach(
        objectiveType, "objectiveType", "must be 1 to 3", [](int t) { return t >= 1 && t <= 3; }, problems);
    CheckEach(
        limitType, "limitType", "must be 1 or 2", [](int t) { return t == 1 || t == 2; }, problems);
    CheckEach(
        conditionType, "conditionType", "must be 0 to 3", [](int t) { return t >= 0 && t <= 3; }, problems);
    CheckEach(
        objective, "objective", "must be positive", [](int v) { return v > 0; }, problems);
    CheckEach(
        limit, "limit", "must be positive", [](int v) { return v > 0; }, problems);
    CheckEach(
        experiences, "experiences", "must not be negative", [](int v) { return v >= 0; }, problems);
    // The spawner divides distances by the speed.
    CheckEach(
        customerSpeed, "customerSpeed", "must be positive", [](float v) { return std::isfinite(v) && v > 0.0f; },
        problems);
    CheckEach(
        customerIntervals, "customerIntervals", "must be positive", [](int v) { return v > 0; }, problems);
    // The hard tier takes 5 s off; patience must stay above zero.
    CheckEach(
        customerWaitTime, "customerWaitTime", "must be above 5", [](int v) { return v > kTierWaitShift; }, problems);
    CheckEach(waves, "waves", "is not customers of dish types 1 to 4 joined by _", IsReadableWave, problems);
    for (std::size_t i = 0; i < foodSpawnPercents.size(); ++i) {
        if (std::optional<std::string> problem = SpawnPercentProblem(foodSpawnPercents[i])) {
            problems.push_back("foodSpawnPercents entry " + std::to_string(i) + ": " + *problem);
        }
    }
    return problems;
}

int LevelData::ObjectiveType(int stageCount) const
{
    return config::At(objectiveType, StageIndex(stageCount), 1, "objectiveType", id);
}

int LevelData::Objective(int stageCount) const
{
    return config::At(objective, StageIndex(stageCount), 10, "objective", id);
}

int LevelData::LimitType(int stageCount) const
{
    return config::At(limitType, StageIndex(stageCount), 1, "limitType", id);
}

int LevelData::Limit(int stageCount) const
{
    return config::At(limit, StageIndex(stageCount), 10, "limit", id);
}

int LevelData::ConditionType(int stageCount) const
{
    return config::At(conditionType, StageIndex(stageCount), 0, "conditionType", id);
}

int LevelData::GetRewardExperience(int stageCount) const
{
    return config::At(experiences, StageIndex(stageCount), 0, "experiences", id);
}

std::string LevelData::GetCurrentWave(int stageCount) const
{
    return config::At(waves, StageIndex(stageCount), std::string(), "waves", id);
}

std::string LevelData::GetFoodSpawnPercent(int stageCount) const
{
    return config::At(foodSpawnPercents, StageIndex(stageCount), std::string(), "foodSpawnPercents", id);
}

float LevelData::GetCustomerSpeed(int stageCount) const
{
    return config::At(customerSpeed, StageIndex(stageCount), 0.0f, "customerSpeed", id);
}

int LevelData::GetCustomerAppearInterval(int stageCount) const
{
    return config::At(customerIntervals, StageIndex(stageCount), 5, "customerIntervals", id);
}

int LevelData::GetCustomerWaitTime(int stageCount, int playerTier) const
{
    // Wide enough for a remote table's largest patience plus the shift.
    long long wait = config::At(customerWaitTime, StageIndex(stageCount), 30, "customerWaitTime", id);
    if (playerTier == kTierHard) {
        wait -= kTierWaitShift;
    } else if (playerTier == kTierEasy) {
        wait += kTierWaitShift;
    }
    // The patience bar divides by it.
    return static_cast<int>(std::clamp<long long>(wait, 1, std::numeric_limits<int>::max()));
}

bool LevelData::IsKeyGranted(int stageCount) const
{
    return stageCount >= key;
}

bool LevelData::IsJustGrantKey(int stageCount) const
{
    return stageCount == key;
}

std::string LevelData::GetWave(int index) const
{
    return config::At(waves, index, std::string(), "waves", id);
}

}  // namespace game
