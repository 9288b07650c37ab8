/*
 * Looks up the ingredient's level once at start and hands it with the sprite list to
 * DispenserLook.
 */
#include "game/kitchen/IngredientSpriteController.h"

#include "game/data/DataController.h"
#include "game/kitchen/DispenserLook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void IngredientSpriteController::Start()
{
    foodSprite = GetObject().GetComponent<engine::SpriteRenderer>();
    // Without a progress store the level falls back to 1, so the picture is still set.
    DataController* store = DataController::Instance(GetEngine());
    DispenserLook::ShowLevelSprite(*this, foodSprite.Get(), sprites,
                                   store ? store->GetIngredientLevel(ingredientId) : 1);
}

}  // namespace game
