#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Sashimi: as bread without the working sound; its working animation is paced so that an 8 s take
// plays exactly once over the batch.
class SashimiMachineController : public CookMachine {
public:
    // Length of the working animation at normal speed.
    static constexpr float kWorkAnimationLength = 8.0f;

    SashimiMachineController();

protected:
    void OnStartAnimation() override;
};

}  // namespace game
