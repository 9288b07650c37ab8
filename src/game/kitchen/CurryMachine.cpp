/*
 * Adds tap handling and a rest scale to the inherited batch steps.
 */
#include "game/kitchen/CurryMachine.h"

#include "platform/engine/Object.h"

namespace game {

void CurryMachine::Start()
{
    // Read at start, before a tap can pulse the station and change its scale.
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
    SetUpWithBody();
}

void CurryMachine::Update()
{
    if (HoldWhenEnded()) {
        return;
    }
    StepBatchWithBody();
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
