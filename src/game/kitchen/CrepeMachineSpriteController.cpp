/*
 * Reads the unlock state once at start, then switches the station objects and enables the body
 * renderer of at most one index.
 */
#include "game/kitchen/CrepeMachineSpriteController.h"

#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineUnlock.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void CrepeMachineSpriteController::Start()
{
    const MachineUnlock unlock = MachineUnlock::Read(*this, crepeMachines);
    for (std::size_t i = 0; i < crepeMachines.size(); ++i) {
        if (Machine* machine = crepeMachines[i].Get()) {
            machine->GetObject().SetActive(unlock.Shows(i));
        }
    }
    // A count of 2 enables only crepeSprites[1]. A locked machine, or a count with no matching
    // entry, leaves every listed body disabled.
    for (std::size_t i = 0; i < crepeSprites.size(); ++i) {
        if (engine::SpriteRenderer* body = crepeSprites[i].Get()) {
            body->SetEnabled(unlock.unlocked && unlock.count == static_cast<int>(i) + 1);
        }
    }
}

}  // namespace game
