/*
 * Runs the menu's achievement and daily reward buttons and their dots. Start decides whether the
 * daily button shows and sets both dots, and RefreshDots can be called again to bring the dots up
 * to date. The checks behind them take the engine and use no member of the component.
 * OpenDailyReward works the same way: it makes the calendar from a template and registers it with
 * UIController.
 */
#include "game/retention/RetentionMenuButtons.h"

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/retention/AchivementController.h"
#include "game/retention/AchivementPanel.h"
#include "game/retention/DailyRewardController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

RetentionMenuButtons* RetentionMenuButtons::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<RetentionMenuButtons>();
}

void RetentionMenuButtons::Start()
{
    // Decided once at Start; RefreshDots updates the dots but not this button.
    SetShown(dailyButton, IsDailyRewardUnlocked());
    RefreshDots();
}

bool RetentionMenuButtons::IsDailyRewardUnlocked() const
{
    return IsDailyRewardUnlocked(GetEngine());
}

bool RetentionMenuButtons::IsDailyRewardUnlocked(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    // Any state above 0 for that level unlocks the calendar. Without a store it counts as locked.
    return store && store->GetLevelState(kDailyChapter, kDailyLevel) > 0;
}

bool RetentionMenuButtons::HasAchivementNews(engine::Engine& engine)
{
    AchivementController* achievements = AchivementController::Instance(engine);
    return achievements && achievements->CheckAchivementNotification();
}

bool RetentionMenuButtons::HasDailyRewardNews(engine::Engine& engine)
{
    // The lock is tested first, so a claimable reward raises no dot while the calendar is locked.
    return IsDailyRewardUnlocked(engine) && DailyRewardController::CanClaimReward(engine);
}

void RetentionMenuButtons::RefreshDots()
{
    engine::Engine& engine = GetEngine();
    SetShown(achivementDot, HasAchivementNews(engine));
    SetShown(dailyDot, HasDailyRewardNews(engine));
}

void RetentionMenuButtons::OnHideAchivementNotification()
{
    // Hides the dot without asking the controller, so the next RefreshDots shows it again if there
    // is still news.
    SetShown(achivementDot, false);
}

void RetentionMenuButtons::OnClickAchivementBtn()
{
    if (AchivementPanel* panel = achivementPanel.Get()) {
        panel->OnShow();
    } else {
        LOG_WARNING << "The menu has no achievement panel to open";
    }
}

void RetentionMenuButtons::OnClickDailyRewardBtn()
{
    OpenDailyReward(GetEngine(), dailyRewardTemplate, popupLayer.Get());
}

void RetentionMenuButtons::OpenDailyReward(engine::Engine& engine, const std::string& templateName,
                                           engine::Object* parent)
{
    // A second press while the calendar is up would stack a second one on the panel stack.
    if (DailyRewardController* open = engine.FindObjectOfType<DailyRewardController>(); open && !open->IsClosing()) {
        // A calendar that is already closing does not block the press, so a new one can be made
        // beside it.
        return;
    }
    engine::Object* popup = engine.Instantiate(templateName, parent);
    // A failed instantiation and a template without a calendar both end in the warning below, and
    // nothing is registered.
    auto* calendar = popup ? popup->GetComponent<DailyRewardController>() : nullptr;
    if (!calendar) {
        LOG_WARNING << "The calendar template '" << templateName << "' made no calendar";
        return;
    }
    if (UIController* registry = UIController::Instance(engine)) {
        // Reached only with a real calendar. Without a registry the calendar still stays up, just
        // unregistered.
        registry->SetUIDailyReward(calendar);
    }
}

}  // namespace game
