#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// "KitchenFixture": one of every station class with its plates and dispensers, laid out from
// data/layouts/kitchen_fixture.json and cooking restaurant 1's recipes. Tests drive it by name.
class KitchenFixtureScene {
public:
    static constexpr std::string_view kName = "KitchenFixture";
    static constexpr std::string_view kLayout = "kitchen_fixture";

    static void Build(engine::Scene& scene);
};

}  // namespace game
