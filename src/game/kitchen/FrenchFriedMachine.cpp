/*
 * Connects taps and the start and end of work to the inherited plate batch: OnSelect asks for a
 * batch, Update steps it, and OnWorkDone finishes it at once.
 */
#include "game/kitchen/FrenchFriedMachine.h"

#include "game/data/StoreQueries.h"
#include "platform/engine/Object.h"

namespace game {

void FrenchFriedMachine::Start()
{
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
    if (StoreQueries* store = Store(false)) {
        SetUpPlates(*store);
        SetSkin(store->GetMachineLevel(id));
    } else {
        // With no store there is no level to read, so the skin stays unset and only the clock is
        // prepared.
        SpawnOwnClock();
    }
}

void FrenchFriedMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    StepBatch();
}

void FrenchFriedMachine::OnStartWork()
{
    PlaySfx(workingSfx);
    PlayAnim("lv2", true);
}

void FrenchFriedMachine::OnWorkDone()
{
    FinishBatch();
}

void FrenchFriedMachine::OnSelect()
{
    // Taps do nothing after play has ended or while the station is locked.
    if (!isPlaying || !isMachineUnlock) {
        return;
    }
    PlayScalePulse();
    FillIngredent();
}

}  // namespace game
