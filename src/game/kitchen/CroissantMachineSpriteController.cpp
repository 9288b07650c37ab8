/*
 * Applies one unlock reading by index to two lists, so a station and its lock never disagree.
 */
#include "game/kitchen/CroissantMachineSpriteController.h"

#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineUnlock.h"
#include "platform/engine/Object.h"

namespace game {

void CroissantMachineSpriteController::Start()
{
    const MachineUnlock unlock = MachineUnlock::Read(*this, croissantMachines);
    for (std::size_t i = 0; i < croissantMachines.size(); ++i) {
        if (Machine* machine = croissantMachines[i].Get()) {
            machine->GetObject().SetActive(unlock.Shows(i));
        }
    }
    // The locks have their own loop because the two lists may differ in length; a missing station
    // doesn't keep its lock from being set.
    for (std::size_t i = 0; i < crepeLockSprites.size(); ++i) {
        if (engine::Object* lock = crepeLockSprites[i].Get()) {
            lock->SetActive(!unlock.Shows(i));
        }
    }
}

}  // namespace game
