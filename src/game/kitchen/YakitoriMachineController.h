#pragma once

#include <string>
#include <vector>

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Math.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}

namespace game {

class MachineAnimationController;

// Skewer grill: a dispenser starts a batch; the frame after the work ends it fills every free
// skewer slot of every active skewer plate. One grill body per machine level; never burns and
// takes no taps.
class YakitoriMachineController : public PlateBatchMachine {
public:
    std::vector<engine::Sprite> machineSprites;
    engine::WeakRef<engine::SpriteRenderer> machineSprite;
    std::vector<engine::WeakRef<MachineAnimationController>> animationControllers;
    bool isEvent = false;
    engine::Vec3 originScale = engine::Vec3::One();
    int machineLevel = 1;

    bool FillIngredent() override;

    // `nameAnim` looping on bodies 0 to machineLevel - 1.
    void PlayAnimation(const std::string& nameAnim);
    void PauseAllAnimation();

protected:
    void Start() override;
    void Update() override;

private:
    void SetColliderEnabled(bool enabled);
    // Bodies in use: machineLevel bounded by the bodies present.
    std::size_t BodiesInUse() const;

    engine::WeakRef<engine::BoxCollider2D> m_collider;
};

}  // namespace game
