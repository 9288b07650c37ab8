#pragma once

#include <vector>

#include "game/data/JsonFields.h"
#include "game/monetisation/AdsFullCondition.h"
#include "game/monetisation/AdsSettings.h"

namespace game {

// Thresholds of the spending class and the ad settings of each class, the "player_classify_data" text.
struct PlayerClassifyData {
    static constexpr int kClassCount = 6;

    std::vector<float> moneyThresholds{5.99f, 19.99f};  // spending for class 4 and class 5
    std::vector<int> keyThresholds{15, 30};             // keys for class 1 and class 2 (non-spenders)
    std::vector<AdsSettings> adsSettingsCollection;     // index = class
    std::vector<AdsFullCondition> adsFullConditions;    // index = class

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
    // Two thresholds of each kind and an entry for every class in both arrays.
    bool IsComplete() const;
};

}  // namespace game
