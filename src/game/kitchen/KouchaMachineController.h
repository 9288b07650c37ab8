#pragma once

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"

namespace game {

// Tea pot serving its plates in turn: it moves onto the first shown empty plate, brews there and
// fills that plate only, then goes home (and on to the next empty plate in the same frame).
class KouchaMachineController : public PlateBatchMachine {
public:
    static constexpr int kNoPlate = 9;

    int plateIndex = kNoPlate;
    engine::Vec3 defaultKouchaPos{6.179f, -1.083f, -0.001f};

    // Index of the first shown empty plate, also kept in plateIndex; kNoPlate when none (plateIndex
    // then keeps its value).
    int GetReadyMachine();
    bool FillIngredent() override;

protected:
    void Start() override;
    void Update() override;
    void OnStartWork() override {}
    void OnWorkDone() override;
};

}  // namespace game
