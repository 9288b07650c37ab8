#pragma once

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"

namespace game {

// Tap-to-start fries station: "lv2" while working and no hold: the plates get their fries the
// moment the work ends.
class FrenchFriedMachine : public PlateBatchMachine {
public:
    engine::Vec3 originScale = engine::Vec3::One();

    void OnSelect() override;
    void OnSelectUp() override {}

protected:
    void Start() override;
    void Update() override;
    void OnStartWork() override;
    void OnWorkDone() override;
};

}  // namespace game
