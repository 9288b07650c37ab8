#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The scene the game opens in: the start-up with the long-lived services.
inline constexpr std::string_view kFirstScene = "Boot";

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes(engine::Engine& engine);

}  // namespace game
