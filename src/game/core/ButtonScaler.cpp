#include "game/core/ButtonScaler.h"

#include <string>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

void ButtonScaler::Start()
{
    originScale = GetObject().LocalScale();
}

void ButtonScaler::OnClick()
{
    engine::Engine& engine = GetEngine();
    const engine::Vec3 from = GetObject().LocalScale();
    const engine::Vec3 squeezed = from * kSqueeze;
    // The random part and the clock keep two clicks of one frame from sharing a key.
    const std::string key = std::string(kTweenKey) + std::to_string(engine.Rand().Range(0.0f, kKeyRandomRange)) +
                            std::to_string(engine.Time().Time());
    // Both tweens belong to this component, so capturing `this` is safe: they die with it.
    auto write = [this](engine::Vec3 scale) { GetObject().SetLocalScale(scale); };
    engine::TweenRef back =
        engine.Tweens().Vector3(*this, squeezed, originScale, kReleaseDuration, write).SetEase(engine::Ease::InQuint);
    engine.Tweens()
        .Vector3(*this, from, squeezed, kSqueezeDuration, write)
        .SetEase(engine::Ease::OutQuint)
        .SetKey(key)
        .Then(back);
}

}  // namespace game
