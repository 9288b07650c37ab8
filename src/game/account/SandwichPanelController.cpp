/*
 * Runs the menu's fold-out column and its news dots. A tap on the main button flips
 * isSandwichOpen, plays the matching animation and shows the column at once, or hides it after the
 * closing animation. RefreshDots sets the dot of each entry and then calls DisplaySanwichNotify,
 * which works out the main button's dot from the same news sources. Taps on the main, daily reward
 * and settings buttons pass through AcceptTap and share one time stamp.
 */
#include "game/account/SandwichPanelController.h"

#include "game/account/SettingPanelController.h"
#include "game/data/DataController.h"
#include "game/retention/DailyRewardController.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"

namespace game {
namespace {

// An unset or expired reference is skipped, so a menu may leave out any of these objects.
void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

SandwichPanelController* SandwichPanelController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<SandwichPanelController>(true);
}

void SandwichPanelController::Start()
{
    SetShown(dailyRewardBtn, IsDailyRewardUnlocked());
    SetShown(entries, isSandwichOpen);
    RefreshDots();
}

bool SandwichPanelController::IsDailyRewardUnlocked() const
{
    return RetentionMenuButtons::IsDailyRewardUnlocked(GetEngine());
}

void SandwichPanelController::RefreshDots()
{
    engine::Engine& engine = GetEngine();
    SetShown(achievementNoti, RetentionMenuButtons::HasAchivementNews(engine));
    SetShown(dailyRewardNoti, RetentionMenuButtons::HasDailyRewardNews(engine));
    DataController* store = DataController::Instance(engine);
    SetShown(settingNoti, store && store->CheckVersion());
    DisplaySanwichNotify();
}

// Asks the news sources again instead of looking at which dots are shown, so it gives the right
// answer even when it is called without RefreshDots.
void SandwichPanelController::DisplaySanwichNotify()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const bool news = (store && store->CheckVersion()) || RetentionMenuButtons::HasAchivementNews(engine) ||
                      RetentionMenuButtons::HasDailyRewardNews(engine);
    SetShown(sandwichNoti, news);
}

// Despite the name, the argument is the new visibility: true shows the achievement dot and false
// hides it.
void SandwichPanelController::OnHideAchivementNotification(bool active)
{
    SetShown(achievementNoti, active);
    DisplaySanwichNotify();
}

void SandwichPanelController::DisplayDailyNoti()
{
    SetShown(dailyRewardNoti, DailyRewardController::CanClaimReward(GetEngine()));
}

bool SandwichPanelController::AcceptTap(double guard)
{
    const double now = GetEngine().Time().Time();
    // With a guard of 0.15, after a tap accepted at 10.00 one at 10.10 is refused and one at 10.20
    // accepted. A refused tap leaves the stamp alone, so fast tapping does not prolong the wait.
    // As the stamp is shared, a settings tap within 0.5 seconds of opening the column is refused
    // too. The stamp starts at minus infinity, so the first tap passes.
    if (now - clickTimeStamp < guard) {
        return false;
    }
    clickTimeStamp = now;
    return true;
}

void SandwichPanelController::OnClickSandwichBtn()
{
    if (!AcceptTap(kTapGuard)) {
        return;
    }
    isSandwichOpen = !isSandwichOpen;
    // Picks the animation variant by whether the daily reward entry is unlocked, because the
    // column has one entry more with it.
    const std::string ending(IsDailyRewardUnlocked() ? kWithDaily : kWithoutDaily);
    if (isSandwichOpen) {
        SetShown(dailyRewardBtn, IsDailyRewardUnlocked());
        // The entries must be active before the opening animation plays; on closing they stay
        // active until IEHideEntries has waited it out.
        SetShown(entries, true);
        // The dots may have changed since the menu started: a claim, a new day.
        RefreshDots();
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(std::string(isSandwichOpen ? engine::PanelAnimations::kAppear
                                                  : engine::PanelAnimations::kDisappear) +
                       ending);
    }
    if (!isSandwichOpen) {
        StartSequence(IEHideEntries());
    }
}

engine::Sequence SandwichPanelController::IEHideEntries()
{
    co_await engine::WaitSeconds(engine::PanelAnimations::kDisappearDuration);
    // Checked after the wait: a column opened again in the meantime must stay visible.
    if (!isSandwichOpen) {
        SetShown(entries, false);
    }
}

void SandwichPanelController::OnClickAchivementBtn()
{
    if (RetentionMenuButtons* buttons = RetentionMenuButtons::Find(GetEngine())) {
        buttons->OnClickAchivementBtn();
    }
    // Runs whether or not a button controller was found: the tap alone clears the achievement dot,
    // and the main dot is then worked out afresh.
    OnHideAchivementNotification(false);
}

void SandwichPanelController::OnClickDailyRewardBtn()
{
    if (!AcceptTap(kTapGuard)) {
        return;
    }
    RetentionMenuButtons::OpenDailyReward(GetEngine(), dailyRewardTemplate, cameraCanvas.Get());
}

void SandwichPanelController::OnClickSettingBtn()
{
    if (!AcceptTap(kSettingTapGuard)) {
        return;
    }
    if (SettingPanelController* settings = settingPanel.Get()) {
        settings->Init();
    } else {
        LOG_WARNING << "The menu has no settings popup to open";
    }
}

}  // namespace game
