#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

// Squeezes a button when it is clicked: down to 85% of its current scale and
// back to its rest scale. Each click runs its own tween under a fresh key, so
// a click during a squeeze starts from where that one got to and still ends
// at the rest scale.
class ButtonScaler : public engine::Component {
public:
    static constexpr std::string_view kTweenKey = "BtnScale";
    static constexpr float kSqueeze = 0.85f;
    static constexpr float kSqueezeDuration = 0.03f;
    static constexpr float kReleaseDuration = 0.06f;
    // Upper bound of the random part of the tween key.
    static constexpr float kKeyRandomRange = 100.0f;

    // The rest scale, taken when the component starts.
    engine::Vec3 originScale = engine::Vec3::One();

    void OnClick();

protected:
    void Start() override;
};

}  // namespace game
