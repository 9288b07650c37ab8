#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace game {

// Sits on a unit of a group whose units have no tap of their own (the drink stations): a finger on
// the unit reaches the group, which picks the unit that can serve.
class GroupTapRelay : public engine::Component, public engine::ISelectHandler {
public:
    // The group component; it must hear taps (a station group or drink group).
    engine::WeakRef<engine::Component> group;

    void OnSelect() override;
    void OnSelectUp() override;

private:
    engine::ISelectHandler* Target() const;
};

}  // namespace game
