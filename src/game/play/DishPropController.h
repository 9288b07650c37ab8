#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/play/RewardProp.h"

namespace engine {
class Engine;
class SpriteRenderer;
}  // namespace engine

namespace game {

class KitchenSprites;

// A dish flying from the order slot in a dishes level; landing counts it through OnFoodServed.
class DishPropController : public RewardProp {
public:
    std::int32_t foodId = 0;
    // Shows the dish it carries; the table is shared by every dish prop of the scene.
    engine::WeakRef<engine::SpriteRenderer> icon;
    std::shared_ptr<const KitchenSprites> sprites;

    static DishPropController* Spawn(engine::Engine& engine, std::string_view templateName, std::int32_t foodId,
                                     engine::Vec3 position, engine::Object* target);
    void Init(std::int32_t foodId, engine::Vec3 position, engine::Object* target);

protected:
    void PayCredit() override;
    void ReturnToPool() override;
};

}  // namespace game
