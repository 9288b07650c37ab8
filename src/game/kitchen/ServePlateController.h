#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Food;

// A serving plate: holds at most one food. Stations put their ready food on it (StoreCookedFood),
// toppings and grills merge into that food (AddIngredient), a tap hands it on (the food serves
// itself through the customer spawner or is thrown away). With the auto-serve booster the plate
// serves a wanted food on its own, on the frame a customer needs it. Stations and dispensers skip
// a plate that is not shown (IsShown).
class ServePlateController : public engine::Component, public engine::ISelectHandler {
public:
    // Auto-serve booster.
    static constexpr int kAutoServeItem = 130000;
    // The auto-serve effect's copy lives this long.
    static constexpr float kAutoServeEffectLifetime = 2.0f;

    // Machine id of the plate in the restaurant configuration; its level picks the dish picture.
    int id = 100;
    engine::WeakRef<Food> activeFood;
    // The plate's dish picture and one picture per machine level (1 to 3).
    engine::WeakRef<engine::SpriteRenderer> dish;
    std::vector<engine::Sprite> dishSprites;
    std::string addIngredientSfx;
    std::string foodServeSfx;
    std::string tapNone;
    std::string tapPlate;
    // Template shown at the plate when the booster serves; empty for none.
    std::string autoServeEffect;

    // Only an empty plate takes the food: a food of `id` from the pool, under the plate. False
    // (nothing changed) when the plate holds a food or the pool has no such food.
    virtual bool StoreCookedFood(int id);
    // Tutorials' stand-in for a tap, without the failure sounds.
    virtual void ServeFood();
    // Merges `id` into the held food. False when the plate is empty or no recipe takes it.
    bool AddIngredient(int id);

    void OnSelect() override;

    // The held food is still ours: alive, active and under this plate.
    bool HasFood() const;
    // The plate's object and all its parents are active.
    bool IsShown() const;
    // The plate is shown and the component can be called: what stations and dispensers test.
    static bool IsShown(const ServePlateController* plate);

protected:
    void Start() override;
    void Update() override;
    // True when the held food left the plate (sounds played, plate emptied).
    bool HandOver();
    // Whether the dish picture follows the machine level at start (an orange plate keeps its own).
    virtual bool UsesLevelDish() const { return true; }
    void PlaySfx(const std::string& clip) const;

private:
    void AutoServe();
};

}  // namespace game
