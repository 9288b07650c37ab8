#pragma once

#include <vector>

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Tap-to-start batch station: a tap (or a dispenser, or a tutorial) starts a batch, which after a
// short hold fills every shown plate that is empty.
class IceCreamMachine : public PlateBatchMachine {
public:
    engine::WeakRef<engine::SpriteRenderer> machineBody;
    std::vector<engine::Sprite> machineBodiesSprites;
    engine::Vec3 originScale = engine::Vec3::One();

    void OnSelect() override;
    void OnSelectUp() override {}

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
