/*
 * Connects a dish to the pool, the stores and its animator, looking each up at the moment of use.
 * A missing pool or store leads to a warning and a harmless result instead of a failure.
 */
#include "game/kitchen/Food.h"

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/kitchen/FoodAnimatorController.h"
#include "game/kitchen/FoodFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void Food::DisposeFood()
{
    // Done before the pool lookup, so the food disappears even when no pool can take it.
    GetObject().SetActive(false);
    if (auto* pool = FoodFactory::Instance(GetEngine())) {
        pool->DisposeFood(*this);
        return;
    }
    LOG_WARNING << "Food " << FoodId() << " released with no food pool in the scene; left inactive";
}

// The value comes from the ingredient ids, not the food id. A missing event store gives 0 and does
// not fall back to the progress store.
int Food::GetFoodValue(bool isEvent)
{
    engine::Engine& engine = GetEngine();
    if (isEvent) {
        if (auto* store = EventDataController::Instance(engine)) {
            return store->GetFoodValue(IngredientIds());
        }
    } else if (auto* store = DataController::Instance(engine)) {
        return store->GetFoodValue(IngredientIds());
    }
    LOG_WARNING << "No " << (isEvent ? "event" : "progress") << " store for the value of food " << FoodId()
                << "; worth 0";
    return 0;
}

void Food::PlayAppear()
{
    if (auto* animator = GetObject().GetComponent<FoodAnimatorController>()) {
        animator->Play(FoodAnimatorController::kFoodAppear);
    }
}

float Food::GameTimeNow() const
{
    return static_cast<float>(GetEngine().Time().Time());
}

}  // namespace game
