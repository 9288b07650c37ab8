#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

struct LevelSceneContext;

// Template names of the level's heads-up effects.
struct HudEffectTemplates {
    static constexpr std::string_view kCoin = "PropCoin";
    static constexpr std::string_view kDish = "PropDish";
    static constexpr std::string_view kHeart = "PropHeart";
    static constexpr std::string_view kCombo3Effect = "ComboEffect3";
    static constexpr std::string_view kCombo4Effect = "ComboEffect4";
    static constexpr std::string_view kCombo5Effect = "ComboEffect5";

    // The props, the combo effects and both bonus labels (ComboTextController's templates), once.
    static void Register(engine::Engine& engine);
};

// The goals popup (regular scenes), the combo bar with its floating bonus label and the reward-prop pools.
void BuildHudEffectParts(LevelSceneContext& context);

}  // namespace game
