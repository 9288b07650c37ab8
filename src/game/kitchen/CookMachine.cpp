/*
 * Runs one batch at a time through four states: Standby, Working, Completed and Burned.
 * FillIngredent starts the batch, Update counts timeRemain down and moves the state on, and
 * ServeFood or TossFood brings the station back to Standby. The single timer timeRemain serves
 * first as work time and then as burn window, so it is reloaded on entering either phase. Sounds,
 * touch switching and the order of the burn messages vary through m_traits, while the animations
 * go through virtual hooks. Clock, plates and touch area are weak references, checked at each use
 * because they may be gone.
 */
#include "game/kitchen/CookMachine.h"

#include <string>

#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {

namespace {

constexpr int kLowestLevel = 1;

}  // namespace

// With the default traits the easy tier gives 23, the hard tier 12 and any other value 15. A
// station can replace only the hard figure.
float CookMachine::BurnWindowFor(int tier) const
{
    if (tier == StoreQueries::kTierEasy) {
        return kBurnWindowEasy;
    }
    if (tier == StoreQueries::kTierHard) {
        return m_traits.hardTierWindow;
    }
    return kBurnWindowNormal;
}

void CookMachine::Start()
{
    touchArea = GetObject().GetComponent<engine::Collider2D>();
    // Both flags must hold for the event store: an event station whose traits do not allow it
    // still asks for the other one.
    StoreQueries* store = KitchenStore::Get(GetEngine(), isEvent && m_traits.mayUseEventStore);
    // Without a store workDuration keeps the value it already had, and SetUpLooks receives null,
    // which the level lookups turn into level 1.
    if (store) {
        workDuration = store->GetMachineWorkTime(id, false);
    }
    const engine::Object* anchor = clockPos.Get();
    if (auto* clock = SpawnClock(anchor ? anchor->Position() : GetObject().Position())) {
        activeClock = clock;
    }
    SetUpLooks(store);
}

void CookMachine::OnDestroy()
{
    if (auto* clock = activeClock.Get()) {
        clock->Dispose();
    }
}

void CookMachine::SetUpLooks(StoreQueries* store)
{
    ShowBody(MachineLevel(store));
    SetFoodSkin(IngredientLevel(store));
}

void CookMachine::ShowBody(int level)
{
    auto* body = machineSprite.Get();
    if (!body || machineSprites.empty()) {
        return;
    }
    // Levels count from 1: with three pictures level 3 gives index 2, while levels 0 and 4 give -1
    // and 3 and are caught below.
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(machineSprites.size())) {
        LOG_WARNING << GetObject().Path() << ": no body picture for machine level " << level << "; kept the old one";
        return;
    }
    body->sprite = machineSprites[static_cast<std::size_t>(index)];
}

// Returns false and changes nothing unless the station is in Standby, so a running, ready or
// burned batch can't be restarted.
bool CookMachine::FillIngredent()
{
    if (state != MachineStates::Standby) {
        return false;
    }
    state = MachineStates::Working;
    if (m_traits.playsWorkingSfx) {
        PlaySfx(workingSfx);
    }
    timeRemain = workDuration;
    if (IsItemActive(kInstantCookItem)) {
        // The short time replaces workDuration itself, so every later batch of the level is short too.
        workDuration = kInstantCookDuration;
        // timeRemain was loaded with the full duration above, so the running batch needs the short
        // time as well.
        timeRemain = kInstantCookDuration;
        if (!instantCookEffect.empty()) {
            engine::Engine& engine = GetEngine();
            if (engine::Object* effect = engine.Instantiate(instantCookEffect, GetObject().Position())) {
                engine.Destroy(*effect, kEffectLifetime);
            }
        }
    }
    OnStartAnimation();
    PlaySfx(processSfx);
    // Only this mode shuts the area while cooking; BecomeReady opens it again.
    if (m_traits.touch == TouchSwitching::StartReadyCollect) {
        SetTouchArea(false);
    }
    return true;
}

void CookMachine::Update()
{
    if (!isPlaying) {
        // The food animation freezes every frame; members with a body keep the body running.
        if (auto* animation = Animation()) {
            animation->Pause();
        }
        return;
    }
    if (state == MachineStates::Working) {
        const bool done = CountDown();
        if (auto* clock = activeClock.Get()) {
            clock->SetFillAmount(WorkFill(), true);
        }
        // The clock is drawn before this step because BecomeReady changes the state and reloads
        // timeRemain for the burn window.
        if (done) {
            BecomeReady();
        }
    } else if (state == MachineStates::Completed) {
        // timeRemain is left untouched here, so the countdown goes on from the same value once the
        // item is no longer active.
        if (IsItemActive(kAntiOverCookItem)) {
            return;  // frozen for as long as the booster is active
        }
        const bool done = CountDown();
        if (auto* clock = activeClock.Get()) {
            clock->SetFillAmount(BurnFill(), false);
        }
        if (done) {
            Burn();
        }
    }
}

void CookMachine::BecomeReady()
{
    state = MachineStates::Completed;
    OnReadyAnimation();
    if (m_traits.touch != TouchSwitching::None) {
        SetTouchArea(true);
    }
    // The overshoot of the work phase is dropped: the window starts full.
    burnTime = BurnWindowFor(CurrentTier());
    // burnTime keeps the whole window while timeRemain runs down from it. The tier is read anew
    // for each batch, so a changed tier applies from the next ready food on.
    timeRemain = burnTime;
    PlaySfx(completeSfx);
    if (IsItemActive(kAntiOverCookItem)) {
        if (auto* clock = activeClock.Get()) {
            clock->HideClock(true);
        }
    }
}

void CookMachine::Burn()
{
    state = MachineStates::Burned;
    const engine::Vec3 raised = GetObject().Position() + engine::Vec3{0.0f, 1.0f, 0.0f};
    // Held as a lambda because the traits decide whether the message goes out before everything
    // else or last. The captured raised position is a local, so the lambda must not outlive this
    // call.
    auto announce = [this, &raised] {
        const int condition = BurnConditionType();
        // Only this condition together with the trait sends the station's own position; the other
        // cases send the point one unit higher.
        if (m_traits.violateWithSender && condition == GameController::kConditionNoBurn) {
            SendBurnMessage(condition, GetObject().Position(), true);
        } else {
            SendBurnMessage(condition, raised, false);
        }
    };
    if (m_traits.messageFirst) {
        announce();
    }
    TellLevelFlowBurned();
    if (auto* clock = activeClock.Get()) {
        clock->HideClock(false);
    }
    OnBurnAnimation();
    PlaySfx(burnSfx);
    if (!m_traits.messageFirst) {
        announce();
    }
}

// Returns true when the tap emptied the station, either by throwing burned food away or by handing
// ready food to a plate.
bool CookMachine::ServeFood()
{
    const float now = GameTimeNow();
    if (state == MachineStates::Burned) {
        // The tap time is stored after this check, so clickTimeStamp still holds the earlier tap
        // while it runs. A first tap on burned food therefore only records its time and returns
        // false.
        const bool second = IsDoubleTap(kDoubleTapWindow);
        if (second) {
            TossFood();
        }
        clickTimeStamp = now;
        return second;
    }
    // The state test must come first, since HandToPlate changes a plate when it succeeds.
    if (state == MachineStates::Completed && HandToPlate()) {
        Empty();
        clickTimeStamp = now;
        return true;
    }
    clickTimeStamp = now;
    return false;
}

// Stops at the first plate that accepts, so one batch feeds one plate. If none does, the food
// stays on the station and its burn window keeps running.
bool CookMachine::HandToPlate()
{
    for (const auto& weak : plates) {
        ServePlateController* plate = weak.Get();
        if (!ServePlateController::IsShown(plate)) {
            continue;
        }
        const bool taken = m_traits.mergesIntoPlate ? plate->AddIngredient(foodId) : plate->StoreCookedFood(foodId);
        if (taken) {
            return true;
        }
    }
    return false;
}

// Shared end of a batch for collecting and throwing. timeRemain is left as it is, because Update
// ignores it in Standby and FillIngredent reloads it.
void CookMachine::Empty()
{
    state = MachineStates::Standby;
    OnEmptiedAnimation();
    if (auto* clock = activeClock.Get()) {
        clock->HideClock(false);
    }
    if (m_traits.touch != TouchSwitching::None) {
        SetTouchArea(false);
    }
}

void CookMachine::TossFood()
{
    // Whatever the state: the food-toss tutorial calls this directly.
    Empty();
    // Reported after Empty, so the station is already in Standby when the report goes out.
    ReportTossed(foodId);
}

void CookMachine::OnSelect()
{
    if (!isPlaying) {
        return;
    }
    // The pulse answers every tap during play, even one that ServeFood then turns down.
    if (m_traits.pulses) {
        PlayScalePulse();
    }
    ServeFood();
}

void CookMachine::OnStartAnimation()
{
    PlayFood("lv1");
}

void CookMachine::OnReadyAnimation()
{
    PlayFood("lv2");
}

void CookMachine::OnBurnAnimation()
{
    PlayFood("lv3");
}

void CookMachine::OnEmptiedAnimation()
{
    PlayFood("idle");
}

void CookMachine::PlayFood(const std::string& anim, bool loop)
{
    if (auto* animation = Animation()) {
        animation->PlayAnimation(anim, loop);
    }
}

// Skins are named by the plain number: level 2 selects the skin "2".
void CookMachine::SetFoodSkin(int level)
{
    if (auto* animation = Animation()) {
        animation->SetMachineSkin(std::to_string(level));
    }
}

int CookMachine::MachineLevel(StoreQueries* store) const
{
    return store ? store->GetMachineLevel(id) : kLowestLevel;
}

int CookMachine::IngredientLevel(StoreQueries* store) const
{
    return store ? store->GetIngredientLevel(foodId) : kLowestLevel;
}

bool CookMachine::IsItemActive(int itemId) const
{
    const auto* catalogue = LevelDataController::Instance(GetEngine());
    // A missing controller counts as no active item, so batches then cook and burn at their normal
    // pace.
    return catalogue && catalogue->CheckItemActive(itemId);
}

void CookMachine::SetTouchArea(bool on)
{
    if (auto* area = touchArea.Get()) {
        area->SetEnabled(on);
    }
}

int CookMachine::CurrentTier() const
{
    const auto* classify = PlayerClassifyController::Instance(GetEngine());
    if (!classify) {
        LOG_INFO << GetObject().Path() << ": no player classification; burn window of tier 0";
        return 0;
    }
    return classify->GetPlayerTier();
}

}  // namespace game
