#include "game/core/LoadingSceneController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

void LoadingSceneController::UpdateLoadingBar(float fillPercent)
{
    // A NaN would reach the renderer as a rectangle of no size at all; read it as empty.
    const float fill = std::isnan(fillPercent) ? 0.0f : std::clamp(fillPercent, 0.0f, 1.0f);
    if (engine::Image* foreground = loadingForground.Get()) {
        foreground->fillAmount = fill;
    }
    if (engine::RectTransform* mask = loadingMask.Get()) {
        mask->sizeDelta = {fill * kMaskWidth, kMaskHeight};
    }
}

float LoadingSceneController::FadeOutScene()
{
    // Real time, like the scene change that waits for it: the game clock may be frozen meanwhile.
    GetEngine()
        .Tweens()
        .Float(*this, 1.0f, 0.0f, kFadeDuration,
               [this](float alpha) {
                   const engine::Color faded = engine::Color::White().WithAlpha(alpha);
                   if (engine::Image* foreground = loadingForground.Get()) {
                       foreground->color = faded;
                   }
                   if (engine::Image* background = loadingBackground.Get()) {
                       background->color = faded;
                   }
                   if (engine::Text* tip = tmpTip.Get()) {
                       tip->color = faded;
                   }
               })
        .SetEase(engine::Ease::OutQuad)
        .SetKey(std::string(kFadeTweenKey))
        .SetRealTime();
    return kFadeDuration;
}

}  // namespace game
