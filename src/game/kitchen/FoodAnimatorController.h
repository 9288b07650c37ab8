#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
}

namespace game {

// Pops foods and order icons through the animator on their own object. Plays "Idle" when disabled,
// so an item taken back by its pool starts its next use at rest.
class FoodAnimatorController : public engine::Component {
public:
    static constexpr std::string_view kFoodAppear = "FoodAppear";
    static constexpr std::string_view kIdle = "Idle";

    // Taken anew each time the component is enabled.
    engine::WeakRef<engine::Animator> anim;

    void Play(std::string_view animationState);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
