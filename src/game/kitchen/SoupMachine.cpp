#include "game/kitchen/SoupMachine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void SoupMachine::Start()
{
    SetUpStation(machineBody.Get(), machineBodiesSprites);
    StartFirstBatch();
}

void SoupMachine::Update()
{
    // The test runs every frame, so an emptied plate restarts the station at once.
    if (HoldWhenEnded() || RestartWhenPlateFree()) {
        return;
    }
    StepBatch();
}

}  // namespace game
