#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Machine;

// The crepe stations and their shared body, once at start: station i is shown when unlocked and
// within the machine count; body picture i only when the count is exactly i + 1.
class CrepeMachineSpriteController : public engine::Component {
public:
    std::vector<engine::WeakRef<Machine>> crepeMachines;
    std::vector<engine::WeakRef<engine::SpriteRenderer>> crepeSprites;

protected:
    void Start() override;
};

}  // namespace game
