#pragma once

#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over its rectangle, optionally partly filled.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };

    Sprite sprite;  // none: a plain rectangle of `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillFromEnd = false; // horizontal: from the right; vertical: from the top; radial: counter-clockwise
    bool preserveAspect = false;
};

}  // namespace engine
