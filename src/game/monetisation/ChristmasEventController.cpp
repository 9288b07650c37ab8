/*
 * Runs a seasonal event in the menu and the packs sold in it. On start the event checks progress
 * and date, waits a second, shows its button unless the packs are bought, opens the panel if this
 * is the first opening, and starts a countdown. Closing the panel plays an animation before hiding
 * it, and the first close may lead on to the daily reward. A pack records its purchase in the
 * settings store under its product id; the event reads that record to decide whether its button is
 * still wanted. Dates are worked out from seconds since 2000-01-01.
 */
#include "game/monetisation/ChristmasEventController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/OfferTime.h"
#include "game/play/RewardProp.h"
#include "game/retention/DailyRewardController.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Store.h"

namespace game {
namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr double kSecondsPerDay = 86400.0;
// 2000-01-01 in days since 1970-01-01.
const sys_days kTimeBase = sys_days{std::chrono::year{2000} / 1 / 1};

// Floor, not truncation, keeps times before the base on the right day: -1 s gives day -1,
// 1999-12-31, where truncation would give 2000-01-01. A time of 86400 gives 2000-01-02.
sys_days DayOf(double time)
{
    return kTimeBase + days{static_cast<long long>(std::floor(time / kSecondsPerDay))};
}

double TimeOf(sys_days day)
{
    return static_cast<double>((day - kTimeBase).count()) * kSecondsPerDay;
}

}  // namespace

// --- A seasonal pack ---

bool ChristmasPackController::HasPurchased() const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    return settings && settings->GetInt(packSku, 0) == 1;
}

// Also called after a purchase to redraw the pack, so it must bear being run again. Prices are
// filled in only once the store is initialized; the bought look depends on the settings record
// alone.
void ChristmasPackController::InitPack()
{
    engine::Engine& engine = GetEngine();
    const auto* store = engine.Service<services::Store>();
    if (store && store->IsInitialized()) {
        if (engine::Text* old = oldPackPriceTxt.Get(); old && !oldpackSku.empty()) {
            // An unknown product shows no crossed-out price.
            old->text = OfferTime::LocalizedPrice(engine, oldpackSku).value_or("");
        }
        if (engine::Text* current = currPackPriceTxt.Get()) {
            // When the store has no price for the product, the text already on the label stays.
            current->text = OfferTime::LocalizedPrice(engine, packSku).value_or(current->text);
        }
    }
    const auto* settings = engine.Service<services::SettingsStore>();
    if (!settings || settings->GetInt(packSku, 0) == 0) {
        return;
    }
    for (const auto& image : packImageElements) {
        if (engine::Image* shown = image.Get()) {
            // Grey replaces the tint but keeps the image's own alpha, so see-through parts stay
            // so.
            shown->color = engine::Color{0.5f, 0.5f, 0.5f, shown->color.a};
        }
    }
    for (const auto& text : packTextElements) {
        if (engine::Text* shown = text.Get()) {
            shown->color.a = 0.75f;
        }
    }
    if (engine::Button* button = buyBtn.Get()) {
        button->interactable = false;
    }
}

void ChristmasPackController::OnCompleteBuyPack()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // Leaving here also skips the purchase record, so a pack that could not be credited is not
    // marked as bought.
    if (!store) {
        LOG_ERROR << "No progress store: the seasonal pack cannot be credited";
        return;
    }
    if (MainMenuController* menu = engine.FindObjectOfType<MainMenuController>()) {
        const engine::Vec3 from = RewardProp::WorldPointOf(GetObject());
        menu->IncreaseGem(from.x, from.y, 0.0f, rubyAmount);
    }
    // The balance is raised through the progress store whether or not a menu was found above.
    store->SetRuby(store->Ruby() + rubyAmount);
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // Must come before InitPack, which reads this value to grey the pack and disable its
        // button.
        settings->SetInt(packSku, 1);
    }
    store->SaveData(true);
    InitPack();
}

// --- The event ---

bool ChristmasEventController::IsSeason(double time)
{
    const sys_days day = DayOf(time);
    const std::chrono::year_month_day date{day};
    const int dayOfYear = static_cast<int>((day - sys_days{date.year() / 1 / 1}).count()) + 1;
    // The season runs over New Year, so a day belongs to it when it is late enough or early
    // enough; joining the tests with "and" would ask for both ends at once. 1 January is day 1, 31
    // December day 365 or 366.
    return dayOfYear >= kFirstDay || dayOfYear <= kLastDay;
}

double ChristmasEventController::SeasonEnd(double time)
{
    const std::chrono::year_month_day date{DayOf(time)};
    // Late in the year the season ends in the next one.
    const std::chrono::year endYear = date.month() >= std::chrono::month{2} ? date.year() + std::chrono::years{1}
                                                                            : date.year();
    // The end is midnight at the start of 6 January. From 25 December 2023 that is 6 January 2024;
    // from 3 January 2024 it is the same date.
    return TimeOf(sys_days{endYear / 1 / 6});
}

// Seconds are dropped and a negative rest counts as 0. For 93784 s the text is "1d2h 3m", and the
// last minute reads "0d0h 0m".
std::string ChristmasEventController::CountdownText(double remaining)
{
    const auto total = static_cast<long long>(std::max(0.0, std::trunc(remaining)));
    return std::to_string(total / 86400) + "d" + std::to_string(total % 86400 / 3600) + "h " +
           std::to_string(total % 3600 / 60) + "m";
}

bool ChristmasEventController::IsEventActive() const
{
    DataController* store = DataController::Instance(GetEngine());
    return store && store->GetLevelState(1, 12) > 0 && IsSeason(store->Now());
}

// A pack reference that is gone counts as bought, and so does an empty list, so an event with
// nothing to sell keeps its button hidden.
bool ChristmasEventController::AllBought() const
{
    return std::all_of(packControllers.begin(), packControllers.end(), [](const auto& pack) {
        return !pack.Get() || pack.Get()->HasPurchased();
    });
}

void ChristmasEventController::Start()
{
    StartSequence(IEStart());
}

engine::Sequence ChristmasEventController::IEStart()
{
    if (engine::Object* button = eventBtn.Get()) {
        button->SetActive(false);
    }
    // Progress and date are judged before the wait, the purchases after it.
    const bool active = IsEventActive();
    if (!active) {
        isFirstOpen = false;
    }
    co_await engine::WaitSeconds(1.0);
    if (!active || AllBought()) {
        co_return;
    }
    if (engine::Object* button = eventBtn.Get()) {
        button->SetActive(true);
    }
    if (isFirstOpen) {
        // Opening does not clear isFirstOpen; IEClose still needs it to recognise the first close.
        OnClickOpenPanel();
    }
    StartSequence(IECountdown());
}

engine::Sequence ChristmasEventController::IECountdown()
{
    hasStartCountdown = true;
    // The end is fixed once, before the loop. Past it CountdownText stays at zero rather than
    // jumping to the next season. The loop has no exit of its own.
    const double end = SeasonEnd(OfferTime::Now(GetEngine()));
    while (true) {
        const std::string text = CountdownText(end - OfferTime::Now(GetEngine()));
        for (const auto& label : {eventBtnCountdown, eventPanelCountDown}) {
            if (engine::Text* shown = label.Get()) {
                shown->text = text;
            }
        }
        co_await engine::WaitRealSeconds(kCountdownTick);
    }
}

void ChristmasEventController::OnClickOpenPanel()
{
    engine::Object* panel = eventPanel.Get();
    // A panel already showing is not registered a second time, which would leave an extra entry on
    // the UI stack.
    if (!panel || panel->ActiveSelf()) {
        return;
    }
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->Register(UIType::ChrismateEventPanel, this);
    }
    m_closing = false;
    panel->SetActive(true);
    if (auto* animator = panel->GetComponentInChildren<engine::Animator>()) {
        animator->Play("Appear");
    }
}

void ChristmasEventController::OnClickClose()
{
    engine::Object* panel = eventPanel.Get();
    // The panel stays active while it fades, so m_closing is what stops a second click from
    // starting another IEClose.
    if (!panel || !panel->ActiveSelf() || m_closing) {
        return;
    }
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine());
        registry && registry->GetCurrentUi() == UIType::ChrismateEventPanel) {
        registry->PopUiOutStack();
    }
    if (auto* animator = panel->GetComponentInChildren<engine::Animator>()) {
        animator->Play("Disappear");
    }
    StartSequence(IEClose());
}

engine::Sequence ChristmasEventController::IEClose()
{
    // Leaves the "Disappear" animation time to play before the panel is switched off.
    co_await engine::WaitSeconds(0.25);
    if (isFirstOpen) {
        isFirstOpen = false;
        // The run's first seasonal popup hands over to the day's login reward.
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        RetentionMenuButtons* buttons = RetentionMenuButtons::Find(engine);
        if (store && buttons && store->GetLevelState(1, 6) >= kDailyRewardStages &&
            DailyRewardController::CanClaimReward(engine)) {
            buttons->OnClickDailyRewardBtn();
        }
    }
    if (engine::Object* button = eventBtn.Get()) {
        // Checked again because a purchase in the panel may have been the last one left, and then
        // the button goes away.
        button->SetActive(!AllBought());
    }
    if (engine::Object* panel = eventPanel.Get()) {
        panel->SetActive(false);
    }
    m_closing = false;
}

}  // namespace game
