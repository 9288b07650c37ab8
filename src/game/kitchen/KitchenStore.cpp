/*
 * Picks the progress store that kitchen code reads and the level id that goes with it, looking
 * both up afresh on each call and caching neither. A caller has to test the store for null,
 * whereas the level id can be used straight away because it falls back to 1.
 */
#include "game/kitchen/KitchenStore.h"

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

StoreQueries* KitchenStore::Get(engine::Engine& engine, bool isEvent)
{
    StoreQueries* store = nullptr;
    if (isEvent) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    if (!store) {
        LOG_WARNING << "No " << (isEvent ? "event" : "progress") << " store; the kitchen unit reads neutral values";
    }
    return store;
}

int KitchenStore::CurrentLevelId(engine::Engine& engine)
{
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current level in the catalogue; the kitchen reads level 1";
        return 1;
    }
    return catalogue->currentLevel->id;
}

}  // namespace game
