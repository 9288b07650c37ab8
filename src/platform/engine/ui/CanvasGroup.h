#pragma once

#include "platform/engine/Component.h"

namespace engine {

// Fades and locks a UI subtree: alpha multiplies everything below it, and
// with blocksRaycasts off nothing below it takes taps.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine
