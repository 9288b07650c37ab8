#pragma once

#include <vector>

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace game {

// Pizza oven of the event restaurants: fed from its pizza plate, bakes any pizza of its list (the
// list position picks the skin), burns when left, and on a tap hands the baked pizza straight to a
// waiting customer. Reads the event-restaurant store only.
class PizzaMachine : public PlateBatchMachine {
public:
    static constexpr float kTossWindow = 0.5f;

    engine::WeakRef<engine::Object> foodPos;
    std::vector<int> cookableFoodIds;
    int activeFoodId = 0;
    engine::Vec3 originScale = engine::Vec3::One();

    bool FillIngredent() override;
    bool ServeFood() override;
    void TossFood() override;
    void OnSelect() override;
    void OnSelectUp() override {}

    // Taken only in Standby and when `pizzaId` is in the list; then it starts baking.
    bool TakePizza(int pizzaId);
    // Last position of `pizzaId` in cookableFoodIds, or -1.
    int CookableIndex(int pizzaId) const;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
