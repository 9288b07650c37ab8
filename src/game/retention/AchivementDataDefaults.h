#pragma once

#include <string>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {

// One configured achievement: three tier targets and their ruby rewards.
struct AchivementDataDefault {
    std::string id;
    std::string AchivementName;
    std::string AchivementDes;
    std::vector<int> Target;
    std::vector<int> Reward;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The configured table, the "achivement_datas" text: {"Achivement": [...]}.
struct AchivementDataDefaults {
    std::vector<AchivementDataDefault> Achivement;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

}  // namespace game
