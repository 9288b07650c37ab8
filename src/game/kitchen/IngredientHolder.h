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

class Machine;

// A raw-ingredient dispenser: a tap offers its ingredient to its stations in list order and starts
// the first shown one that takes it. A locked ingredient hides the dispenser's first child and
// ignores taps for the whole level.
class IngredientHolder : public engine::Component, public engine::ISelectHandler {
public:
    static constexpr const char* kTweenWord = "Holder";

    // The ingredient id.
    int id = 0;
    // One sprite per ingredient level.
    std::vector<engine::Sprite> sprites;
    // The stations it feeds, in the order they are offered.
    std::vector<engine::WeakRef<Machine>> machines;
    std::string clickAudio;
    // Ask the event-restaurant store instead of the main one.
    bool isEvent = false;
    engine::Vec3 originScale = engine::Vec3::One();
    bool isIngredientUnlocked = false;
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;

    void OnSelect() override;
    void OnSelectUp() override;
    // Tutorials' stand-in for a tap. True when a station took the ingredient.
    bool AddIngredient();

protected:
    void Start() override;

private:
    ScalePulse m_pulse;
};

}  // namespace game
