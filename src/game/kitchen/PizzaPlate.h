#pragma once

#include "game/kitchen/ServePlateController.h"

namespace game {

class PizzaMachine;

// The oven's pizza plate: a pizza is assembled on it as on any plate, and a tap moves it into the
// oven; a pizza the oven refuses goes to the bin on a second tap within 0.25 s.
class PizzaPlate : public ServePlateController {
public:
    static constexpr float kTossWindow = 0.25f;

    // Far in the past, so the first tap of a level never counts as the second of a double tap.
    static constexpr float kNeverTapped = -1000.0f;

    engine::WeakRef<PizzaMachine> pizzaMachine;
    float clickTimeStamp = kNeverTapped;

    void OnSelect() override;

protected:
    void Start() override;
};

}  // namespace game
