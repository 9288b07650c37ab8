#include "game/kitchen/IceCreamMachine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void IceCreamMachine::Start()
{
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
    SetUpStation(machineBody.Get(), machineBodiesSprites);
}

void IceCreamMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    StepBatch();
}

void IceCreamMachine::OnSelect()
{
    if (!isPlaying || !isMachineUnlock) {
        return;
    }
    // The pulse plays even when the station is busy and refuses the start.
    PlayScalePulse();
    FillIngredent();
}

}  // namespace game
