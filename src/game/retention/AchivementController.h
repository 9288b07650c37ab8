#pragma once

#include <optional>
#include <vector>

#include "game/retention/AchivementDataDefaults.h"
#include "game/retention/AchivementDatas.h"
#include "game/retention/AchivementID.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The achievement service: the configured table and the hooks that advance the player's progress. The
// progress itself lives in the progress store's record (GetAchievementData) and reaches the file with its
// next save; every hook changes memory only. Without a live store the hooks log and do nothing.
//
// The first controller to start is the instance and survives scene loads; a later copy destroys its object.
// Restaurant 4's rounds of stages count on `Achivement_26`; every served dish of the table on `Achivement_0`.
class AchivementController : public engine::Component {
public:
    static constexpr int kFirstRoundRestaurant = 1;
    static constexpr int kLastRoundRestaurant = 4;
    // Restaurant n's rounds of stages count on "Achivement_" + (n + 22).
    static constexpr int kRoundAchivementOffset = 22;

    // Null until the first controller has started, and once it is gone.
    static AchivementController* Instance(engine::Engine& engine);

    // Reads "achivement_datas" (remote, else built-in) into the configured table; an unreadable remote text
    // falls back to the built-in one, an unreadable built-in one leaves the table empty.
    void LoadDefaultAchievement();
    // One entry per configured achievement, in table order, all at 0.
    AchivementDatas GetDefaultAchievement() const;
    const AchivementDataDefaults& achivementDataDefaults() const { return m_achivementDataDefaults; }

    int GetAchivementCount() const;
    // The saved entry of `id`; appended at 0 when missing. Null only without a live store.
    AchivementData* GetAchivementData(AchivementID id);
    // The configured entry of `id`, or null.
    const AchivementDataDefault* GetAchivementDataDefault(AchivementID id) const;
    int GetCurrentAchivementValue(AchivementID id);
    // Reward and target of the tier being worked on; 0 (and a log line) once all tiers are claimed or for an
    // id without configuration.
    int GetAchivementReward(AchivementID id);
    int GetAchivementTarget(AchivementID id);

    // CurrentValue += count; for Achivement_2 (wins in a row) a count of 0 resets the streak instead.
    void AddAchivementProgress(AchivementID id, int count);
    // +1 on Achivement_12, _13, _14, _20, _21 for 100000, 110000, 120000, 100100, 100200, each once per call.
    void OnWinUseItems(const std::vector<int>& itemIds);
    // After a won level of restaurant ResID (1..4): one more full round of stages over its levels.
    void CheckAchivementWinAllChapter(int ResID);
    // Combo 3, 4, 5 → Achivement_17, _18, _19.
    void OnDoCombo(int combo);
    // A dish of the table: +1 on its group and +1 on Achivement_0; other ids change nothing.
    void OnServeFood(int foodId);
    void OnCustomerServed();
    // Every change of the gold total; the amount is not used.
    void OnEarnCoin(int amount);
    void OnCollectLike();
    // True when some configured achievement has a tier ready to claim.
    bool CheckAchivementNotification();

    // The group achievement of a served dish, or nullopt for a dish outside the table.
    static std::optional<AchivementID> FoodAchivement(int foodId);

protected:
    void Start() override;

private:
    AchivementDatas* Progress();

    AchivementDataDefaults m_achivementDataDefaults;
};

}  // namespace game
