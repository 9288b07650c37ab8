/*
 * Shares the self-filling station flow, using the base's body-aware setup and step calls.
 */
#include "game/kitchen/KachangMachine.h"

namespace game {

void KachangMachine::Start()
{
    SetUpWithBody();
    StartFirstBatch();
}

void KachangMachine::Update()
{
    if (HoldWhenEnded() || RestartWhenPlateFree()) {
        return;
    }
    StepBatchWithBody();
}

}  // namespace game
