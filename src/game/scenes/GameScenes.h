#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The scene the game opens in.
inline constexpr std::string_view kFirstScene = "Start";

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes(engine::Engine& engine);

}  // namespace game
