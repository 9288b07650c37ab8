/*
 * Turns normalised time into eased progress. Each family has one basic curve, mostly the "in"
 * form; Out and InOut derive the other forms by mirroring it, and Evaluate picks the combination
 * after clamping the time. Nothing here keeps state.
 */
#include "platform/engine/Easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas with the same steepness, each shifted to its own low point and raised so that
// neighbours meet at 1. For t = 0.5 the second one applies: t becomes about -0.0455, and 7.5625 *
// t * t + 0.75 gives about 0.766.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// In-out from an in-curve: the first half runs the curve, the second mirrors it.
template <typename F>
float InOut(F in, float t)
{
    // With a quadratic curve, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves meet at
    // 0.5.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

// Runs the in-curve backwards and flips it, so a slow start becomes a slow end: quadratic at t =
// 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
template <typename F>
float Out(F in, float t)
{
    return 1.0f - in(1.0f - t);
}

float InPower(float t, int power)
{
    float result = 1.0f;
    for (int i = 0; i < power; ++i) {
        result *= t;
    }
    return result;
}

float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
// The power alone would give about 0.001 at t = 0, so the start is pinned to 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f); }
// Dips below 0 before rising: at t = 0.5 it gives about -0.088. Callers must accept progress
// outside 0 to 1.
float InBack(float t) { return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot); }
// The ends are answered directly because the formula leaves a small remainder at t = 0.
float InElastic(float t)
{
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

}  // namespace

float Evaluate(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) {
        return 1.0f;  // exact end values, whatever rounding the curve has
    }
    auto quad = [](float x) { return InPower(x, 2); };
    auto cubic = [](float x) { return InPower(x, 3); };
    auto quart = [](float x) { return InPower(x, 4); };
    auto quint = [](float x) { return InPower(x, 5); };
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return quad(t);
    case Ease::OutQuad: return Out(quad, t);
    case Ease::InOutQuad: return InOut(quad, t);
    case Ease::InCubic: return cubic(t);
    case Ease::OutCubic: return Out(cubic, t);
    case Ease::InOutCubic: return InOut(cubic, t);
    case Ease::InQuart: return quart(t);
    case Ease::OutQuart: return Out(quart, t);
    case Ease::InOutQuart: return InOut(quart, t);
    case Ease::InQuint: return quint(t);
    case Ease::OutQuint: return Out(quint, t);
    case Ease::InOutQuint: return InOut(quint, t);
    case Ease::InSine: return InSine(t);
    case Ease::OutSine: return Out(InSine, t);
    case Ease::InOutSine: return InOut(InSine, t);
    case Ease::InExpo: return InExpo(t);
    case Ease::OutExpo: return Out(InExpo, t);
    case Ease::InOutExpo: return InOut(InExpo, t);
    case Ease::InBack: return InBack(t);
    case Ease::OutBack: return Out(InBack, t);
    case Ease::InOutBack: return InOut(InBack, t);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return Out(InElastic, t);
    case Ease::InOutElastic: return InOut(InElastic, t);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(InBounce, t);
    }
    // Reached only by a value that is not one of the enumerators, which then behaves as linear.
    return t;
}

std::string_view EaseName(Ease ease)
{
    // Indexed by the enum's numeric value, so the names must stay in the order of Ease; a curve
    // added there needs its name at the same place here.
    static constexpr std::string_view kNames[] = {
        "Linear",    "InQuad",     "OutQuad",     "InOutQuad",   "InCubic",    "OutCubic",    "InOutCubic",
        "InQuart",   "OutQuart",   "InOutQuart",  "InQuint",     "OutQuint",   "InOutQuint",  "InSine",
        "OutSine",   "InOutSine",  "InExpo",      "OutExpo",     "InOutExpo",  "InBack",      "OutBack",
        "InOutBack", "InElastic",  "OutElastic",  "InOutElastic", "InBounce",  "OutBounce",   "InOutBounce",
    };
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace engine
