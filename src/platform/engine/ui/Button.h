#pragma once

#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UiEvent.h"

namespace engine {

// Fires onClick when a finger goes down on it and comes up over it. Handlers
// are bound to an owner and skipped once that owner is destroyed.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    // Clicks it from code (or a test): fires onClick unless not interactable.
    bool Press() override;
};

}  // namespace engine
