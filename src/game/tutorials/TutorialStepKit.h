#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Engine;
class Object;
}  // namespace engine

namespace game::tutorial_steps {

// The step pattern the level tutorials share: a panel is shown with the clock frozen, its tap runs
// the clock again and takes the panel away, and the last tap starts the level's game loop.

// Marks a step panel of a level tutorial; `button` is what the player taps (the level bot too).
class TutorialPanel : public engine::Component {
public:
    engine::WeakRef<engine::Button> button;
};

// Shows `panel` and freezes the clock. False (the clock left running) when the panel is gone.
bool ShowPanel(engine::Engine& engine, const engine::WeakRef<engine::Object>& panel);
// The start of a handler: true once per shown panel, which it destroys after setting the time
// scale to 1. A second tap in the same frame, or a tap on a panel already gone, answers false.
bool TakePanel(engine::Engine& engine, const engine::WeakRef<engine::Object>& panel);
// Starts the game loop of the scene's level flow (logged when the scene has none).
void StartGameLoop(engine::Engine& engine);
// Logs, once at load, a scene field the tutorial needs and was not given.
void CheckField(const engine::Component& owner, bool present, std::string_view field);

}  // namespace game::tutorial_steps
