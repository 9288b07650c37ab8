#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
}  // namespace engine

namespace game::panels {

// Small steps the level's panels share; each skips a part that is missing.
void PlayClip(engine::Engine& engine, const std::string& clip);
void PlayState(const engine::WeakRef<engine::Animator>& animator, std::string_view state);
void SetShown(engine::Object* object, bool shown);
void SetAnchored(engine::Object* object, engine::Vec2 position);
// The stored stage count of a level: the event store for event chapters, else the progress store.
int StageCountOf(engine::Engine& engine, int chapter, int levelId);
// Leaves the level for the main menu, after an interstitial when the ad broker allows one for the
// current level (type 1, a result panel).
void LeaveToMainMenu(engine::Engine& engine);

}  // namespace game::panels
