#pragma once

#include "game/kitchen/ScalePulse.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace game {

// The overlay standing where a station the player does not own yet would be. A tap on it only
// says no: a pulse and the tap-without-effect sound.
class MachineLock : public engine::Component, public engine::ISelectHandler {
public:
    void OnSelect() override;

    // Taps heard, for the kitchen's own checks.
    int TapCount() const { return m_taps; }

protected:
    void Start() override;

private:
    engine::Vec3 m_rest = engine::Vec3::One();
    ScalePulse m_pulse;
    int m_taps = 0;
};

}  // namespace game
