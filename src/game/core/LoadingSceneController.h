#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The loading screen of the scene "Loading": the bar the scene loader fills and the fade that ends it.
// It lives only as long as that scene.
class LoadingSceneController : public engine::Component {
public:
    // The mask's rectangle at a full bar.
    static constexpr float kMaskWidth = 915.0f;
    static constexpr float kMaskHeight = 28.7f;
    static constexpr float kFadeDuration = 0.25f;
    static constexpr std::string_view kFadeTweenKey = "RotateCircle";

    engine::WeakRef<engine::Image> loadingForground;
    engine::WeakRef<engine::Image> loadingBackground;
    engine::WeakRef<engine::Text> tmpTip;
    // The mask over the bar's fill; its rectangle grows with the bar from the left.
    engine::WeakRef<engine::RectTransform> loadingMask;

    // Shows fillPercent (0..1; anything else is clamped) on the bar and the mask.
    void UpdateLoadingBar(float fillPercent);
    // Starts fading the bar, its background and the tip to clear; returns how long that takes.
    float FadeOutScene();
};

}  // namespace game
