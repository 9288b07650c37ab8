#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Object;
class Text;
}  // namespace engine

namespace game {

// One step panel of a scripted level tutorial: the screen dimmed, a short text, a pointing hand and a
// tap area over the object the step teaches (a customer's order, a dispenser, a station, a plate, a
// booster button). The tap area is the panel's button; whoever shows the panel binds it. A panel
// without a target points at its own "OK" button instead.
//
// Hidden when built; each time it is shown it places the tap area and the hand over the target where
// the target stands now.
class TutorialPanel : public engine::Component {
public:
    static constexpr std::string_view kTapName = "Tap";
    static constexpr std::string_view kHandName = "Hand";
    static constexpr std::string_view kTextName = "Text";
    // The tap area over a world object, canvas units (720 high).
    static constexpr engine::Vec2 kWorldTapSize{170.0f, 150.0f};

    // What the hand points at; empty: the panel's own button.
    engine::WeakRef<engine::Object> target;
    engine::WeakRef<engine::Button> button;
    engine::WeakRef<engine::Object> hand;
    engine::WeakRef<engine::Text> text;

    // A hidden panel named `name` stretched over `canvas` (a screen-overlay canvas).
    static TutorialPanel* Make(engine::Object& canvas, std::string name, std::string text, engine::Object* target);

    // The screen point (pixels) the hand points at: the centre of the tap area.
    engine::Vec2 PointerScreen() const;
    // Puts the tap area and the hand over the target.
    void Place();

protected:
    void OnEnable() override;
};

}  // namespace game
