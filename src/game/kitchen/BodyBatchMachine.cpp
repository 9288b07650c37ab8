/*
 * Drives a batch station and its second body together: set-up gives each its own skin level, and
 * starting work plays on both.
 */
#include "game/kitchen/BodyBatchMachine.h"

#include <string>

#include "game/data/StoreQueries.h"
#include "game/kitchen/MachineAnimationController.h"

namespace game {

void BodyBatchMachine::SetUpWithBody()
{
    if (StoreQueries* store = Store(false)) {
        SetUpPlates(*store);
        if (auto* body = machineBody.Get()) {
            body->SetMachineSkin(std::to_string(store->GetMachineLevel(id)));
        }
        SetSkin(store->GetIngredientLevel(foodId));
    } else {
        SpawnOwnClock();
    }
}

void BodyBatchMachine::StepBatchWithBody()
{
    // The state is read before StepBatch because that call may end the hold; comparing before and
    // after finds the one step in which Completed became Standby.
    const bool wasHolding = state == MachineStates::Completed;
    StepBatch();
    if (wasHolding && state == MachineStates::Standby) {
        if (auto* body = machineBody.Get()) {
            body->PlayAnimation("idle", false);
        }
    }
}

void BodyBatchMachine::OnStartWork()
{
    PlaySfx(workingSfx);
    PlayAnim("lv1", true);
    if (auto* body = machineBody.Get()) {
        body->PlayAnimation("lv1", false);
    }
}

void BodyBatchMachine::OnWorkDone()
{
    // Completed is the state StepBatchWithBody watches for to notice the end of the hold.
    state = MachineStates::Completed;
    timeRemain = kStoreHold;
}

}  // namespace game
