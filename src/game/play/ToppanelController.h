#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
}

namespace game {

class GameController;

// The heads-up top panel: it holds the close sign, whose animator has the state "CloseShop".
// The level flow takes the sign from here when the level starts and lights it when the shop closes;
// the panel puts it out again ("OpenShop") once play goes on after a continue.
class ToppanelController : public engine::Component {
public:
    static constexpr std::string_view kOpenShopState = "OpenShop";

    engine::WeakRef<engine::Image> closeIcon;

    engine::Image* CloseIcon() const { return closeIcon.Get(); }

protected:
    void Update() override;

private:
    engine::WeakRef<GameController> m_flow;
    bool m_searched = false;
};

}  // namespace game
