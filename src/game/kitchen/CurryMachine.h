#pragma once

#include "game/kitchen/BodyBatchMachine.h"
#include "platform/engine/Math.h"

namespace game {

// Tap-to-start curry station with a second animated body (skin by machine level) that plays along
// with each batch.
class CurryMachine : public BodyBatchMachine {
public:
    engine::Vec3 originScale = engine::Vec3::One();

    void OnSelect() override;
    void OnSelectUp() override {}

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
