/*
 * Prepares the tea station once, then steps its batch on each Update that neither HoldWhenEnded
 * nor RestartWhenPlateFree claims.
 */
#include "game/kitchen/GreenTeaMachine.h"

#include "game/data/StoreQueries.h"

namespace game {

void GreenTeaMachine::Start()
{
    // Without a store, neither plates nor skin are set here, yet the first batch still starts.
    if (StoreQueries* store = Store(false)) {
        SetUpPlates(*store);
        SetSkin(store->GetMachineLevel(id));
    } else {
        SpawnOwnClock();
    }
    StartFirstBatch();
}

void GreenTeaMachine::Update()
{
    if (HoldWhenEnded() || RestartWhenPlateFree()) {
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
