#pragma once

#include <vector>

#include "platform/engine/Easing.h"
#include "platform/engine/Math.h"

namespace engine {

// What an animator state does to its object over normalised time 0..1: a local
// scale and an alpha, each a short list of keys. An empty list leaves that
// value alone. Values are absolute, as an animation clip writes them.
struct AnimationCurves {
    struct ScaleKey {
        float time = 0.0f;  // normalised, ascending
        Vec3 value = Vec3::One();
    };
    struct AlphaKey {
        float time = 0.0f;
        float value = 1.0f;
    };

    std::vector<ScaleKey> scale;
    Ease scaleEase = Ease::Linear;  // eases every segment between two keys
    std::vector<AlphaKey> alpha;
    Ease alphaEase = Ease::Linear;

    bool HasScale() const { return !scale.empty(); }
    bool HasAlpha() const { return !alpha.empty(); }
    // The value at normalised time t (clamped to the first and last keys).
    Vec3 ScaleAt(float t) const;
    float AlphaAt(float t) const;

    static AnimationCurves ScaleFromTo(Vec3 from, Vec3 to, Ease ease = Ease::Linear);
    AnimationCurves& WithAlpha(float from, float to, Ease ease = Ease::Linear);
};

}  // namespace engine
