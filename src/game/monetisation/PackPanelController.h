#pragma once

#include "game/monetisation/OfferPopup.h"

namespace engine {
class Engine;
}

namespace game {

// The timed sale pack popup.
class PackPanelController : public OfferPopup {
public:
    static PackPanelController* Find(engine::Engine& engine);

    void OpenPackPanel();

protected:
    void OnClosedByButton() override;
};

}  // namespace game
