#pragma once

#include "platform/engine/Component.h"

namespace game {

// Spins its object clockwise on the game clock: the loading screen's busy sign.
class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

protected:
    void Update() override;
};

}  // namespace game
