#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class EventManager;

// The tip popups the game events open during a level, the pieces every pointer overlay is made of (a
// dimmed screen with a hole over the thing to tap, a pointing hand), and the game events themselves.
class TipTemplates {
public:
    static constexpr std::string_view kConditionTip = "ConditionTutorialPanel";
    static constexpr std::string_view kViolateTip = "ConditionViolatePanel";
    static constexpr std::string_view kHeartTip = "HeartTutorialPanel";
    static constexpr std::string_view kFoodTossTip = "FoodTossTutorialPanel";
    static constexpr std::string_view kFoodTip = "CommonFoodTutorialPanel";
    static constexpr std::string_view kDrinkTip = "WaterFoodTutorialPanel";
    static constexpr std::string_view kPlayTip = "PlayBtnTutorialPanel";
    static constexpr int kPlayTipId = 351;
    // Every tip's tap goes to the button of this name.
    static constexpr std::string_view kTipButton = "TipButton";
    static constexpr std::string_view kHole = "Mask";
    static constexpr std::string_view kHand = "Hand";
    static constexpr int kSortOrder = 60;
    // Restaurant 1's kitchen with the burned-food tip over a station, for a look with --scene.
    static constexpr std::string_view kPreviewScene = "TipPreview";

    static void Register(engine::Engine& engine);
    // The game events, in subscription order.
    static void AddEvents(EventManager& manager);

    // --- Pieces shared with the menu guides ---
    // A root that is a screen canvas of its own above the scene's.
    static void MakeOverlayRoot(engine::Object& root, int sortOrder = kSortOrder);
    // A hole of `size` at `position` with the rest of the screen dimmed around it; the dim takes taps.
    static engine::Object* MakeHole(engine::Object& parent, std::string_view name, float x, float y, float width,
                                    float height);
    // The pointing hand below and right of a hole's centre.
    static engine::Object* MakeHand(engine::Object& hole);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
