#pragma once

#include <string_view>

#include "game/data/FirebaseServiceController.h"

namespace engine {
class Scene;
}

namespace game {

// "Login": the title, the chef and the Play button (the object named "Play"), bound to LoginController.
class LoginScene {
public:
    static constexpr std::string_view kName = FirebaseServiceController::kLoginScene;
    static constexpr std::string_view kPlayButton = "Play";
    static constexpr std::string_view kSocialLoginButton = "SocialLogin";

    static void Build(engine::Scene& scene);
};

}  // namespace game
