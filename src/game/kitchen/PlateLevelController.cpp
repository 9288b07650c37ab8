/*
 * Switches the plates of a list on or off at start and keeps the number shown for ShownCount.
 */
#include "game/kitchen/PlateLevelController.h"

#include "game/data/StoreQueries.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void PlateLevelController::Start()
{
    engine::Engine& engine = GetEngine();
    StoreQueries* store = KitchenStore::Get(engine, isEvent);
    const ServePlateController* first = plates.empty() ? nullptr : plates.front().Get();
    if (!first) {
        LOG_WARNING << GetObject().Path() << ": no first plate to read the plate count from; shows no plate";
    }
    // Two ids are in play: the unlock is looked up under machineId, the count under the first
    // plate's own id.
    const bool unlocked = store && store->IsMachineUnlocked(machineId, KitchenStore::CurrentLevelId(engine));
    const int count = (store && first) ? store->GetMachineCount(first->id) : 0;
    m_shown = 0;
    for (std::size_t i = 0; i < plates.size(); ++i) {
        ServePlateController* plate = plates[i].Get();
        if (!plate) {
            continue;
        }
        // A missing plate still uses up its index: with count 2 and plate 1 gone, plate 0 alone
        // shows and m_shown is 1.
        const bool shown = unlocked && static_cast<int>(i) < count;
        plate->GetObject().SetActive(shown);
        m_shown += shown ? 1 : 0;
    }
}

}  // namespace game
