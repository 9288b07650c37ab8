#pragma once

#include "game/data/JsonFields.h"

namespace game {

// The interstitial pacing of one spending class: the first chapter and level that may show one, the skip
// counts of the pause and result panels and the seconds between two interstitials.
struct AdsFullCondition {
    int Chap = 0;
    int Level = 0;
    int PauseCount = 0;
    int FailCount = 0;
    int WinCount = 0;
    int TimeCheck = 0;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

}  // namespace game
