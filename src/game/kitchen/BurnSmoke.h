#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Object;
class SpriteRenderer;
}

namespace game {

class Machine;

// Shows a station's burned food as burned: the smoke object is up exactly while the station is in
// Burned, and the food picture (when given) is darkened meanwhile. Stations whose food look already
// darkens by animation leave `food` unset.
class BurnSmoke : public engine::Component {
public:
    static constexpr engine::Color kBurnedTint{0.25f, 0.16f, 0.14f, 1.0f};

    engine::WeakRef<Machine> machine;
    engine::WeakRef<engine::Object> smoke;
    engine::WeakRef<engine::SpriteRenderer> food;

    bool IsSmoking() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
};

}  // namespace game
