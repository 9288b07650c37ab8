#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Maps normalised time t in [0, 1] to eased progress; every curve gives 0 at
// t = 0 and 1 at t = 1 (back and elastic overshoot in between).
float Evaluate(Ease ease, float t);

std::string_view EaseName(Ease ease);

}  // namespace engine
