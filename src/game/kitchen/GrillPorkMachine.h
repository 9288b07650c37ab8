#pragma once

#include "game/kitchen/CookMachine.h"

namespace game {

// Grilled pork: merges its food into the food already on a plate (an empty plate refuses). A burn in
// a no-burn level reports the station's own position, unraised, and the station itself.
class GrillPorkMachine : public CookMachine {
public:
    GrillPorkMachine();

    bool IsMachineStandby() const { return state == MachineStates::Standby; }
};

}  // namespace game
