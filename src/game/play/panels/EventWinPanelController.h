#pragma once

#include "game/play/panels/EventLevelGroup.h"
#include "game/play/panels/WinPanelController.h"

namespace game {

// The win panel of an event level: it marks the level passed in the event store, hands it to the
// catalogue and shows the event's group of five levels; no reward reveal, no video.
class EventWinPanelController : public WinPanelController, public EventLevelGroup {
public:
    // Opens the panel; once per panel.
    void Init();
    // Pops the panel stack, then leaves like the regular win panel.
    void OnHide() override;
};

}  // namespace game
