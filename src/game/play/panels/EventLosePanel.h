#pragma once

#include "game/play/panels/EventLevelGroup.h"
#include "game/play/panels/LosePanelController.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
}

namespace game {

// The lose panel of an event level: the event's group of five levels, a replay of the event
// restaurant's scene for one energy, or a return to the main menu.
class EventLosePanel : public LosePanelController, public EventLevelGroup {
public:
    // "Appear" of the panel box.
    engine::WeakRef<engine::Animator> anim;

    // Opens the panel; once per panel.
    void Init();
    // The energy rule of the regular replay, then the event restaurant's scene.
    void OnClickReplay() override;
    // Pops the panel stack, then leaves like the regular lose panel.
    void OnHide() override;
};

}  // namespace game
