/*
 * Carries a reward prop from its start to its target and pays for it once. A derived class calls
 * BeginFlight and then FlyOrWait; the flight ends in Land, the wait without a target in Dispose
 * directly. m_inFlight guards the payment: BeginFlight sets it and the first Dispose clears it.
 */
#include "game/play/RewardProp.h"

#include <algorithm>
#include <string>

#include "game/play/PropFactory.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/UiTree.h"

namespace game {

float RewardProp::FlightTime(float distance)
{
    // Between the limits the time grows with distance at a steady speed. Very short trips are
    // slowed to last kMinFlight, and very long ones speed up to fit into kMaxFlight.
    return std::clamp(distance / kFlightSpeed, kMinFlight, kMaxFlight);
}

engine::Vec3 RewardProp::WorldPointOf(const engine::Object& object)
{
    if (engine::UiTree::IsUiElement(object)) {
        // Heads-up icons live on a screen canvas: fly to the world point under their centre.
        return object.GetEngine().GetView().ScreenToWorld(engine::UiTree::ScreenRectOf(object).Center());
    }
    return object.Position();
}

void RewardProp::BeginFlight(engine::Object* target)
{
    engine::Engine& engine = GetEngine();
    // A reused prop never carries a wait or tween of its last flight.
    engine.Tweens().KillAllOf(*this);
    m_target = target;
    m_inFlight = true;
}

void RewardProp::FlyOrWait(const std::string& keyWord)
{
    engine::Engine& engine = GetEngine();
    engine::Object* target = m_target.Get();
    if (!target) {
        // A prop without a target still pays and returns to its pool after the wait, but skips
        // Land and so the icon's pulse.
        engine.Tweens().DelayedCall(*this, kNoTargetWait, [this] { Dispose(); });
        return;
    }
    engine::Object& object = GetObject();
    const engine::Vec3 from = object.Position();
    // The aim is taken once at take-off, so a target that moves later is not followed.
    const engine::Vec3 aim = WorldPointOf(*target);
    const float duration = FlightTime((aim - from).Length());
    // One unit nearer the viewer than the target.
    const engine::Vec3 to = aim - engine::Vec3{0.0f, 0.0f, 1.0f};
    engine::KeyText key;
    key << keyWord << engine.Rand().Range(0.0f, 10.0f) << engine.Time().Time();
    engine.Tweens()
        .Vector3(*this, from, to, duration, [&object](engine::Vec3 position) { object.SetPosition(position); })
        .SetEase(engine::Ease::InQuint)
        .SetKey(key)
        .OnComplete([this] { Land(); });
}

void RewardProp::Land()
{
    // Settles the prop first, so the credit is paid even when there is no factory to play the
    // pulse.
    Dispose();
    if (PropFactory* factory = PropFactory::Instance(GetEngine())) {
        factory->CompletedObjectiveScale();
    }
}

void RewardProp::Dispose()
{
    if (!m_inFlight) {
        LOG_DEBUG << GetObject().Path() << " is not in flight; a second dispose pays nothing";
        return;
    }
    // Cleared before the calls below, so a Dispose they might trigger finds nothing left to pay.
    m_inFlight = false;
    GetEngine().Tweens().KillAllOf(*this);
    // Paying comes before pooling, so a prop spawned while the credit is handled cannot be this
    // one.
    PayCredit();
    ReturnToPool();
    GetObject().SetActive(false);
}

}  // namespace game
