#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace engine {
class Component;
}

namespace game {

// The tap feedback of stations and dispensers: the owner's local scale goes to 1.05 times its rest scale on x
// and y in 0.1 s and back in 0.1 s. A pulse in flight is dropped and the new one starts from rest,
// so quick taps never ratchet the unit larger.
class ScalePulse {
public:
    static constexpr float kScale = 1.05f;
    static constexpr float kHalfDuration = 0.1f;

    // `word` names the tween's kind ("Holder", "Topping"); a random number and the game time follow.
    void Play(engine::Component& owner, engine::Vec3 rest, const char* word);

private:
    engine::TweenId m_out = 0;
    engine::TweenId m_back = 0;
};

}  // namespace game
