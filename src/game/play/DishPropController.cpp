/*
 * Creates and launches the dish that flies to a target, and supplies the two steps special to it:
 * reporting the dish to the level flow and going back to PropFactory. The flight itself comes from
 * RewardProp.
 */
#include "game/play/DishPropController.h"

#include "game/kitchen/KitchenSprites.h"
#include "game/play/GameController.h"
#include "game/play/PropFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

// Returns null when the template cannot be made or lacks this component; in the latter case the
// copy is destroyed so that no stray object remains.
DishPropController* DishPropController::Spawn(engine::Engine& engine, std::string_view templateName,
                                              std::int32_t dishId, engine::Vec3 position, engine::Object* target)
{
    engine::Object* object = engine.Instantiate(templateName, position);
    if (!object) {
        return nullptr;
    }
    auto* dish = object->GetComponent<DishPropController>();
    if (!dish) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no dish prop; the copy is removed";
        object->Destroy();
        return nullptr;
    }
    dish->Init(dishId, position, target);
    return dish;
}

// Sets up the whole state again, including activation and position, so it does not depend on what
// the prop carried before.
void DishPropController::Init(std::int32_t dishId, engine::Vec3 position, engine::Object* target)
{
    engine::Object& object = GetObject();
    object.SetActive(true);
    foodId = dishId;
    if (engine::SpriteRenderer* renderer = icon.Get(); renderer && sprites) {
        renderer->sprite = engine::Sprite::Emoji(sprites->EmojiFor(foodId));
    }
    object.SetPosition(position);
    BeginFlight(target);
    FlyOrWait("Dish");
}

void DishPropController::PayCredit()
{
    if (GameController* flow = GameController::Find(GetEngine())) {
        flow->OnFoodServed(foodId);
    } else {
        LOG_WARNING << "Dish " << foodId << " landed with no level flow; it is not counted";
    }
}

// Without a factory the prop is left as it is.
void DishPropController::ReturnToPool()
{
    if (PropFactory* factory = PropFactory::Instance(GetEngine())) {
        factory->DisposeDish(*this);
    }
}

}  // namespace game
