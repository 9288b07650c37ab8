/*
 * Carries an order icon from its placing in Init, through an optional flight to a new parent, to
 * its return to the pool in Dispose. It also answers whether a recipe can be made at the current
 * level, a test that works without an icon.
 */
#include "game/kitchen/Product.h"

#include <string>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/ProductFactory.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void Product::Init(engine::Vec3 initPos, engine::Object* parent)
{
    engine::Object& object = GetObject();
    object.SetParent(parent, true);
    // Position and scale are set after the parent, so the change of parent cannot disturb them.
    object.SetPosition(initPos);
    object.SetLocalScale(originScale);
    object.SetActive(true);
}

void Product::Dispose()
{
    engine::Object& object = GetObject();
    // A flight still running would go on moving the icon after it is back in the pool.
    GetEngine().Tweens().KillAllOf(*this);
    object.SetLocalScale(originScale);
    object.SetParent(nullptr, true);
    object.SetActive(false);
    if (auto* pool = ProductFactory::Instance(GetEngine())) {
        pool->DisposeProduct(*this);
        return;
    }
    LOG_WARNING << "Order icon " << FoodId() << " released with no icon pool in the scene; left inactive";
}

bool Product::IsProductUnlock(bool isEvent)
{
    return IsRecipeUnlocked(GetEngine(), foodBase, isEvent);
}

bool Product::IsRecipeUnlocked(engine::Engine& engine, const FoodBase& recipe, bool isEvent)
{
    // A dish without ingredients counts as unlocked before any level or store is needed.
    if (recipe.ingredientIds.empty()) {
        return true;
    }
    const auto* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current level for the unlock test of dish " << recipe.foodId << "; counted as locked";
        return false;
    }
    const int levelId = catalogue->currentLevel->id;
    StoreQueries* store = nullptr;
    if (isEvent) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    if (!store) {
        LOG_WARNING << "No " << (isEvent ? "event" : "progress") << " store for the unlock test of dish "
                    << recipe.foodId << "; counted as locked";
        return false;
    }
    for (int ingredientId : recipe.ingredientIds) {
        // One locked ingredient is enough to lock the dish.
        if (!store->IsIngredientUnlocked(ingredientId, levelId)) {
            return false;
        }
    }
    return true;
}

void Product::SetParent(engine::Object* parent)
{
    engine::Object& object = GetObject();
    object.SetParent(parent, true);
    // A null parent just detaches the icon; there is nothing to fly to.
    if (!parent) {
        return;
    }
    const engine::Vec3 from = object.Position();
    const engine::Vec3 to = parent->Position();
    // Dividing by a fixed speed makes the time grow with the distance: twice as far takes twice as
    // long.
    const float duration = (to - from).Length() / kFlightSpeed;
    engine::Engine& engine = GetEngine();
    // The parent's name keeps flights of one frame to different customers apart.
    engine::KeyText key;
    key << "Product" << parent->Name() << engine.Time().Time();
    // The target is read once, so the flight does not follow a parent that moves meanwhile.
    engine.Tweens()
        .Vector3(*this, from, to, duration, [this](engine::Vec3 world) { GetObject().SetPosition(world); })
        .SetEase(engine::Ease::InSine)
        .SetKey(key);
}

}  // namespace game
