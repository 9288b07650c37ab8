#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class LevelData;

// Small lookups the booster components share; each asks the scene or the stores afresh.
namespace boosters {

constexpr int kAntiOverCook = 100000;
constexpr int kDoubleCoin = 110000;
constexpr int kInstantCook = 120000;
constexpr int kAutoServe = 130000;
constexpr int kPudding = 101000;
constexpr int kIceCream = 102000;
// Heart objectives make the ice cream step in earlier.
constexpr int kObjectiveHearts = 2;

void PlaySfx(engine::Engine& engine, const std::string& clip);
// The catalogue's current level, or null.
const LevelData* CurrentLevel(engine::Engine& engine);
// The stored stage count of the current level (event levels from the event store); 0 without one.
int CurrentStageCount(engine::Engine& engine);
// The current stage's customer patience in seconds for the player's tier; nullopt without a level.
std::optional<float> CurrentWaitTime(engine::Engine& engine);
// The count text of an owned quantity.
std::string CountText(int quantity);
// Shows or hides the parent of a count label (its badge).
void SetBadgeShown(engine::Object* label, bool shown);

}  // namespace boosters
}  // namespace game
