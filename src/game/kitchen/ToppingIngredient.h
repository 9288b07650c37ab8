#pragma once

#include <string>
#include <vector>

#include "game/kitchen/ScalePulse.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class ServePlateController;

// A topping dispenser: a tap merges its ingredient into the food of the first shown plate, in list
// order, whose food takes it by the recipe rule; no taker plays the tap-without-effect sound.
class ToppingIngredient : public engine::Component, public engine::ISelectHandler {
public:
    static constexpr const char* kTweenWord = "Topping";

    // The topping's ingredient id.
    int foodId = 10;
    std::vector<engine::Sprite> sprites;
    // The plates it serves, in the order they are offered.
    std::vector<engine::WeakRef<ServePlateController>> plates;
    std::string clickAudio;
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    bool isEvent = false;
    bool isIngredientUnlocked = false;
    engine::Vec3 originScale = engine::Vec3::One();
    // Whether the last tap found a plate that took the topping.
    bool isHavePlate = false;

    void OnSelect() override;
    void OnSelectUp() override;
    // Tutorials' stand-in for a tap. True when a plate took the topping.
    bool AddIngredient();

protected:
    void Start() override;

private:
    ScalePulse m_pulse;
};

}  // namespace game
