#pragma once

#include "game/kitchen/BodyBatchMachine.h"

namespace game {

// Self-filling dessert station with a second animated body: the body's skin follows the machine
// level, the station's the ingredient level; both play along with each batch.
class KachangMachine : public BodyBatchMachine {
protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
