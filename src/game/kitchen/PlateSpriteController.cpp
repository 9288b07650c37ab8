/*
 * Reads one machine's level at start and leaves the picture choice to DispenserLook, passing level
 * 1 when there is no store.
 */
#include "game/kitchen/PlateSpriteController.h"

#include "game/data/DataController.h"
#include "game/kitchen/DispenserLook.h"
#include "platform/engine/Engine.h"

namespace game {

void PlateSpriteController::Start()
{
    DataController* store = DataController::Instance(GetEngine());
    DispenserLook::ShowLevelSprite(*this, PlateSprite.Get(), sprites, store ? store->GetMachineLevel(id) : 1);
}

}  // namespace game
