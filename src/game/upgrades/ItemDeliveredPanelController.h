#pragma once

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace game {

// The delivered-item box of the menu: a mystery box the player taps open; the item then flies to the
// tab's picture and the claim completes through the callback, exactly once per opening.
class ItemDeliveredPanelController : public engine::Component {
public:
    static constexpr double kOpenWait = 0.6;
    static constexpr double kHold = 0.5;
    static constexpr double kFlight = 0.45;
    static constexpr std::string_view kOpenedBox = "🎉";
    static constexpr std::string_view kClosedBox = "🎁";

    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Image> mysteryBox;
    std::string rewardClip{"reward"};
    std::string upgradeClip{"upgrade"};

    engine::Vec3 targetTransform;
    std::string itemSprite;
    std::function<void()> actionCallBack;
    bool isClick = false;

    // Opens the box; the back key stays off until the claim is done.
    void Init(std::string itemDeliveredSprite, engine::Vec3 itemTargetTransform, std::function<void()> callback);
    void OnClickOpen();
    bool IsOpen() const;

private:
    engine::Sequence Open();
    void SetCanBack(bool canBack);
};

}  // namespace game
