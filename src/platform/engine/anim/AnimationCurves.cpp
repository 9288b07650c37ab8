/*
 * Samples key lists for scale and alpha at a normalised time and builds simple two-key curves.
 * Both channels share one template, which holds the end values outside the keyed range and eases
 * each segment between neighbouring keys. An empty list samples as full scale or full alpha.
 */
#include "platform/engine/anim/AnimationCurves.h"

#include <algorithm>

namespace engine {
namespace {

// Finds the segment around t and returns its eased progress; keys must be ascending.
template <typename Key, typename Value>
Value Sample(const std::vector<Key>& keys, Ease ease, float t, Value fallback)
{
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().time) {
        return keys.front().value;
    }
    if (t >= keys.back().time) {
        return keys.back().value;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float value, const Key& key) {
        return value < key.time;
    });
    // The early returns leave t between the first and last keys, so both neighbours exist. With
    // keys at 0, 0.5 and 1 and t = 0.6, local is 0.1 / 0.5 = 0.2.
    auto before = after - 1;
    const float span = after->time - before->time;
    const float local = span <= 0.0f ? 1.0f : (t - before->time) / span;
    return Lerp(before->value, after->value, Evaluate(ease, local));
}

}  // namespace

Vec3 AnimationCurves::ScaleAt(float t) const
{
    return Sample(scale, scaleEase, t, Vec3::One());
}

float AnimationCurves::AlphaAt(float t) const
{
    return Sample(alpha, alphaEase, t, 1.0f);
}

AnimationCurves AnimationCurves::ScaleFromTo(Vec3 from, Vec3 to, Ease ease)
{
    AnimationCurves curves;
    curves.scale = {{0.0f, from}, {1.0f, to}};
    curves.scaleEase = ease;
    return curves;
}

AnimationCurves& AnimationCurves::WithAlpha(float from, float to, Ease ease)
{
    alpha = {{0.0f, from}, {1.0f, to}};
    alphaEase = ease;
    return *this;
}

}  // namespace engine
