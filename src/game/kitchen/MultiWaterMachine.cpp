/*
 * Sets up a group of stations once from the store record of the first unit, then passes taps on to
 * the units. Start leaves machineLevel behind, and ServeFood later uses it as the number of units
 * to ask. OnSelect drops the result of ServeFood, which stays readable in isServeFood until the
 * next call.
 */
#include "game/kitchen/MultiWaterMachine.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/Machine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void MultiWaterMachine::Start()
{
    StoreQueries* store = KitchenStore::Get(GetEngine(), isEvent);
    const Machine* first = machines.empty() ? nullptr : machines.front().Get();
    if (!first) {
        LOG_WARNING << GetObject().Path() << ": no first drink station to read the level from; shows none";
    }
    machineLevel = (store && first) ? store->GetMachineLevel(first->id) : 1;
    // Without a store or a first unit the count is 0, so the units go dark and their locks show.
    const int count = (store && first) ? store->GetMachineCount(first->id) : 0;
    for (std::size_t i = 0; i < machines.size(); ++i) {
        if (Machine* unit = machines[i].Get()) {
            unit->GetObject().SetActive(static_cast<int>(i) < count);
        }
    }
    const std::size_t lockCount = std::min(machineLocks.size(), machines.size());
    for (std::size_t i = 0; i < lockCount; ++i) {
        if (engine::Object* lock = machineLocks[i].Get()) {
            lock->SetActive(static_cast<int>(i) >= count);
        }
    }
    for (std::size_t i = 0; i < machineBodies.size(); ++i) {
        if (engine::Object* body = machineBodies[i].Get()) {
            // Level 2 switches on index 1; a level beyond the list leaves every entry off.
            body->SetActive(machineLevel == static_cast<int>(i) + 1);
        }
    }
    for (std::size_t i = 0; i < machineColliders.size(); ++i) {
        if (engine::Object* collider = machineColliders[i].Get()) {
            collider->SetActive(machineLevel == static_cast<int>(i) + 1);
        }
    }
}

void MultiWaterMachine::OnSelect()
{
    ServeFood();
}

bool MultiWaterMachine::ServeFood()
{
    isServeFood = false;
    // A negative level is raised to 0 before the cast, which would otherwise wrap it to a huge
    // number. Level 5 with three units asks three.
    const std::size_t asked = std::min(machines.size(), static_cast<std::size_t>(std::max(machineLevel, 0)));
    for (std::size_t i = 0; i < asked; ++i) {
        Machine* unit = machines[i].Get();
        if (unit && unit->ServeFood()) {
            isServeFood = true;
            break;
        }
    }
    if (!isServeFood) {
        if (AudioController* audio = AudioController::Instance(GetEngine())) {
            audio->PlayTapNone();
        }
    }
    return isServeFood;
}

}  // namespace game
