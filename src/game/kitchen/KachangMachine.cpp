#include "game/kitchen/KachangMachine.h"

#include <string>

#include "game/data/StoreQueries.h"
#include "game/kitchen/MachineAnimationController.h"
#include "platform/engine/Sequence.h"

namespace game {

namespace {

engine::Sequence FirstBatch(engine::WeakRef<KachangMachine> weak)
{
    co_await engine::NextFrame{};
    if (auto* machine = weak.Get()) {
        machine->FillIngredent();
    }
}

}  // namespace

void KachangMachine::Start()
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
    StartSequence(FirstBatch(engine::WeakRef<KachangMachine>(this)));
}

void KachangMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Standby && HasEmptyShownPlate()) {
        FillIngredent();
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

void KachangMachine::OnStartWork()
{
    PlaySfx(workingSfx);
    PlayAnim("lv1", true);
    if (auto* body = machineBody.Get()) {
        body->PlayAnimation("lv1", false);
    }
}

void KachangMachine::OnWorkDone()
{
    state = MachineStates::Completed;
    timeRemain = kStoreHold;
}

}  // namespace game
