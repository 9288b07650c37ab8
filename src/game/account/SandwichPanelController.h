#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
}  // namespace engine

namespace game {

class SettingPanelController;

// The menu's hamburger menu: its button flips a column of entries (achievements, the login calendar, the
// settings), each with a dot, and the button's own dot lights while any of them has news.
class SandwichPanelController : public engine::Component {
public:
    static constexpr double kTapGuard = 0.15;
    static constexpr double kSettingTapGuard = 0.5;
    // The endings of the open and close states: "_0" with the calendar entry, "_1" without it.
    static constexpr std::string_view kWithDaily = "_0";
    static constexpr std::string_view kWithoutDaily = "_1";

    engine::WeakRef<engine::Object> sandwichNoti;
    engine::WeakRef<engine::Object> achievementNoti;
    engine::WeakRef<engine::Object> dailyRewardNoti;
    engine::WeakRef<engine::Object> settingNoti;
    engine::WeakRef<engine::Object> dailyRewardBtn;
    // The column of entries, shown while the menu is open.
    engine::WeakRef<engine::Object> entries;
    std::string dailyRewardTemplate;
    engine::WeakRef<SettingPanelController> settingPanel;
    engine::WeakRef<engine::Object> cameraCanvas;
    engine::WeakRef<engine::Animator> anim;
    double clickTimeStamp = -std::numeric_limits<double>::infinity();
    bool isSandwichOpen = false;

    static SandwichPanelController* Find(engine::Engine& engine);

    void DisplaySanwichNotify();
    void OnHideAchivementNotification(bool active);
    void DisplayDailyNoti();
    void OnClickSandwichBtn();
    void OnClickAchivementBtn();
    void OnClickDailyRewardBtn();
    void OnClickSettingBtn();

    bool IsDailyRewardUnlocked() const;

protected:
    void Start() override;

private:
    // Whether a tap `guard` seconds of game time after the last accepted one is accepted; stores the time if so.
    bool AcceptTap(double guard);
    void RefreshDots();
    engine::Sequence IEHideEntries();
};

}  // namespace game
