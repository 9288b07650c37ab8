#include "game/kitchen/SoupMachine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

namespace {

engine::Sequence FirstBatch(engine::WeakRef<SoupMachine> weak)
{
    co_await engine::NextFrame{};
    // Refused when the per-frame test started one already; a station without plates still runs
    // one batch that stores nothing.
    if (auto* machine = weak.Get()) {
        machine->FillIngredent();
    }
}

}  // namespace

void SoupMachine::Start()
{
    SetUpStation(machineBody.Get(), machineBodiesSprites);
    StartSequence(FirstBatch(engine::WeakRef<SoupMachine>(this)));
}

void SoupMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    // The test runs every frame, so an emptied plate restarts the station at once.
    if (state == MachineStates::Standby && HasEmptyShownPlate()) {
        FillIngredent();
        return;
    }
    StepBatch();
}

}  // namespace game
