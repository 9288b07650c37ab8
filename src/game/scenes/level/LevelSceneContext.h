#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// What the builders of a level scene share while the scene is put together. The kitchen is built
// first (seats "Seat1".."SeatN" come from the kitchen layout); then the level flow with its
// heads-up display, then customers, heads-up effects, boosters, result panels and continue
// offers, each builder adding its own objects.
struct LevelSceneContext {
    engine::Scene& scene;
    // Restaurant (chapter) whose level is played; 51 and up are event restaurants.
    int restaurantId = 1;
    bool isEvent = false;
    // Screen-overlay canvas of the heads-up display (sort order 10).
    engine::Object* hudCanvas = nullptr;
    // The heads-up top bar under `hudCanvas`: objective, limit and condition icons, pause button.
    engine::Object* topBar = nullptr;
    // Screen-overlay canvas of the panels and popups, above the heads-up display (sort order 20).
    engine::Object* panelCanvas = nullptr;
};

}  // namespace game
