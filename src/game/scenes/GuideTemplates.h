#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class DetailPanelController;
class UpgradeTabController;

// The menu guides' overlays: each step a dimmed screen with a hole and the hand over the control it
// teaches, a short text and a button in the hole that takes the tap.
class GuideTemplates {
public:
    static constexpr std::string_view kBreadGuide = "BreadMachineUpgradeTutorial";
    static constexpr std::string_view kPlateGuide = "PlateUpgradeTutorial";
    static constexpr std::string_view kFreeFinishGuide = "DeliveredTimeTutorial";
    // The one-tap pointer of the boosters, the first restaurant and the ice cream truck.
    static constexpr std::string_view kPointerGuide = "PointerTutorialPanel";
    // Every step's tap goes to the button of this name.
    static constexpr std::string_view kGuideButton = "GuideButton";
    // Where the guides open in the menu: a canvas of their own above the menu's.
    static constexpr std::string_view kGuideCanvas = "CanvasCamera";
    static constexpr int kSortOrder = 40;
    // The menu with the bread guide pointing at the bread station's tile, for a look with --scene.
    static constexpr std::string_view kPreviewScene = "MenuGuidePreview";
    // The same progress on the levels tab, whose pointer leads to the machine tab.
    static constexpr std::string_view kLevelsTabPreviewScene = "LevelsTabGuidePreview";

    static void Register(engine::Engine& engine);
    // The shop's free-booster pointer alone, for the scenes with a shop and no other guide.
    static void RegisterShopPointer(engine::Engine& engine);
    // The canvas the guides open under, as a root of the menu scene.
    static engine::Object* PlaceCanvas(engine::Scene& scene);
    // The guide templates a machine tab carries.
    static void Carry(UpgradeTabController& tab);
    // The levels tab's pointer at the machine tab.
    static void Carry(DetailPanelController& panel);
    static void BuildPreview(engine::Scene& scene);
    static void BuildLevelsTabPreview(engine::Scene& scene);
};

}  // namespace game
