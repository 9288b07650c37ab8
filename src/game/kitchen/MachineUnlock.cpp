/*
 * Gathers a station group's unlock flag and count in one read, with the first station's id
 * standing for the whole group. When the station or the store is missing it returns the default
 * value, locked with a count of 0, for which Shows is false at every index.
 */
#include "game/kitchen/MachineUnlock.h"

#include "game/data/StoreQueries.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/Machine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

MachineUnlock MachineUnlock::Read(const engine::Component& owner, const std::vector<engine::WeakRef<Machine>>& machines)
{
    engine::Engine& engine = owner.GetEngine();
    const Machine* first = machines.empty() ? nullptr : machines.front().Get();
    if (!first) {
        LOG_WARNING << owner.GetObject().Path() << ": no first station to read the unlock from; all locked";
        return {};
    }
    StoreQueries* store = KitchenStore::Get(engine, false);
    if (!store) {
        return {};
    }
    return {store->IsMachineUnlocked(first->id, KitchenStore::CurrentLevelId(engine)), store->GetMachineCount(first->id)};
}

}  // namespace game
