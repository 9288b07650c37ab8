/*
 * Takes one pizza at a time through Standby, Working, Completed and Burned. TakePizza records the
 * id and starts the bake, Update counts the time down, and ServeFood hands over a finished pizza
 * or tosses a burned one. timeRemain serves both the bake and the burn window, so it is reloaded
 * when each of them begins.
 */
#include "game/kitchen/PizzaMachine.h"

#include <string>

#include "game/data/StoreQueries.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void PizzaMachine::Start()
{
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
    state = MachineStates::Standby;
    SpawnOwnClock();
    if (StoreQueries* store = Store(true)) {
        workDuration = store->GetMachineWorkTime(id, false);
        SetSkin(store->GetMachineLevel(id));
    }
}

int PizzaMachine::CookableIndex(int pizzaId) const
{
    // The unsigned index runs one ahead and is used as i - 1, since a test for i >= 0 would never
    // end the loop. An id at positions 0 and 2 gives 2.
    for (std::size_t i = cookableFoodIds.size(); i > 0; --i) {
        if (cookableFoodIds[i - 1] == pizzaId) {
            return static_cast<int>(i - 1);
        }
    }
    return -1;
}

bool PizzaMachine::TakePizza(int pizzaId)
{
    // A busy oven keeps its own pizza id, so the pizza it later serves is the one it baked.
    if (state != MachineStates::Standby || CookableIndex(pizzaId) < 0) {
        return false;
    }
    // Set before the call because FillIngredent looks this id up in the list.
    activeFoodId = pizzaId;
    return FillIngredent();
}

bool PizzaMachine::FillIngredent()
{
    if (state != MachineStates::Standby) {
        return false;
    }
    const int index = CookableIndex(activeFoodId);
    if (index < 0) {
        return false;
    }
    // Position 0 gives skin 1 and position 2 gives skin 3, replacing the machine-level skin set in
    // Start.
    SetSkin(index + 1);
    state = MachineStates::Working;
    timeRemain = workDuration;
    if (IsItemActive(kInstantCookItem)) {
        // Overwrites the work time read in Start, so later bakes stay short even once the item is
        // no longer active.
        workDuration = kInstantCookDuration;
        timeRemain = kInstantCookDuration;
        ShowEffect(instantCookEffect);
    }
    PlayAnim("lv1", true);
    PlaySfx(processSfx);
    return true;
}

void PizzaMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Working) {
        timeRemain -= GetEngine().Time().DeltaTime();
        SetClockFill(WorkFill(), true);
        if (timeRemain > 0.0f) {
            return;
        }
        state = MachineStates::Completed;
        PlayAnim("lv2", true);
        // The same timer now counts the burn window, whose length depends on the player tier.
        burnTime = TierBurnWindow();
        timeRemain = burnTime;
        PlaySfx(completeSfx);
        if (IsItemActive(kAntiOverCookItem)) {
            HideOwnClock(true);
        }
        // Tried at this moment only; an unwanted pizza waits for a tap.
        if (IsItemActive(kAutoServeItem) && ServeFood()) {
            ShowEffect(autoServeEffect);
        }
        // Leaving here keeps this frame's time, already taken off the bake, from also being taken
        // off the fresh burn window.
        return;
    }
    // With the anti-overcook item active the burn countdown stands still and the pizza stays
    // servable.
    if (state != MachineStates::Completed || IsItemActive(kAntiOverCookItem)) {
        return;
    }
    timeRemain -= GetEngine().Time().DeltaTime();
    SetClockFill(BurnFill(), false);
    if (timeRemain <= 0.0f) {
        state = MachineStates::Burned;
        ReportFoodBurned();
        HideOwnClock(false);
        PlayAnim("lv3", true);
        PlaySfx(burnSfx);
    }
}

bool PizzaMachine::ServeFood()
{
    bool served = false;
    if (state == MachineStates::Burned) {
        if (IsDoubleTap(kTossWindow)) {
            TossFood();
            served = true;
        }
    } else if (state == MachineStates::Completed) {
        engine::Engine& engine = GetEngine();
        CustomerFactory* customers = CustomerFactory::Instance(engine);
        FoodFactory* pool = FoodFactory::Instance(engine);
        // Asked before spawning, so an unwanted pizza takes nothing from the pool and the oven
        // stays Completed.
        if (customers && pool && customers->CheckFood(activeFoodId)) {
            engine::Object* parent = foodPos.Get();
            if (Food* pizza = pool->SpawnFoodById(activeFoodId, parent ? parent : &GetObject())) {
                // The spawned pizza just carries the dish to the customer: it is hidden at once
                // and goes back to the pool after the hand-over.
                pizza->GetObject().SetActive(false);
                customers->ServeFood(*pizza);
                pool->DisposeFood(*pizza);
                state = MachineStates::Standby;
                PlayAnim("idle", true);
                HideOwnClock(false);
                activeFoodId = 0;
                served = true;
            }
        }
    }
    // Stamped last and whatever the outcome, so during a call the field still holds the time of
    // the previous one. The auto-serve attempt in Update stamps it too.
    clickTimeStamp = GameTimeNow();
    return served;
}

void PizzaMachine::TossFood()
{
    state = MachineStates::Standby;
    PlayAnim("idle", true);
    HideOwnClock(false);
    ReportTossed(activeFoodId);
}

void PizzaMachine::OnSelect()
{
    if (!isPlaying) {
        return;
    }
    PlayScalePulse();
    ServeFood();
}

}  // namespace game
