/*
 * At start, matches the lock overlays of two grill groups to what the group's unlock state says is
 * shown.
 */
#include "game/kitchen/GrillMachineController.h"

#include <algorithm>

#include "game/kitchen/Machine.h"
#include "game/kitchen/MachineUnlock.h"
#include "platform/engine/Object.h"

namespace game {

void GrillMachineController::Start()
{
    ShowLocks(sausageMachines, sausageLocks);
    ShowLocks(steakMachines, steakLocks);
}

void GrillMachineController::ShowLocks(const std::vector<engine::WeakRef<Machine>>& machines,
                                       const std::vector<engine::WeakRef<engine::Object>>& locks)
{
    if (machines.empty()) {
        return;
    }
    // Read once per group, so a group without machines returns before this and leaves its locks
    // untouched.
    const MachineUnlock unlock = MachineUnlock::Read(*this, machines);
    // The shorter list sets the limit: with 3 machines and 2 locks, only locks 0 and 1 are set.
    const std::size_t shown = std::min(machines.size(), locks.size());
    for (std::size_t i = 0; i < shown; ++i) {
        if (engine::Object* lock = locks[i].Get()) {
            lock->SetActive(!unlock.Shows(i));
        }
    }
}

}  // namespace game
