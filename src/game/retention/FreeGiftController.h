#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

// The menu's free-gift button: shown while a rewarded video is ready and the device is online; it opens the
// free-gift panel under its own object.
class FreeGiftController : public engine::Component {
public:
    engine::WeakRef<engine::Object> giftBtn;
    std::string freeGiftPanel;

    void OnClickFreeGiftBtn();

protected:
    void Start() override;
};

}  // namespace game
