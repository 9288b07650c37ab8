#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

// Base of drawn UI elements. A raycast target takes taps on its rectangle.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplied into `color` when drawn. A Button, Toggle or Slider writes it
    // for its pressed and disabled looks; leave it alone otherwise.
    Color tint = Color::White();
};

}  // namespace engine
