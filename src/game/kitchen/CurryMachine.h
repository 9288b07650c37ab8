#pragma once

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"

namespace game {

class MachineAnimationController;

// Tap-to-start curry station with a second animated body (skin by machine level) that plays along
// with each batch.
class CurryMachine : public PlateBatchMachine {
public:
    engine::WeakRef<MachineAnimationController> machineBody;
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
