#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// Saved progress of one achievement: `id` is its AchivementID name, `idDone` the tiers claimed (0..3).
struct AchivementData {
    static constexpr int kTierCount = 3;

    std::string id;
    int CurrentValue = 0;
    int idDone = 0;

    AchivementData() = default;
    explicit AchivementData(std::string achivementId) : id(std::move(achivementId)) {}

    // Keys "id", "CurrentValue", "idDone". Claimed tiers are kept in 0..3: the file may come from outside.
    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// Saved progress of all achievements, the save record's `achivementDatas`: {"ListAchivementData": [...]}.
struct AchivementDatas {
    std::vector<AchivementData> ListAchivementData;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

}  // namespace game
