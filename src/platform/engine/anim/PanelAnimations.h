#pragma once

#include <string_view>

#include "platform/engine/anim/AnimationCurves.h"

namespace engine {

class Animator;

// The animator states every panel shares: it pops in when opened and shrinks
// away when closed.
class PanelAnimations {
public:
    static constexpr std::string_view kAppear = "Appear";
    static constexpr std::string_view kDisappear = "Disappear";
    static constexpr float kAppearDuration = 0.25f;
    static constexpr float kDisappearDuration = 0.2f;
    // Panels sit at this fraction of their size while hidden.
    static constexpr float kHiddenScale = 0.8f;

    // Scale 0.8 to 1 with a slight overshoot, alpha 0 to 1.
    static AnimationCurves Appear();
    // Scale 1 to 0.8, alpha 1 to 0.
    static AnimationCurves Disappear();
    // Adds both states (non-looping) to `animator`.
    static void AddTo(Animator& animator);
};

}  // namespace engine
