/*
 * Builds the one-shot open and close states that panels share and registers them on an animator;
 * each ends in the pose where the other begins.
 */
#include "platform/engine/anim/PanelAnimations.h"

#include <string>

#include "platform/engine/anim/Animator.h"

namespace engine {

AnimationCurves PanelAnimations::Appear()
{
    const Vec3 hidden(kHiddenScale, kHiddenScale, 1.0f);
    return AnimationCurves::ScaleFromTo(hidden, Vec3::One(), Ease::OutBack).WithAlpha(0.0f, 1.0f);
}

AnimationCurves PanelAnimations::Disappear()
{
    const Vec3 hidden(kHiddenScale, kHiddenScale, 1.0f);
    return AnimationCurves::ScaleFromTo(Vec3::One(), hidden).WithAlpha(1.0f, 0.0f);
}

void PanelAnimations::AddTo(Animator& animator)
{
    // AddState replaces by name, so a second call duplicates nothing.
    animator.AddState(std::string(kAppear), kAppearDuration, false, Appear());
    animator.AddState(std::string(kDisappear), kDisappearDuration, false, Disappear());
}

}  // namespace engine
