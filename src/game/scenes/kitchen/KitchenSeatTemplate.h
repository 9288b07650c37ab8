#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}

namespace game {

// A seat of the row above the counter: a cushion and a stool, where customers will sit.
class KitchenSeatTemplate {
public:
    static constexpr std::string_view kName = "KitchenSeat";

    static void Register(engine::Engine& engine);
    static void Build(engine::Object& root);
};

}  // namespace game
