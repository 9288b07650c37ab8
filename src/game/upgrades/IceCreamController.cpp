/*
 * Runs a truck that hands out batches of an item after a wait, with rubies to skip the wait or
 * raise the level. Two figures in the store drive it: the seconds left to wait, where 0 means a
 * batch is ready, and the time stamp up to which they were counted. Once the item is unlocked, a
 * loop calls ReplenishPass, which lowers the wait and sets labels and buttons to match. The click
 * handlers change the same figures and save them, and the next pass picks up the result. A small
 * view at the end shows and hides a panel through the UI stack.
 */
#include "game/upgrades/IceCreamController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/ItemMessagePanel.h"
#include "game/core/ToolHelper.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RubyPopups.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// Like the other helpers here, it skips a reference that is unset or whose object is gone, so a
// scene may leave out parts of the truck's display.
void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* live = object.Get()) {
        live->SetActive(shown);
    }
}

bool IsShown(const engine::WeakRef<engine::Object>& object)
{
    const engine::Object* live = object.Get();
    return live && live->ActiveSelf();
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* live = label.Get()) {
        live->text = std::move(text);
    }
}

// Checks the state first, so an animator that lacks it keeps playing what it has.
void PlayIfKnown(engine::Animator* animator, std::string_view state)
{
    if (animator && animator->HasState(state)) {
        animator->Play(state);
    }
}

// Falls back to the key itself when there is no localization service, so a label still shows some
// text.
std::string Translate(engine::Engine& engine, std::string_view key)
{
    const auto* localization = engine.Service<services::Localization>();
    return localization ? localization->Get(key) : std::string(key);
}

}  // namespace

IceCreamController* IceCreamController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<IceCreamController>(true);
}

// Keeps the level usable as an index into the seven-entry tables: a stored 9 becomes 6 and a
// stored -1 becomes 0.
int IceCreamController::LevelOf(int stored)
{
    return std::clamp(stored, 0, kMaxLevel);
}

int IceCreamController::Level() const
{
    const DataController* store = DataController::Instance(GetEngine());
    return store ? LevelOf(store->IceCreamTimeLevel()) : 0;
}

void IceCreamController::Start()
{
    StartSequence(DelayInit());
}

engine::Sequence IceCreamController::DelayInit()
{
    co_await engine::WaitSeconds(kStartDelay);
    InitIceCreamTruck();
}

// May be called again, for instance after the item gets unlocked. While it is locked the method
// hides the ribbon and returns before the loop starts, so no wait is counted.
void IceCreamController::InitIceCreamTruck()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        LOG_WARNING << "The ice cream truck found no progress store; it stays locked";
        return;
    }
    // A damaged level is written back in range, so the save never keeps it.
    if (store->IceCreamTimeLevel() != Level()) {
        LOG_WARNING << "Ice cream truck level " << store->IceCreamTimeLevel() << " is out of range; using "
                    << Level();
        store->SetIceCreamTimeLevel(Level());
    }
    ResetClaimNumber();
    if (!store->IsItemUnlocked(kItemId)) {
        SetShown(iceCreamRibbon, false);
        return;
    }
    SetShown(lockLevel, false);
    SetShown(iceCreamRibbon, true);
    // A second loop would only repeat the passes, so the flag lets one start for the life of this
    // object.
    if (!m_loopRunning) {
        m_loopRunning = true;
        m_loop = StartSequence(ReplenishIceCream());
    }
    SetTextIceCream();
    SetProgressMileStone();
    SetLvBoxDisplay();
}

// Whole seconds since the stamp, with the fraction dropped: 103.6 against a stamp of 100.0 gives
// 3. A clock that stands before the stamp gives 0 instead of a negative time, which would lengthen
// the wait.
int IceCreamController::CalculateTimePassUnlimitedIceCream() const
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return 0;
    }
    return static_cast<int>(std::max(0.0, std::trunc(store->Now() - store->IceCreamTimeStamp())));
}

// The loop only sets the rhythm. Each pass works out the elapsed time from the stamp, so a late
// pass, or the first one after the game was closed, takes off all the seconds missed.
engine::Sequence IceCreamController::ReplenishIceCream()
{
    while (true) {
        ReplenishPass();
        co_await engine::WaitRealSeconds(kPassSeconds);
    }
}

void IceCreamController::ReplenishPass()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const double now = store->Now();
    const double stamp = store->IceCreamTimeStamp();
    const int before = store->IceCreamDuration();
    const int passed = CalculateTimePassUnlimitedIceCream();
    // With 10 s left, a stamp of 100.0 and a clock of 103.6, 3 s are counted: 7 s remain and the
    // stamp becomes 103.0, which leaves 0.6 s for the next pass. A long absence stops at 0, so at
    // most one batch waits however much time went by.
    const int duration = std::max(0, before - passed);
    store->SetIceCreamDuration(duration);
    const int level = Level();
    const int storage = ICECREAM_STORAGE_MILESTONE[static_cast<std::size_t>(level)];

    if (duration == 0) {
        // The animation starts only when the state changes; playing it on each pass would restart
        // it every second. As lastAnimation begins as Idle, a truck found waiting on the first
        // pass plays nothing here.
        if (lastAnimation != kActive) {
            lastAnimation = kActive;
            PlayIfKnown(iceCreamBtnAnimator.Get(), kActive);
        }
        SetText(iceCreamCountdown, Translate(GetEngine(), "BtnClaim"));
        SetShown(BtnClaimOff, false);
        if (store->GetItemQuantity(kItemId) < storage) {
            SetShown(BtnFull, false);
            // The claim figure is worked out when the button comes up, not on every ready pass.
            if (!IsShown(BtnClaimOn)) {
                SetShown(BtnClaimOn, true);
                ResetClaimNumber();
            }
        } else {
            SetShown(BtnFull, true);
            SetShown(BtnClaimOn, false);
        }
        // The pass that ended the wait leaves the stamp where the counted seconds end; a ready truck's
        // stamp stays put.
        if (before > 0) {
            store->SetIceCreamTimeStamp(stamp + passed);
        }
    } else {
        if (lastAnimation != kIdle) {
            lastAnimation = kIdle;
            PlayIfKnown(iceCreamBtnAnimator.Get(), kIdle);
        }
        // The stamp moves on by the whole seconds counted, so the fraction left carries to the next
        // pass; a clock set back restarts the count at now.
        store->SetIceCreamTimeStamp(now < stamp ? now : stamp + passed);
        const std::string clock = ToolHelper::GetTextTime(duration, false);
        SetText(txtTimeDisPlay, clock);
        SetText(iceCreamCountdown, clock);
        SetShown(BtnClaimOff, true);
        SetShown(BtnClaimOn, false);
        SetShown(BtnFull, false);
    }
    // One ruby per started block of 144 s, roughly: 14400 s cost 14400 / 144 + 1 = 101 and 143 s
    // cost 1. OnBtnClaimNowClick charges by the same formula, so change both together.
    SetText(txtcostClaimNow, std::to_string(duration / costClaim + 1));
}

// Shows what a claim would really add: the level's batch, cut to the room left in the storage. At
// level 0 a stock of 17 leaves room for 3 of the 5, and a stock above the storage shows 0.
// OnBtnClaimClick works out the same number for the claim itself.
void IceCreamController::ResetClaimNumber()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const auto level = static_cast<std::size_t>(Level());
    const int stock = store->GetItemQuantity(kItemId);
    const int amount = ICECREAM_AMOUNT_MILESTONE[level];
    const int storage = ICECREAM_STORAGE_MILESTONE[level];
    SetText(txtClaim, std::to_string(stock + amount < storage ? amount : std::max(0, storage - stock)));
}

void IceCreamController::SetTextIceCream()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int level = Level();
    const auto at = static_cast<std::size_t>(level);
    const std::string stock =
        std::to_string(store->GetItemQuantity(kItemId)) + "/" + std::to_string(ICECREAM_STORAGE_MILESTONE[at]);
    SetText(txtIceCream2, stock);
    SetText(iceCreamAmount, stock);
    // The top level has no next entry: at + 1 would be 7, past the end of the tables. This branch
    // therefore has to return before the lines below.
    if (level == kMaxLevel) {
        const std::string max = Translate(GetEngine(), "Max");
        for (const auto* label : {&txtClaimAmount, &txtClaimAmountNextLevel, &txtStorage, &txtStorageNextLevel,
                                  &txtTimeLimit, &txtTimeLimitNextLevel}) {
            SetText(*label, max);
        }
        return;
    }
    SetText(txtClaimAmount, std::to_string(ICECREAM_AMOUNT_MILESTONE[at]));
    SetText(txtClaimAmountNextLevel, std::to_string(ICECREAM_AMOUNT_MILESTONE[at + 1]));
    SetText(txtStorage, std::to_string(ICECREAM_STORAGE_MILESTONE[at]));
    SetText(txtStorageNextLevel, std::to_string(ICECREAM_STORAGE_MILESTONE[at + 1]));
    SetText(txtTimeLimit, ToolHelper::GetTextTimeLimit(ICECREAM_TIMEWAIT_MILESTONE[at]));
    SetText(txtTimeLimitNextLevel, ToolHelper::GetTextTimeLimit(ICECREAM_TIMEWAIT_MILESTONE[at + 1]));
}

void IceCreamController::SetProgressMileStone()
{
    const int level = Level();
    if (engine::Image* bar = imgProgressBar.Get()) {
        // Level 0 already fills one seventh of the bar, and level 6 fills it completely.
        bar->fillAmount = static_cast<float>(level + 1) / static_cast<float>(kLevelCount);
    }
    const bool top = level > kMaxLevel - 1;
    SetShown(Panel1Max, top);
    SetShown(Panel1Upgrade, !top);
    if (!top) {
        SetText(txtUpgradeCost, std::to_string(ICECREAM_UPGRADECOST_MILESTONE[static_cast<std::size_t>(level)]));
    }
}

// Shows the one box whose index equals the level and hides the others. With fewer boxes than
// levels, a level past the last box shows none.
void IceCreamController::SetLvBoxDisplay()
{
    const int level = Level();
    for (std::size_t index = 0; index < lvBoxs.size(); ++index) {
        SetShown(lvBoxs[index], static_cast<int>(index) == level);
    }
}

bool IceCreamController::IsPanelShown() const
{
    return IsShown(Panel1);
}

// Opens the popup, or shows the unlock message while the item is locked. The texts are refreshed
// on each opening, since the stock may have changed elsewhere in the meantime.
void IceCreamController::OnShowPanel()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    if (!store->IsItemUnlocked(kItemId)) {
        if (ItemMessagePanel* toast = GetEngine().FindObjectOfType<ItemMessagePanel>(true)) {
            toast->Show(store->GetItemUnlockMessage(kItemId));
        } else {
            LOG_WARNING << "The menu has no message popup for the locked ice cream truck";
        }
        return;
    }
    // A popup reopened within the 0.3 s of its closing still has DelayHide pending, which would
    // hide it again right after it appeared.
    if (m_hide != 0) {
        StopSequence(m_hide);
        m_hide = 0;
    }
    SetShown(Panel1, true);
    PlayIfKnown(Panel1Animator.Get(), engine::PanelAnimations::kAppear);
    SetTextIceCream();
    SetProgressMileStone();
    SetLvBoxDisplay();
    ResetClaimNumber();
    // Has to come before PlayMachine, which plays on this reference; until the first opening it is
    // empty and PlayMachine does nothing.
    iceCreamAnim = iceCreamMachineIcon.Get();
    PlayMachine(store->IceCreamDuration() == 0 ? kFull : kShake);
    StartSequence(DelayGuide());
}

// Shows the claim guide once per save record. The id goes into the store's own list through the
// reference, before the template is looked up, so the guide counts as done even when there is no
// template to show.
engine::Sequence IceCreamController::DelayGuide()
{
    co_await engine::WaitSeconds(kGuideDelay);
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        co_return;
    }
    std::vector<int>& done = store->GetTutorialData();
    if (std::find(done.begin(), done.end(), kClaimGuideId) != done.end()) {
        co_return;
    }
    done.push_back(kClaimGuideId);  // saved with the next save
    if (!iceCreamClaimTemplate.empty() && GetEngine().Templates().Has(iceCreamClaimTemplate)) {
        GetEngine().Instantiate(iceCreamClaimTemplate, tokenLayer.Get());
    }
}

void IceCreamController::OnHidePanel()
{
    // A second close during the animation would start another DelayHide and overwrite the id in
    // m_hide, and OnShowPanel could then stop only the later one.
    if (!IsShown(Panel1) || m_hide != 0) {
        return;
    }
    PlayIfKnown(Panel1Animator.Get(), engine::PanelAnimations::kDisappear);
    m_hide = StartSequence(DelayHide());
}

engine::Sequence IceCreamController::DelayHide()
{
    co_await engine::WaitSeconds(kHideDelay);
    // Cleared first, so the next OnHidePanel sees no hide under way and OnShowPanel doesn't try to
    // stop a finished sequence.
    m_hide = 0;
    SetShown(Panel1, false);
}

void IceCreamController::OnBtnClaimClick()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const auto level = static_cast<std::size_t>(Level());
    const int stock = store->GetItemQuantity(kItemId);
    // At level 1 with 25 in stock the batch of 8 is cut to 30 - 25 = 5. The outer max turns a
    // stock above the storage into 0, which the check below refuses.
    const int amount = std::max(0, std::min(ICECREAM_AMOUNT_MILESTONE[level], ICECREAM_STORAGE_MILESTONE[level] - stock));
    // Only a ready batch with room in the storage is claimed; anything else would restart the wait for
    // nothing.
    if (store->IceCreamDuration() > 0 || amount <= 0) {
        return;
    }
    store->AddItem(kItemId, amount);
    IceCreamPropTween(amount);
    store->SetIceCreamDuration(ICECREAM_TIMEWAIT_MILESTONE[level]);
    // The stamp has stood still since the batch became ready. Without moving it to now, the next
    // pass would take that idle time off the new wait: an hour of standing ready would cut 14400 s
    // to 10800 s.
    store->SetIceCreamTimeStamp(store->Now());
    store->SaveData(true);
    SetText(txtTimeDisPlay, ToolHelper::GetTextTime(store->IceCreamDuration(), false));
    SetTextIceCream();
    StartSequence(DelayClaimButton());
    PlayMachine(kShake);
}

// Switches the buttons half a second after a claim, unless a pass of the loop has already done it.
engine::Sequence IceCreamController::DelayClaimButton()
{
    co_await engine::WaitSeconds(kClaimButtonDelay);
    if (!IsShown(BtnClaimOff)) {
        SetShown(BtnClaimOff, true);
        SetShown(BtnClaimOn, false);
    }
}

bool IceCreamController::OpenNeedRuby(int shortfall)
{
    if (NeedRubyPanel* need = GetEngine().FindObjectOfType<NeedRubyPanel>(true)) {
        need->Init(shortfall);
        return true;
    }
    LOG_WARNING << "The menu has no not-enough-rubies popup for the ice cream truck";
    return false;
}

// Pays to end the wait but hands out nothing: the next pass finds 0 s left and offers the normal
// claim, which adds the items.
void IceCreamController::OnBtnClaimNowClick()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int cost = store->IceCreamDuration() / costClaim + 1;
    if (store->Ruby() < cost) {
        // The popup gets the missing amount, not the price: a cost of 101 with 60 rubies in hand
        // passes 41.
        OpenNeedRuby(cost - store->Ruby());
        return;
    }
    store->SetRuby(store->Ruby() - cost);
    store->SetIceCreamDuration(0);
    SetText(txtTimeDisPlay, "");
    store->SaveData(true);
    FirebaseServiceController::TrackingSpendRuby(GetEngine(), "claim.now.icecream", cost);
    PlayMachine(kFull);
}

void IceCreamController::OnBtnUpgradeClick()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int level = Level();
    if (level >= kMaxLevel) {
        return;
    }
    // The price belongs to the level being left, so it is read before the level goes up: going
    // from 0 to 1 costs 150.
    const int cost = ICECREAM_UPGRADECOST_MILESTONE[static_cast<std::size_t>(level)];
    if (store->Ruby() < cost) {
        OpenNeedRuby(cost - store->Ruby());
        return;
    }
    store->SetRuby(store->Ruby() - cost);
    store->SetIceCreamTimeLevel(level + 1);
    // A waiting truck starts the new level's full wait; a batch that stands ready stays ready.
    if (store->IceCreamDuration() > 0) {
        store->SetIceCreamDuration(ICECREAM_TIMEWAIT_MILESTONE[static_cast<std::size_t>(level + 1)]);
    }
    store->SaveData(true);
    FirebaseServiceController::TrackingSpendRuby(GetEngine(), "upgrade.icecream", cost);
    SetTextIceCream();
    SetProgressMileStone();
    SetLvBoxDisplay();
    // An effect still running from a quick earlier upgrade would hide the shared effect object in
    // the middle of the new one.
    if (m_effect != 0) {
        StopSequence(m_effect);
    }
    m_effect = StartSequence(DelayInitUpgradePanel());
    ResetClaimNumber();
    PlayMachine(kShake);
}

// Plays the upgrade effect in two steps of 2 s each, then hides it. The upgrade is already paid
// and saved by then, so a scene without one of the animators loses only the show.
engine::Sequence IceCreamController::DelayInitUpgradePanel()
{
    SetShown(EffectUpgradeIceCream, true);
    engine::Animator* car = EffectCar.Get();
    engine::Animator* human = EffectHuman.Get();
    if (!car || !human) {
        SetShown(EffectUpgradeIceCream, false);
        m_effect = 0;
        co_return;
    }
    const int level = Level();
    // The skin number runs one ahead of the level and stops at 5: level 1 takes "2", and levels 4
    // to 6 all take "5".
    effectCarSkin = std::to_string(std::min(level + 1, 5));
    PlayIfKnown(car, "idle-claim");
    PlayIfKnown(human, "idle");
    SetText(imgEffectLevel, "Lv " + std::to_string(level));
    co_await engine::WaitSeconds(kEffectStepSeconds);
    // Both animators are fetched again, because the pointers taken before the wait may be dead by
    // now.
    PlayIfKnown(EffectCar.Get(), "click_claim");
    PlayIfKnown(EffectHuman.Get(), "idle3");
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->SaveData(false);
    }
    co_await engine::WaitSeconds(kEffectStepSeconds);
    SetShown(EffectUpgradeIceCream, false);
    m_effect = 0;
}

void IceCreamController::PlayMachine(std::string_view state)
{
    PlayIfKnown(iceCreamAnim.Get(), state);
}

// Sends one token per claimed item from the maker icon to the stock icon. It is display only: the
// caller has already added the items, so the early returns cost the player nothing.
void IceCreamController::IceCreamPropTween(int amount)
{
    engine::Engine& engine = GetEngine();
    engine::Object* layer = tokenLayer.Get();
    const engine::Object* maker = iceCreamMakerIconTransform.Get();
    const engine::Object* target = iceCreamIconTransform.Get();
    if (amount <= 0 || !layer || !maker || !target || iceCreamMakerProp.empty()) {
        return;
    }
    const engine::Vec3 origin = RewardProp::WorldPointOf(*maker);
    const engine::Vec3 start{origin.x, origin.y, origin.z - 0.1f};
    const engine::Vec3 home = RewardProp::WorldPointOf(*target);
    for (int index = 0; index < amount; ++index) {
        engine::Object* object = engine.Instantiate(iceCreamMakerProp, layer);
        if (!object) {
            LOG_WARNING << "The ice cream truck has no token \"" << iceCreamMakerProp << "\" to fly";
            return;
        }
        // A token template without the component gets one here, so any prop can fly.
        auto* token = object->GetComponent<MenuTokenProp>();
        if (!token) {
            token = object->AddComponent<MenuTokenProp>();
        }
        // Later tokens take longer, so they arrive one after another: the first uses 0.5 s and the
        // fifth 0.5 + 4 * 0.06 = 0.74 s.
        const float time = 0.5f + 0.06f * static_cast<float>(index);
        // The index separates the tokens of one claim, and the clock reading separates one claim
        // from the next.
        const std::string key = "item" + std::to_string(index) + std::to_string(engine.Time().Time());
        FlyTokenHome(*token, start, home, kScatter, time, time, key);
    }
}

// --- Panel stack entry ---

void IceCreamPanelController::OnShow()
{
    GetObject().SetActive(true);
    PlayIfKnown(animator.Get(), engine::PanelAnimations::kAppear);
}

// Leaves the UI stack at once but stays active for 0.2 s, so the disappear animation can be seen.
void IceCreamPanelController::OnHide()
{
    PlayIfKnown(animator.Get(), engine::PanelAnimations::kDisappear);
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    StartSequence(IEHide());
}

engine::Sequence IceCreamPanelController::IEHide()
{
    co_await engine::WaitSeconds(kHideDelay);
    // The object is switched off, not destroyed, so OnShow can bring the same panel back.
    GetObject().SetActive(false);
}

}  // namespace game
