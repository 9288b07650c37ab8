#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "game/data/PlayerClassifyData.h"
#include "game/monetisation/AdsFullCondition.h"
#include "game/monetisation/AdsSettings.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// Sorts the player two ways: the spending class 0..5 (money spent, or keys for a player who never paid; it
// chooses the ad settings) and the difficulty tier -1, 0, 1 (from the last five level results; it changes
// work times, dish values, patience, burn and combo windows). A spender's class decays over play days
// without a purchase. The tier lives in the save record and is never written to the file.
//
// The first controller to start is the instance and survives scene loads; a later copy destroys its object.
class PlayerClassifyController : public engine::Component {
public:
    static constexpr std::string_view kUserIapValueKey = "user_iap_value";
    static constexpr std::string_view kIapActiveDateKey = "iap_active_date";
    // The day is written as "yyyy/MM/dd HH:mm:ss" at local midnight; only the date part is read back.
    static constexpr std::string_view kDatePattern = "yyyy/MM/dd";
    static constexpr std::string_view kMidnight = " 00:00:00";
    // Single-precision values: the class compares as the store wrote them.
    static constexpr float kSpenderThreshold = 0.04f;
    static constexpr float kDecayedSpenderValue = 0.01f;
    static constexpr int kFirstDecayDay = 8;
    static constexpr int kSecondDecayDay = 16;
    static constexpr int kTierFromChapter = 2;
    static constexpr int kTierEasier = -1;
    static constexpr int kTierNormal = 0;
    static constexpr int kTierHarder = 1;

    // Null until the first controller has started, and once it is gone.
    static PlayerClassifyController* Instance(engine::Engine& engine);

    // Reads "player_classify_data" (a remote text that cannot be read falls back to the built-in one), then
    // hands the current class's ad settings to the ad broker (AdsController.InitAds).
    void LoadData();
    int GetPlayerClassifyLevel() const;
    // The play-day count and the decay; run once per run from the start step.
    void RefreshPlayerClassify();
    // The current class's entries; a missing entry reads as the record defaults, with a log line.
    AdsSettings GetAdsSettings() const;
    AdsFullCondition GetAdsFullCondition() const;
    // Counts the result of this run, then records it in the save record (which updates the tier).
    void SaveGameResult(bool gameResult, bool isUseItem);
    // 0 before restaurant 2; otherwise the record's tier.
    int GetPlayerTier() const;

    int winCount() const { return m_winCount; }
    int loseCount() const { return m_loseCount; }
    const PlayerClassifyData& playerClassifyData() const { return m_playerClassifyData; }
    // The scene may set other thresholds before the configuration is loaded.
    void SetPlayerClassifyData(PlayerClassifyData data) { m_playerClassifyData = std::move(data); }

    // --- The tier rule, applied by the save record after it shifted the newest result in ---
    // Counts the unbroken runs at the newest end (wins >= 5, continue losses == 1, plain losses == 0) and
    // returns the new tier; a drop from tier 0 or 1 sets every record but the newest to empty (-1).
    static int UpdatePlayerTier(int currentTier, std::span<int> gameResultRecords);
    // The spending class of a purchase value and key total under `data`'s thresholds.
    static int ClassifyLevel(float iapValue, int totalKeys, const PlayerClassifyData& data);

protected:
    void Start() override;

private:
    PlayerClassifyData m_playerClassifyData;
    int m_winCount = 0;
    int m_loseCount = 0;
};

}  // namespace game
