#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

// What the three reward props share: one flight to a heads-up target (or a one-second wait when
// there is none) that ends in Dispose, which pays the credit exactly once and pools the prop. All
// motion runs on the game clock; a prop still in the air when its scene goes pays nothing.
class RewardProp : public engine::Component {
public:
    static constexpr float kMinFlight = 0.4f;
    static constexpr float kMaxFlight = 0.75f;
    // World units per second of a flight, before the clamp.
    static constexpr float kFlightSpeed = 13.0f;
    static constexpr float kNoTargetWait = 1.0f;

    // Flight time for a distance: distance / 13 clamped to [0.4, 0.75] s.
    static float FlightTime(float distance);
    // World point of an object: a UI element's screen centre mapped into the world, else its position.
    static engine::Vec3 WorldPointOf(const engine::Object& object);

    // Pays the credit and returns the prop to its pool; only the first call of a flight counts.
    void Dispose();
    // Between Init and Dispose.
    bool InFlight() const { return m_inFlight; }

protected:
    // Marks the flight begun; the caller then moves the prop.
    void BeginFlight(engine::Object* target);
    // Flies to the target when there is one (keyed `keyWord` + random + time), else disposes after 1 s.
    void FlyOrWait(const std::string& keyWord);
    virtual void PayCredit() = 0;
    virtual void ReturnToPool() = 0;

    engine::WeakRef<engine::Object> m_target;

private:
    void Land();

    bool m_inFlight = false;
};

}  // namespace game
