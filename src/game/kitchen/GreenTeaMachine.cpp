#include "game/kitchen/GreenTeaMachine.h"

#include "game/data/StoreQueries.h"
#include "platform/engine/Sequence.h"

namespace game {

namespace {

engine::Sequence FirstBatch(engine::WeakRef<GreenTeaMachine> weak)
{
    co_await engine::NextFrame{};
    if (auto* machine = weak.Get()) {
        machine->FillIngredent();
    }
}

}  // namespace

void GreenTeaMachine::Start()
{
    if (StoreQueries* store = Store(false)) {
        SetUpPlates(*store);
        SetSkin(store->GetMachineLevel(id));
    } else {
        SpawnOwnClock();
    }
    StartSequence(FirstBatch(engine::WeakRef<GreenTeaMachine>(this)));
}

void GreenTeaMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    if (state == MachineStates::Standby && HasEmptyShownPlate()) {
        FillIngredent();
        return;
    }
    StepBatch();
}

void GreenTeaMachine::OnStartWork()
{
    PlayAnim("lv1", true);
}

void GreenTeaMachine::OnWorkDone()
{
    PlayAnim("lv1", false);
    state = MachineStates::Completed;
    timeRemain = kStoreHold;
}

}  // namespace game
