/*
 * Runs one pot that serves several plates in turn, as a small state machine stepped by Update. In
 * Standby it picks a plate and starts a batch, StepBatch carries the working phase, and OnWorkDone
 * opens a short Completed hold, after which the food goes to the plate. plateIndex ties the steps
 * together: GetReadyMachine sets it and the end of the hold reads it.
 */
#include "game/kitchen/KouchaMachineController.h"

#include <algorithm>

#include "game/data/StoreQueries.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

void KouchaMachineController::Start()
{
    if (StoreQueries* store = Store(false)) {
        SetUpPlates(*store);
        // Raised to at least 1 because the level divides the work time below: a work time of 6 at
        // level 3 gives 2, and a level of 0 counts as 1.
        const int level = std::max(1, store->GetMachineLevel(id));
        SetSkin(level);
        // A higher level brews proportionally faster.
        workDuration = store->GetMachineWorkTime(id, false) / static_cast<float>(level);
    } else {
        SpawnOwnClock();
    }
    FillOnNextFrame();
}

int KouchaMachineController::GetReadyMachine()
{
    // Only indices 0 to 8 are searched, since a plate at index 9 could not be told apart from
    // kNoPlate.
    const std::size_t usable = std::min<std::size_t>(plates.size(), kNoPlate);
    for (std::size_t i = 0; i < usable; ++i) {
        const ServePlateController* plate = plates[i].Get();
        if (ServePlateController::IsShown(plate) && !plate->HasFood()) {
            plateIndex = static_cast<int>(i);
            return plateIndex;
        }
    }
    return kNoPlate;
}

bool KouchaMachineController::FillIngredent()
{
    const int found = GetReadyMachine();
    if (found == kNoPlate || state != MachineStates::Standby) {
        return false;
    }
    GetObject().SetPosition(plates[static_cast<std::size_t>(found)].Get()->GetObject().Position());
    return PlateBatchMachine::FillIngredent();
}

void KouchaMachineController::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Standby) {
        // Going home comes first, so the pot rests there unless FillIngredent moves it to a plate
        // in this same frame.
        GetObject().SetPosition(defaultKouchaPos);
        if (GetReadyMachine() != kNoPlate) {
            FillIngredent();
        }
        return;
    }
    if (state == MachineStates::Completed) {
        timeRemain -= GetEngine().Time().DeltaTime();
        if (timeRemain <= 0.0f) {
            PlayAnim("idle", false);
            PlaySfx(completeSfx);
            // plateIndex starts as kNoPlate and the plate may be gone by now, so both are checked
            // before the food is stored.
            if (plateIndex >= 0 && static_cast<std::size_t>(plateIndex) < plates.size()) {
                if (auto* plate = plates[static_cast<std::size_t>(plateIndex)].Get()) {
                    plate->StoreCookedFood(foodId);
                }
            }
            state = MachineStates::Standby;
        }
        return;
    }
    StepBatch();
}

void KouchaMachineController::OnWorkDone()
{
    PlayAnim("lv1", false);
    state = MachineStates::Completed;
    timeRemain = kStoreHold;
}

}  // namespace game
