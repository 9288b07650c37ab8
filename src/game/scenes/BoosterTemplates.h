#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// The booster toggles of the level detail, the booster unlock popup and the level-select helpers.
class BoosterTemplates {
public:
    static constexpr std::string_view kToggleRow = "BoosterToggles";
    // A toggle's object is this prefix and its booster id.
    static constexpr std::string_view kTogglePrefix = "BoosterToggle";
    static constexpr std::string_view kUpgradeHelper = "UpgradeHelper";
    static constexpr std::string_view kItemHelper = "ItemHelper";
    static constexpr std::string_view kUnlockContinue = "UnlockItemContinue";
    static constexpr int kBoosters[4] = {100000, 110000, 120000, 130000};

    static void Register(engine::Engine& engine);
};

// The row of the four booster toggles under `parent` (one "BoosterToggle<id>" each); an empty
// booster's tap opens the scene's shop when it has one. Null when the row cannot be made.
engine::Object* SpawnBoosterToggles(engine::Engine& engine, engine::Object& parent);

}  // namespace game
