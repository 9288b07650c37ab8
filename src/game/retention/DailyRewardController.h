#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
}  // namespace engine

namespace game {

class DailyBtnController;

// One calendar entry: an ItemType booster id or 100400 gold, 100500 rubies, 100600 minutes of unlimited energy.
struct DailyReward {
    int ItemID = 0;
    int Quantity = 0;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The "daily_reward_data" text: {"DailyReward": [...]}, seven entries a week, four weeks a cycle.
struct DailyRewardObjects {
    std::vector<game::DailyReward> DailyReward;

    void ReadJson(const json::Json& j);
    void WriteJson(json::Json& j) const;
};

// The login calendar popup: seven tiles of the week's block of rewards, one claim per local day. It is created
// from its template and registered by the menu's calendar button, and destroyed when it closes. The calendar's
// state is the three settings keys; the reward itself is paid by the menu's shared reward popup.
class DailyRewardController : public UIView {
public:
    static constexpr std::string_view kReceivedProgressKey = "received_progress";
    static constexpr std::string_view kWeeklyProgressKey = "weekly_reward_progress";
    static constexpr std::string_view kLastReceivedDateKey = "last_received_date";
    static constexpr std::string_view kAdsName = "x2Daily";
    static constexpr int kDaysPerWeek = 7;
    static constexpr int kWeeksPerCycle = 4;
    static constexpr int kCycleEntries = kDaysPerWeek * kWeeksPerCycle;
    static constexpr double kHideDelay = 0.2;

    // --- Scene data ---
    std::string adsName{kAdsName};
    std::string popUpClip{"popup_open"};
    std::array<engine::WeakRef<engine::Object>, kDaysPerWeek> spawnsPos;
    std::string dailyRewardBtnTemplate;
    engine::WeakRef<engine::Animator> anim;

    std::vector<DailyReward> dailyRewards;
    int weeklyRewardProgress = 0;

    // True when the last claim was on another local day of the year (never claimed reads -1).
    static bool CanClaimReward(engine::Engine& engine);
    // The remote list when it has a whole cycle of valid entries, else the built-in one.
    static DailyRewardObjects LoadRewardList(engine::Engine& engine);
    // The player's local day of the year, 1..366; 0 without a clock.
    static int Today(engine::Engine& engine);

    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    // A claim was taken: no tile of this calendar may be claimed again.
    void CloseClaims();
    bool IsClosing() const { return m_closing; }
    const std::vector<engine::WeakRef<DailyBtnController>>& Tiles() const { return m_tiles; }

protected:
    void Start() override;

private:
    engine::Sequence IEHide();

    std::vector<engine::WeakRef<DailyBtnController>> m_tiles;
    bool m_closing = false;
};

}  // namespace game
