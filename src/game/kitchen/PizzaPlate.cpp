/*
 * Chooses the dish picture once at start and moves the assembled pizza off the plate on a tap. The
 * oven is offered the pizza first; the time since the last tap counts just when it refuses or is
 * missing.
 */
#include "game/kitchen/PizzaPlate.h"

#include "game/data/EventDataController.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/TrashBinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void PizzaPlate::Start()
{
    auto* renderer = dish.Get();
    if (!renderer) {
        return;
    }
    auto* store = EventDataController::Instance(GetEngine());
    const int level = store ? store->GetMachineLevel(id) : 1;
    // Level 1 shows picture 0, so the valid range is 1 to the number of pictures.
    if (level < 1 || level > static_cast<int>(dishSprites.size())) {
        LOG_WARNING << GetObject().Path() << ": no dish picture for pizza plate level " << level << "; keeps its own";
        return;
    }
    renderer->sprite = dishSprites[static_cast<std::size_t>(level - 1)];
}

void PizzaPlate::OnSelect()
{
    engine::Engine& engine = GetEngine();
    const float now = static_cast<float>(engine.Time().Time());
    if (Food* pizza = activeFood.Get()) {
        PizzaMachine* oven = pizzaMachine.Get();
        const int pizzaId = pizza->FoodId();
        if (oven && oven->TakePizza(pizzaId)) {
            PlaySfx(foodServeSfx);
            activeFood = nullptr;
            pizza->DisposeFood();
        } else if (now - clickTimeStamp < kTossWindow) {
            if (auto* bin = engine.FindObjectOfType<TrashBinController>()) {
                bin->TossTrash(pizzaId);
            } else {
                LOG_WARNING << "No trash bin for pizza " << pizzaId << " thrown from " << GetObject().Path();
            }
            // The pizza leaves the plate even when no bin was found.
            activeFood = nullptr;
            pizza->DisposeFood();
        }
    }
    // Stamped on every tap, also on an empty plate. Refused taps at 10.0 s and 10.2 s discard the
    // pizza; at 10.0 s and 10.3 s they do not.
    clickTimeStamp = now;
}

}  // namespace game
