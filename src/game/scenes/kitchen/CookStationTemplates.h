#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
class Object;
}

namespace game {

// Templates of the cook-and-collect stations, registered under their class names ("BreadMachine",
// "SashimiMachineController", ...). Each is a labelled rounded body with a box collider, a "Food"
// child (child 0: the dish emoji, dim while working, full when ready, dark when burned), a "ClockPos"
// anchor above and a hidden "Lock" child (grey cover and lock emoji) for locked units. The waffle and
// stew stations add a "Body" child with their body animation. The scene builder wires ids and plates.
class CookStationTemplates {
public:
    // Shown while the station's food is burned.
    static constexpr std::string_view kSmokeChild = "Smoke";
    static constexpr std::string_view kFoodChild = "Food";
    static constexpr std::string_view kClockChild = "ClockPos";
    static constexpr std::string_view kBodyChild = "Body";
    static constexpr std::string_view kLockChild = "Lock";

    static void Register(engine::Engine& engine);
    // Shows `emoji` as the station's dish at every level.
    static void DressFood(engine::Object& station, const std::string& emoji);
};

}  // namespace game
