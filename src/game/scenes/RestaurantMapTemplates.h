#pragma once

#include <array>
#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class MainMenuController;

// The restaurant map of the menu: one scrolling map per zone with its restaurants along a path,
// clouds and an airplane, the switch-zone button, the zone chooser of islands, the next-zone popup,
// the restaurant unlock and coming-soon popups and the reveal effect.
class RestaurantMapTemplates {
public:
    static constexpr std::array<std::string_view, 3> kZoneMaps = {"RestaurantMapZone0", "RestaurantMapZone1",
                                                                  "RestaurantMapZone2"};
    static constexpr std::string_view kUnlockPopup = "RestaurantUnlockPopup";
    static constexpr std::string_view kComingSoonPopup = "RestaurantComingSoonPopup";
    static constexpr std::string_view kZoneChooser = "ZoneChooser";
    static constexpr std::string_view kZoneUnlockPopup = "ZoneUnlockPopup";
    static constexpr std::string_view kUnlockEffect = "RestaurantUnlockEffect";
    static constexpr std::string_view kZoneIntroduction = "ZoneIntroduction";
    static constexpr std::string_view kSwitchZoneGuide = "SwitchZoneGuide";

    // Object names the player taps.
    static constexpr std::string_view kMapCanvas = "ZoneCanvas";
    static constexpr std::string_view kSwitchZoneButton = "SwitchZoneButton";
    static constexpr std::string_view kUnlockCloseButton = "UnlockCloseButton";
    static constexpr std::string_view kUnlockFindButton = "UnlockFindButton";
    static constexpr std::string_view kZoneGoButton = "ZoneGoButton";
    static constexpr std::string_view kZoneFindButton = "ZoneFindButton";
    static constexpr std::string_view kZoneCloseButton = "ZoneCloseButton";
    static constexpr std::string_view kChooserCarousel = "ZoneCarousel";
    // "Island_<zone>".
    static constexpr std::string_view kIslandPrefix = "Island_";
    // The islands' key thresholds: the keys the zone's first restaurant needs.
    static constexpr std::array<int, 3> kIslandKeys = {0, 105, 180};

    // Previews of the menu over a made-up progress, for screenshots: each zone's map and the chooser.
    static constexpr std::array<std::string_view, 3> kZonePreviews = {"MapPreviewZone0", "MapPreviewZone1",
                                                                      "MapPreviewZone2"};
    static constexpr std::string_view kChooserPreview = "ZoneChooserPreview";

    static void Register(engine::Engine& engine);
    static void BuildZonePreview(engine::Scene& scene, int zone);
    static void BuildChooserPreview(engine::Scene& scene);
    // The map's place on the menu canvas, and the templates the menu's controller creates.
    static void Place(engine::Object& canvas, MainMenuController& controller);
};

}  // namespace game
