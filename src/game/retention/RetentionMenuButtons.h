#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class AchivementPanel;

// The main menu's achievement and calendar buttons with their dots. The dots are set when the menu starts and
// after every claim; the calendar button shows once level 12 of restaurant 1 has a stage.
class RetentionMenuButtons : public engine::Component {
public:
    static constexpr int kDailyChapter = 1;
    static constexpr int kDailyLevel = 12;

    // --- Scene data ---
    engine::WeakRef<engine::Object> achivementDot;
    engine::WeakRef<engine::Object> dailyButton;
    engine::WeakRef<engine::Object> dailyDot;
    engine::WeakRef<AchivementPanel> achivementPanel;
    // The calendar is created from this template under the popup layer.
    std::string dailyRewardTemplate;
    engine::WeakRef<engine::Object> popupLayer;

    // The menu's buttons, or null outside the menu.
    static RetentionMenuButtons* Find(engine::Engine& engine);

    void RefreshDots();
    void OnHideAchivementNotification();
    void OnClickAchivementBtn();
    // Opens the calendar unless one is open already.
    void OnClickDailyRewardBtn();
    bool IsDailyRewardUnlocked() const;
    // Shared with the settings menu's calendar entry, which shows on the same level.
    static bool IsDailyRewardUnlocked(engine::Engine& engine);
    // What the dots show; shared with the settings menu's entries, which carry the same dots.
    static bool HasAchivementNews(engine::Engine& engine);
    static bool HasDailyRewardNews(engine::Engine& engine);
    // Opens the calendar from `templateName` under `parent` unless one is open already; shared with the
    // settings menu's calendar entry.
    static void OpenDailyReward(engine::Engine& engine, const std::string& templateName, engine::Object* parent);

protected:
    void Start() override;
};

}  // namespace game
