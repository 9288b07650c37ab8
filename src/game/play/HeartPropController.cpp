/*
 * Creates reward hearts, starts their flight and settles them at its end. A new heart from Spawn
 * and one reused from the pool both go through Init, which hands over to the flight code in
 * RewardProp. That code calls back PayCredit and then ReturnToPool once the flight or the wait
 * without a target is over.
 */
#include "game/play/HeartPropController.h"

#include "game/play/GameController.h"
#include "game/play/PropFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

HeartPropController* HeartPropController::Spawn(engine::Engine& engine, std::string_view templateName,
                                              std::int32_t heartValue, engine::Vec3 position, engine::Object* target)
{
    engine::Object* object = engine.Instantiate(templateName, position);
    if (!object) {
        return nullptr;
    }
    auto* heart = object->GetComponent<HeartPropController>();
    if (!heart) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no heart; the copy is removed";
        // The copy is already in the scene at this point, so it is removed here and not left
        // behind without an owner.
        object->Destroy();
        return nullptr;
    }
    heart->Init(heartValue, position, target);
    return heart;
}

void HeartPropController::Init(std::int32_t heartValue, engine::Vec3 position, engine::Object* target)
{
    engine::Object& object = GetObject();
    // A heart from the pool was deactivated when its last flight ended, so it has to be switched
    // on again.
    object.SetActive(true);
    value = heartValue;
    object.SetPosition(position);
    // The order matters: FlyOrWait reads the object's position as the starting point and the
    // target that BeginFlight stores.
    BeginFlight(target);
    FlyOrWait("Heart");
}

void HeartPropController::PayCredit()
{
    if (GameController* flow = GameController::Find(GetEngine())) {
        flow->OnCustomerGiveHeart();
    } else {
        LOG_WARNING << "A heart landed with no level flow; it is not counted";
    }
}

void HeartPropController::ReturnToPool()
{
    // Without a factory the heart is not pooled, but RewardProp still deactivates it.
    if (PropFactory* factory = PropFactory::Instance(GetEngine())) {
        factory->DisposeHeart(*this);
    }
}

}  // namespace game
