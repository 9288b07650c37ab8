/*
 * Gives a scene without stores a level catalogue and a progress store, then loads the starting
 * data into them. BringStores creates and links the components; Start does the loading.
 */
#include "game/kitchen/KitchenPreviewSetup.h"

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace game {

void KitchenPreviewSetup::BringStores(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // One existing store is enough to back out, so a second set is not created beside it.
    if (DataController::Instance(engine) || LevelDataController::Instance(engine)) {
        return;
    }
    engine::Object* stores = scene.CreateObject("PreviewStores");
    auto* levels = stores->AddComponent<LevelDataController>();
    auto* progress = stores->AddComponent<DataController>();
    // restaurantId is left at its default of 1 here.
    auto* setup = stores->AddComponent<KitchenPreviewSetup>();
    setup->store = engine::WeakRef<DataController>(progress);
    setup->catalogue = engine::WeakRef<LevelDataController>(levels);
}

void KitchenPreviewSetup::Start()
{
    // Loads only if the linked store is the active instance; another active store is left
    // untouched.
    if (DataController* progress = store.Get(); progress && DataController::Instance(GetEngine()) == progress) {
        // Only the record: the full preparation would open the first level and leave the preview.
        progress->LoadLocalData();
        // Set after the load, so the preview's restaurant is the final value.
        progress->currentChapter = restaurantId;
    }
    if (LevelDataController* levels = catalogue.Get();
        levels && LevelDataController::Instance(GetEngine()) == levels) {
        levels->LoadLevel(restaurantId, 1);
    }
}

}  // namespace game
