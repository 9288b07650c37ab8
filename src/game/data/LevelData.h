#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// The rules of one level (remote key "level_" + chapter + "_" + id): per stage its objective,
// limit, condition, reward, waves, dish mix and customer pace. Every per-stage lookup takes the
// level's stored stage count and uses entry min(2, count); counts below 0 read as 0.
struct LevelData {
    static constexpr int kStages = 3;
    // Waves may carry a second set of three stage variants for experienced players.
    static constexpr int kWaveVariants = 6;

    int chapter = 1;
    int id = 1;
    int key = 1;                              // stage count at which the level grants its key
    std::vector<int> objectiveType{1, 1, 1};  // 1 gold, 2 hearts, 3 dishes
    std::vector<int> objective{10, 10, 10};
    std::vector<int> limitType{1, 1, 1};  // 1 seconds, 2 customers
    std::vector<int> limit{10, 10, 10};
    std::vector<int> conditionType{1, 1, 1};  // 0 none, 1 no burn, 2 no toss, 3 no unserved customer
    std::vector<int> experiences{50, 50, 50};
    std::vector<std::string> waves;
    std::vector<std::string> foodSpawnPercents;
    std::vector<float> customerSpeed{0.0f, 0.0f, 0.0f};
    std::vector<int> customerIntervals{5, 5, 4};
    std::vector<int> customerWaitTime{30, 30, 30};

    // "level_<chapter>_<id>", the remote key and built-in file name of a level.
    static std::string TextKey(int chapter, int levelId);
    static int StageIndex(int stageCount);

    // Reads a whole configuration text. nullopt, with a log line naming `source`, when the text is not
    // a JSON object or breaks one of the rules of Problems().
    static std::optional<LevelData> FromJson(std::string_view text, std::string_view source = "level");
    void ReadJson(const json::Json& object);
    void WriteJson(json::Json& object) const;
    // Broken rules (three entries per stage array, known types, positive pace, readable waves and
    // percentages), one text each; empty when sound.
    std::vector<std::string> Problems() const;

    int ObjectiveType(int stageCount) const;
    int Objective(int stageCount) const;
    int LimitType(int stageCount) const;
    int Limit(int stageCount) const;
    int ConditionType(int stageCount) const;
    int GetRewardExperience(int stageCount) const;
    std::string GetCurrentWave(int stageCount) const;
    std::string GetFoodSpawnPercent(int stageCount) const;
    float GetCustomerSpeed(int stageCount) const;
    int GetCustomerAppearInterval(int stageCount) const;
    // The stage's patience, 5 s shorter at difficulty tier 1 and 5 s longer at tier -1.
    int GetCustomerWaitTime(int stageCount, int playerTier) const;
    bool IsKeyGranted(int stageCount) const;
    bool IsJustGrantKey(int stageCount) const;

    // waves[index] for the spawner's choice among the stage variants; "" with a log line when absent.
    std::string GetWave(int index) const;
};

}  // namespace game
