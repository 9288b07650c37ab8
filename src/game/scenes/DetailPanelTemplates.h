#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

// The restaurant detail panel of the menu with its levels tab, and the templates it builds from: a row
// of three level buttons, the key box, the two upgrade tabs and their tile, and the delivered-item box.
class DetailPanelTemplates {
public:
    static constexpr std::string_view kPanel = "DetailPanel";
    static constexpr std::string_view kLevelRow = "LevelRow";
    static constexpr std::string_view kKeyBox = "KeyBox";
    static constexpr std::string_view kKeyPanel = "KeyPanel";
    static constexpr std::string_view kKeyPanelContinue = "KeyPanelContinue";
    static constexpr std::string_view kFlyingKey = "FlyingKeyProp";
    static constexpr std::string_view kBoxOpenEffect = "KeyBoxOpenEffect";
    static constexpr std::string_view kLevelFinishEffect = "LevelFinishEffect";
    static constexpr std::string_view kMachineTab = "MachineUpgradeTab";
    static constexpr std::string_view kIngredientTab = "IngredientUpgradeTab";
    static constexpr std::string_view kUpgradeTile = "UpgradeTile";
    static constexpr std::string_view kUpgradeTileList = "UpgradeTileList";
    static constexpr std::string_view kDeliveredBox = "ItemDeliveredPanel";
    static constexpr std::string_view kDeliveredBoxButton = "DeliveredBoxButton";
    static constexpr std::string_view kPlayButton = "PlayButton";
    static constexpr std::string_view kCloseButton = "DetailCloseButton";
    static constexpr std::string_view kMachineTabButton = "MachineTabButton";
    static constexpr std::string_view kLevelTabButton = "LevelTabButton";
    static constexpr std::string_view kIngredientTabButton = "IngredientTabButton";
    static constexpr int kRestaurants = 12;
    static constexpr std::string_view kPreviewScene = "LevelsTabPreview";
    static constexpr std::string_view kUpgradePreviewScene = "UpgradeTabPreview";
    static constexpr std::string_view kBoxPreviewScene = "DeliveredBoxPreview";
    static constexpr std::string_view kKeyBoxPreviewScene = "KeyBoxPreview";

    static void Register(engine::Engine& engine);
    // Builds the hidden panel under `canvas`; popups it opens go under `popupParent`.
    static engine::Object* Place(engine::Object& canvas, engine::Object& popupParent);
    // The menu with restaurant 1's levels tab open a second after the start, on a progress that has won
    // levels 1-1 to 1-7 and holds the first two boosters (both given when missing): for a look at the
    // tab with a level chosen and boosters to tick. Meant for a throwaway data folder.
    static void BuildPreview(engine::Scene& scene);
    // The menu with restaurant 1's machine tab open and its bread station's delivery just bought; and the
    // same delivery finished, claimed and its box tapped open. Meant for a throwaway data folder.
    static void BuildUpgradePreview(engine::Scene& scene);
    static void BuildBoxPreview(engine::Scene& scene);
    // The menu with restaurant 1's levels tab open just after the win that granted the last key of its first
    // segment: the key flies in and the box is tapped open. Meant for a throwaway data folder.
    static void BuildKeyBoxPreview(engine::Scene& scene);
};

}  // namespace game
