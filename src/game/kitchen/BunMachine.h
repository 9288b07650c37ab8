#pragma once

#include <string>
#include <vector>

#include "game/kitchen/Machine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Object;
class SpriteRenderer;
}

namespace game {

class ServePlateController;

// The base-food dispenser (the bun of a burger): not timed and never started by an ingredient. A
// tap puts its food on the first shown plate that takes it; a food below kSelfStockingLimit is also
// stocked onto empty plates by itself, one plate per run, with a picture flying over. Stocking goes
// on after the level ends; only the pulse and the click stop.
class BunMachine : public Machine {
public:
    static constexpr int kSelfStockingLimit = 3000;
    static constexpr float kFlightTime = 0.4f;
    static constexpr float kRunPause = 0.15f;
    // The flying picture travels at this depth, in front of the counter.
    static constexpr float kFlightDepth = -0.4f;

    std::vector<engine::WeakRef<ServePlateController>> plates;
    // One ingredient picture per ingredient level.
    std::vector<engine::Sprite> sprites;
    std::string clickAudio;
    bool isEvent = false;
    engine::WeakRef<engine::SpriteRenderer> ingredientSprite;
    bool isIngredientUnlocked = false;
    // A stocking run is in progress.
    bool isAutoGiveBun = false;
    engine::Vec3 originScale = engine::Vec3::One();

    bool FillIngredent() override { return false; }
    bool ServeFood() override;
    void TossFood() override {}
    void OnSelect() override;
    void OnSelectUp() override;

    // The flight of one picture from the dispenser to plate `index`; only a picture, the plate's
    // food comes from the run that started it.
    void TweenGiveBun(engine::Object& plate, int index);
    // One stocking run: the first shown empty plate gets the food after the flight, then a pause.
    engine::Sequence AutoGiveBun();
    // Scale the picture reaches over plate `index` (further plates sit smaller).
    static float FlightScale(int index);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // First plate in list order that is shown and empty; -1 for none.
    int FirstFreePlate() const;
};

}  // namespace game
