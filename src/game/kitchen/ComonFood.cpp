/*
 * Decides what becomes of a dish on a merge or a tap. MergeFood swaps it for the recipe's result,
 * and OnClick tries serving, then discarding, then a pop.
 */
#include "game/kitchen/ComonFood.h"

#include <vector>

#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/TrashBinController.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

Food* ComonFood::MergeFood(int id)
{
    auto* pool = FoodFactory::Instance(GetEngine());
    if (!pool) {
        LOG_WARNING << "No food pool to merge " << id << " into food " << FoodId() << "; left unchanged";
        return nullptr;
    }
    std::vector<int> ids = IngredientIds();
    // The new id joins those already in the dish, so the recipe is looked up for the whole set.
    ids.push_back(id);
    const int merged = pool->GetMergeFoodId(ids);
    if (merged < 0) {
        return nullptr;
    }
    Food* result = pool->SpawnFoodById(merged, GetObject().Parent());
    if (!result) {
        return nullptr;  // the pool logged it; the food on the plate stays
    }
    DisposeFood();
    return result;
}

bool ComonFood::OnClick()
{
    engine::Engine& engine = GetEngine();
    const float now = GameTimeNow();
    // The previous tap time is saved before it is overwritten, since the double-tap test needs the
    // gap between the two.
    const float lastTap = clickTimeStamp;
    clickTimeStamp = now;

    auto* customers = CustomerFactory::Instance(engine);
    // Serving comes before the double-tap test, so a quick second tap on a dish a customer needs
    // serves it instead of discarding it.
    if (customers && customers->CheckFood(FoodId())) {
        customers->ServeFood(*this);
        DisposeFood();
        return true;
    }
    if (now - lastTap < kDoubleTapWindow && !isToss) {
        if (auto* bin = engine.FindObjectOfType<TrashBinController>()) {
            bin->TossTrash(FoodId());
        } else {
            LOG_WARNING << "No trash bin in the scene for food " << FoodId() << "; thrown away unrecorded";
        }
        DisposeFood();
        return true;
    }
    PlayAppear();
    return false;
}

}  // namespace game
