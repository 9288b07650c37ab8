#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
}  // namespace engine

namespace game {

class CoinPropController;
class DishPropController;
class HeartPropController;

// The level scene's pools of reward props (coin, dish, heart), reused last in first out and never
// destroyed during a level; pulses the objective icon when a prop lands on it.
class PropFactory : public engine::Component {
public:
    // Template names of the three props; set by the scene builder.
    std::string coinTemplate;
    std::string heartTemplate;
    std::string dishTemplate;
    // The animator of the flow's objective icon ("ObjectScale"), if it has one.
    engine::WeakRef<engine::Animator> objectiveAnim;
    std::vector<engine::WeakRef<CoinPropController>> coinsPool;
    std::vector<engine::WeakRef<HeartPropController>> heartsPool;
    std::vector<engine::WeakRef<DishPropController>> dishesPool;

    // The live factory; one of an unloaded scene no longer counts.
    static PropFactory* Instance(engine::Engine& engine);

    // `target` is the object to fly to (the flow's objectiveIcon) or null. Null return (log line)
    // only when a prop cannot be built.
    CoinPropController* SpawnCoin(std::int32_t value, engine::Vec3 position, engine::Object* target,
                                  bool isDoubleCoin);
    DishPropController* SpawnDish(std::int32_t value, engine::Vec3 position, engine::Object* target);
    HeartPropController* SpawnHeart(std::int32_t value, engine::Vec3 position, engine::Object* target);

    void DisposeCoin(CoinPropController& coin);
    void DisposeDish(DishPropController& dish);
    void DisposeHeart(HeartPropController& heart);

    void CompletedObjectiveScale();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
