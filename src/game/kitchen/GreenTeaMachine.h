#pragma once

#include "game/kitchen/PlateBatchMachine.h"

namespace game {

// Self-filling tea station: as the soup station, with no body picture, the skin by machine level,
// a silent start and "lv1" once at the end of work.
class GreenTeaMachine : public PlateBatchMachine {
protected:
    void Start() override;
    void Update() override;
    void OnStartWork() override;
    void OnWorkDone() override;
};

}  // namespace game
