#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Clips the drawing and the taps of everything below it to its rectangle.
class RectMask : public Component {
};

}  // namespace engine
