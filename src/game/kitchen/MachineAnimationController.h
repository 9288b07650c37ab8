#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

// Plays a station body's animations ("idle", "lv1" working, "lv2" ready, "lv3" burned, ...) on its
// skeletal animation; Pause freezes it after the level ends and Resume restores the time scale.
class MachineAnimationController : public engine::Component {
public:
    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    std::string currentAnim;
    float animDuration = 0.0f;
    float animTimeStamp = 0.0f;
    float originTimeScale = 1.0f;

    virtual void SetMachineSkin(const std::string& skinName);
    virtual void PlayAnimation(const std::string& anim, bool isLoop);
    virtual void Pause();
    virtual void Resume();
    // Sets the time scale of the new entry only; animDuration is left as it was.
    virtual void PlayAnimation(const std::string& anim, bool isLoop, float timeScale);

protected:
    void Start() override;
    float GameTimeNow() const;
};

}  // namespace game
