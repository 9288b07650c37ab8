#pragma once

#include <array>

#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace game {

// The event panels' row of five levels: the group holding the current event level (1-5, 6-10, ...),
// with ticks on passed levels and a frame around the next one.
class EventLevelGroup {
public:
    static constexpr int kGroupSize = 5;

    std::array<engine::WeakRef<engine::Text>, kGroupSize> levelsText;
    std::array<engine::WeakRef<engine::Image>, kGroupSize> levelsIcon;
    std::array<engine::WeakRef<engine::Image>, kGroupSize> ticks;
    std::array<engine::WeakRef<engine::Image>, kGroupSize> focusFrames;
    // 0 passed, 1 next, 2 not yet open.
    std::array<engine::Sprite, 3> levelIconSprites;
    // Present in the layout; nothing writes it.
    engine::WeakRef<engine::Text> countDownText;

    // The first level of the group holding `levelId` (ids below 1 read as 1).
    static int FirstOfGroup(int levelId);
    // Draws the group of the event level (chapter, levelId) from the event store.
    void DrawLevelGroup(engine::Engine& engine, int chapter, int levelId);
};

}  // namespace game
