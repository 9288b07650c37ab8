/*
 * Decides how many units of a station group are visible and routes a tap on the group to one of
 * them. Refresh reads unlock, level and count with the first unit's id, then switches units, locks
 * and a collider to match. The machineLevel it stores later limits how far OnSelect walks through
 * the units.
 */
#include "game/kitchen/MultiMachineController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void MultiMachineController::Start()
{
    Refresh();
}

void MultiMachineController::Refresh()
{
    // Cleared first, so the early return for a missing first unit leaves a count of 0.
    m_activeCount = 0;
    Machine* first = machines.empty() ? nullptr : machines.front().Get();
    if (!first) {
        LOG_WARNING << "Station group " << GetObject().Path() << " has no first unit; shows none";
        // With no unit to show, the whole lock list goes up, including locks that have no unit
        // beneath them.
        for (const auto& ref : machineLocks) {
            if (engine::Object* lock = ref.Get()) {
                lock->SetActive(true);
            }
        }
        return;
    }
    engine::Engine& engine = GetEngine();
    StoreQueries* store = nullptr;
    if (isEvent) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    const auto* catalogue = LevelDataController::Instance(engine);
    const int levelId = catalogue && catalogue->currentLevel ? catalogue->currentLevel->id : 1;
    // These defaults stand when there is no store, which makes shown 0; machineLevel then keeps
    // its earlier value.
    bool unlocked = false;
    int count = 0;
    if (store) {
        unlocked = store->IsMachineUnlocked(first->id, levelId);
        machineLevel = store->GetMachineLevel(first->id);
        count = store->GetMachineCount(first->id);
    } else {
        LOG_WARNING << "No " << (isEvent ? "event" : "progress") << " store for station group "
                    << GetObject().Path() << "; shows none";
    }

    // A count above the units present shows what is there rather than reaching past the list.
    const int shown = unlocked ? std::clamp(count, 0, static_cast<int>(machines.size())) : 0;
    for (std::size_t i = 0; i < machines.size(); ++i) {
        if (Machine* unit = machines[i].Get()) {
            // With 3 units and a count of 2, units 0 and 1 go active and unit 2 goes inactive. The
            // lock loop below uses the opposite test, so only lock 2 is up.
            unit->GetObject().SetActive(static_cast<int>(i) < shown);
        }
    }
    m_activeCount = shown;
    // Only locks with a unit beneath them are set; the rest keep what the scene gave them.
    const std::size_t lockCount = std::min(machineLocks.size(), machines.size());
    for (std::size_t i = 0; i < lockCount; ++i) {
        if (engine::Object* lock = machineLocks[i].Get()) {
            lock->SetActive(static_cast<int>(i) >= shown);
        }
    }

    if (machineColliders.empty()) {
        return;
    }
    // Levels count from 1 and the list from 0, so level 2 picks collider 1. Level 0 gives -1 and
    // ends in the log line.
    const int colliderIndex = machineLevel - 1;
    if (colliderIndex < 0 || colliderIndex >= static_cast<int>(machineColliders.size())) {
        LOG_WARNING << "Station group " << GetObject().Path() << " has no collider for machine level "
                    << machineLevel << "; colliders left as they are";
        return;
    }
    if (auto* collider = machineColliders[static_cast<std::size_t>(colliderIndex)].Get()) {
        collider->SetActive(true);
    }
}

void MultiMachineController::OnSelect()
{
    // The tap walks by machine level (inactive units are in Standby and refuse), never past the list.
    const int reach = std::min(machineLevel, static_cast<int>(machines.size()));
    for (int i = 0; i < reach; ++i) {
        Machine* unit = machines[static_cast<std::size_t>(i)].Get();
        // Units are tried in list order until one reports that the tap took effect, so a single
        // tap serves at most one of them. With level 3 and 2 units reach is 2, and a level of 0
        // tries none.
        if (unit && unit->ServeFood()) {
            return;
        }
    }
}

}  // namespace game
