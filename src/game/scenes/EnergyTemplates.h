#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class EnergyController;

// The energy refill popup, the two flying energy tokens and the menu's energy display.
class EnergyTemplates {
public:
    static constexpr std::string_view kEnergyToken = "EnergyToken";
    static constexpr std::string_view kUnlimitedToken = "UnlimitedEnergyToken";
    static constexpr std::string_view kPlusButton = "EnergyPlusButton";
    static constexpr std::string_view kCount = "EnergyCount";
    static constexpr std::string_view kCountDown = "EnergyCountDown";
    // The menu of a player out of energy, opened with --scene for a look at the display and its popup.
    static constexpr std::string_view kPreviewScene = "EnergyPreview";

    // The popup (under EnergyPanelController::kTemplateName) and the tokens, once per engine.
    static void Register(engine::Engine& engine);
    // The display at `x` of the heads-up bar; its popup and tokens go on `canvas`.
    static EnergyController* BuildDisplay(engine::Object& bar, float x, engine::Object& canvas);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
