/*
 * Hands out coins, dishes and hearts, taking a used one from its pool before building a new one
 * from a template. A prop is in its pool only between flights: the spawn methods remove it and the
 * dispose methods put it back. The pools hold weak references, so a prop destroyed elsewhere is
 * noticed and dropped when its entry comes up. The factory also plays the objective icon's pulse
 * when a landing prop asks for it.
 */
#include "game/play/PropFactory.h"

#include "game/play/CoinPropController.h"
#include "game/play/DishPropController.h"
#include "game/play/GameController.h"
#include "game/play/HeartPropController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"

namespace game {

namespace {

constexpr const char* kObjectiveScaleState = "ObjectScale";

// The last live prop of a pool, taken out; dead entries (their scene went) are dropped on the way.
template <typename T>
T* TakeLast(std::vector<engine::WeakRef<T>>& pool)
{
    while (!pool.empty()) {
        T* prop = pool.back().Get();
        // The entry is removed before it is judged, so dead ones cannot stall the loop and a
        // returned prop is no longer in the pool. With a live prop below two dead entries, both
        // are dropped and the live one is returned.
        pool.pop_back();
        if (prop && !prop->IsDestroying()) {
            return prop;
        }
    }
    return nullptr;
}

template <typename T>
void PutBack(std::vector<engine::WeakRef<T>>& pool, T& prop)
{
    for (const engine::WeakRef<T>& entry : pool) {
        // A prop listed twice could be handed to two flights at once, so a repeated return is
        // ignored.
        if (entry.Get() == &prop) {
            return;
        }
    }
    pool.emplace_back(&prop);
}

}  // namespace

PropFactory* PropFactory::Instance(engine::Engine& engine)
{
    return engine.Instance<PropFactory>();
}

void PropFactory::Awake()
{
    // The first factory to claim the place keeps it; a later one destroys its whole object, not
    // just this component.
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A prop factory is already in charge; " << GetObject().Path() << " removes itself";
        GetObject().Destroy();
    }
}

void PropFactory::Start()
{
    // The flow's icons are wired once the whole scene is built, so look them up on the first frame.
    const GameController* flow = GameController::Find(GetEngine());
    const engine::Image* icon = flow ? flow->objectiveIcon.Get() : nullptr;
    // Stays empty when there is no flow, no icon or no animator, and CompletedObjectiveScale then
    // does nothing.
    objectiveAnim = icon ? icon->GetObject().GetComponent<engine::Animator>() : nullptr;
}

CoinPropController* PropFactory::SpawnCoin(std::int32_t value, engine::Vec3 position, engine::Object* target,
                                           bool isDoubleCoin)
{
    if (CoinPropController* coin = TakeLast(coinsPool)) {
        coin->Init(value, position, target, isDoubleCoin);
        return coin;
    }
    return CoinPropController::Spawn(GetEngine(), coinTemplate, value, position, target, isDoubleCoin);
}

DishPropController* PropFactory::SpawnDish(std::int32_t value, engine::Vec3 position, engine::Object* target)
{
    if (DishPropController* dish = TakeLast(dishesPool)) {
        dish->Init(value, position, target);
        return dish;
    }
    return DishPropController::Spawn(GetEngine(), dishTemplate, value, position, target);
}

HeartPropController* PropFactory::SpawnHeart(std::int32_t value, engine::Vec3 position, engine::Object* target)
{
    // A pooled heart needs Init here to replace its old value, position and target. A new one gets
    // the same call inside Spawn.
    if (HeartPropController* heart = TakeLast(heartsPool)) {
        heart->Init(value, position, target);
        return heart;
    }
    return HeartPropController::Spawn(GetEngine(), heartTemplate, value, position, target);
}

void PropFactory::DisposeCoin(CoinPropController& coin)
{
    PutBack(coinsPool, coin);
}

void PropFactory::DisposeDish(DishPropController& dish)
{
    PutBack(dishesPool, dish);
}

void PropFactory::DisposeHeart(HeartPropController& heart)
{
    // Called from the heart's ReturnToPool, just before RewardProp deactivates the object.
    PutBack(heartsPool, heart);
}

void PropFactory::CompletedObjectiveScale()
{
    // Checked at each landing, as the icon may be gone while props are still in the air.
    if (engine::Animator* animator = objectiveAnim.Get()) {
        animator->Play(kObjectiveScaleState);
    }
}

}  // namespace game
