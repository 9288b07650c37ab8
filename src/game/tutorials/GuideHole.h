#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

// The hole of a pointer overlay: a clear rectangle over the thing to tap, the rest of the screen dimmed
// by four sheets reaching from its edges past the screen's, and the pointing hand at its lower right.
// It lies on a canvas stretched over the whole screen.
class GuideHole : public engine::Component {
public:
    static constexpr float kFar = 4000.0f;
    static constexpr float kMargin = 10.0f;

    engine::WeakRef<engine::Object> top;
    engine::WeakRef<engine::Object> bottom;
    engine::WeakRef<engine::Object> left;
    engine::WeakRef<engine::Object> right;
    engine::WeakRef<engine::Object> ring;
    engine::WeakRef<engine::Object> hand;
    // Takes the tap in the hole, when the overlay has one there.
    engine::WeakRef<engine::Object> button;

    // Canvas units, from the canvas centre.
    void Fit(engine::Vec2 center, engine::Vec2 size);
    // Over what `target` shows on the screen; false when it is not shown.
    bool FitOver(const engine::Object& target);
};

}  // namespace game
