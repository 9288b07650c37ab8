#pragma once

namespace engine {
class Scene;
}

namespace game {

// The scene the game opens in: the long-lived services, created in a fixed order, and the configuration
// service that starts the game and opens "Login". Each service marks its own object to survive scene loads
// when it starts, so this scene leaves nothing behind but its backdrop.
class FirstScene {
public:
    static void Build(engine::Scene& scene);
};

}  // namespace game
