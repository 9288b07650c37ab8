#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// Templates of the plate-filling, drink and plate-fed stations, registered under their class names
// ("SoupMachine", "IceCreamMachine", "WaterMachine", "PizzaMachine", "YakitoriMachineController").
// Each is a labelled rounded body with its dish emoji, a box collider, a "ClockPos" anchor above
// (wired as the station's clock anchor) and a skeleton with the skins "1" to "3". The scene builder
// wires ids, food ids and plates.
class StationTemplates {
public:
    static constexpr std::string_view kClockChild = "ClockPos";
    // Shown while the station's food is burned.
    static constexpr std::string_view kSmokeChild = "Smoke";
    static constexpr std::string_view kFoodChild = "Food";

    static void Register(engine::Engine& engine);
};

}  // namespace game
