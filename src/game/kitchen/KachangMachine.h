#pragma once

#include "game/kitchen/PlateBatchMachine.h"

namespace game {

class MachineAnimationController;

// Self-filling dessert station with a second animated body: the body's skin follows the machine
// level, the station's the ingredient level; both play along with each batch.
class KachangMachine : public PlateBatchMachine {
public:
    engine::WeakRef<MachineAnimationController> machineBody;

protected:
    void Start() override;
    void Update() override;
    void OnStartWork() override;
    void OnWorkDone() override;
};

}  // namespace game
