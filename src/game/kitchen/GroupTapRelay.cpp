/*
 * Forwards press and release to the group component, looked up afresh for each event.
 */
#include "game/kitchen/GroupTapRelay.h"

namespace game {

engine::ISelectHandler* GroupTapRelay::Target() const
{
    engine::Component* target = group.Get();
    if (!target || target->IsDestroying() || !target->IsActiveAndEnabled()) {
        return nullptr;
    }
    // A group that does not implement ISelectHandler gives null here, and the event is dropped
    // like one for a disabled group.
    return dynamic_cast<engine::ISelectHandler*>(target);
}

void GroupTapRelay::OnSelect()
{
    if (engine::ISelectHandler* target = Target()) {
        target->OnSelect();
    }
}

void GroupTapRelay::OnSelectUp()
{
    if (engine::ISelectHandler* target = Target()) {
        target->OnSelectUp();
    }
}

}  // namespace game
