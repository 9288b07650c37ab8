#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
}

namespace game {

// The heads-up top panel: it holds the close sign, whose animator has the state "CloseShop".
// The level flow takes the sign from here when the level starts.
class ToppanelController : public engine::Component {
public:
    engine::WeakRef<engine::Image> closeIcon;

    engine::Image* CloseIcon() const { return closeIcon.Get(); }
};

}  // namespace game
