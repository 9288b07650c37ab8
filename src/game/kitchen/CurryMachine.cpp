#include "game/kitchen/CurryMachine.h"

#include <string>

#include "game/data/StoreQueries.h"
#include "game/kitchen/MachineAnimationController.h"
#include "platform/engine/Object.h"

namespace game {

void CurryMachine::Start()
{
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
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

void CurryMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    const bool wasHolding = state == MachineStates::Completed;
    StepBatch();
    if (wasHolding && state == MachineStates::Standby) {
        if (auto* body = machineBody.Get()) {
            body->PlayAnimation("idle", false);
        }
    }
}

void CurryMachine::OnStartWork()
{
    PlaySfx(workingSfx);
    PlayAnim("lv1", true);
    if (auto* body = machineBody.Get()) {
        body->PlayAnimation("lv1", false);
    }
}

void CurryMachine::OnWorkDone()
{
    state = MachineStates::Completed;
    timeRemain = kStoreHold;
}

void CurryMachine::OnSelect()
{
    if (!isPlaying || !isMachineUnlock) {
        return;
    }
    PlayScalePulse();
    FillIngredent();
}

}  // namespace game
