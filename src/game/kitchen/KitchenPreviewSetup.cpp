#include "game/kitchen/KitchenPreviewSetup.h"

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"

namespace game {

void KitchenPreviewSetup::Start()
{
    if (DataController* progress = store.Get(); progress && DataController::Instance(GetEngine()) == progress) {
        // Only the record: the full preparation would open the first level and leave the preview.
        progress->LoadLocalData();
        progress->currentChapter = restaurantId;
    }
    if (LevelDataController* levels = catalogue.Get();
        levels && LevelDataController::Instance(GetEngine()) == levels) {
        levels->LoadLevel(restaurantId, 1);
    }
}

}  // namespace game
