#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
}

namespace game {

// Templates of the plate-filling, drink and plate-fed stations, registered under their class names
// ("SoupMachine", "IceCreamMachine", "WaterMachine", "PizzaMachine", "YakitoriMachineController",
// "GreenTeaMachine", "KachangMachine", "KouchaMachineController", "CurryMachine",
// "FrenchFriedMachine", "WineMachine"). Each is a labelled rounded body with its dish emoji, a box
// collider, a "ClockPos" anchor above (wired as the station's clock anchor) and a skeleton with the
// skins "1" to "3"; the curry pot and kachang bowl add an animated "Body", the wine station its
// glass spots "Spot0".."Spot2". Also "OrangeJuiceMachine" (scenery) and "GrillMachineController"
// (the grills' lock overlays, no look). The scene builder wires ids, food ids, plates and locks.
class StationTemplates {
public:
    static constexpr std::string_view kClockChild = "ClockPos";
    // Shown while the station's food is burned.
    static constexpr std::string_view kSmokeChild = "Smoke";
    static constexpr std::string_view kFoodChild = "Food";
    static constexpr std::string_view kBodyChild = "Body";
    static constexpr std::string_view kSpotChild = "Spot";

    static void Register(engine::Engine& engine);
    static void BuildOrangeJuiceMachine(engine::Object& root);
    static void BuildGrillMachineController(engine::Object& root);

    // Shows `emoji` as the dish of a station built by these templates.
    static void DressFood(engine::Object& station, const std::string& emoji);
};

}  // namespace game
