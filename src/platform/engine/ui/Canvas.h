#pragma once

#include "platform/engine/Component.h"

namespace engine {

// The root of a UI tree. A screen-overlay canvas covers the screen (reference
// height 720, width by aspect ratio) and draws over the world; a world-space
// canvas lies in the world at its object, where one canvas unit is
// `worldUnitsPerCanvasUnit` world units. Higher sort orders draw (and take
// taps) on top.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenOverlay;
    int sortOrder = 0;
    float worldUnitsPerCanvasUnit = 0.01f;
};

}  // namespace engine
