#pragma once

#include <string_view>

#include "game/core/SceneController.h"

namespace engine {
class Scene;
}

namespace game {

// "Loading", laid over the other scenes while one changes: a backdrop that takes every tap, a spinner, the
// bar (track, mask and fill) and the tip line.
class LoadingScene {
public:
    static constexpr std::string_view kName = SceneController::kLoadingScene;
    // Above every other screen's canvas.
    static constexpr int kSortOrder = 1000;

    static void Build(engine::Scene& scene);
};

}  // namespace game
