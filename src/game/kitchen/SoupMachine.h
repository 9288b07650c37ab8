#pragma once

#include <vector>

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Self-filling station: whenever one of its shown plates is empty it starts a batch by itself, and
// the batch, after a short hold, fills every shown plate that is empty by then.
class SoupMachine : public PlateBatchMachine {
public:
    engine::WeakRef<engine::SpriteRenderer> machineBody;
    // One body picture per machine level (1 to 3).
    std::vector<engine::Sprite> machineBodiesSprites;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
