#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

// The pudding button (booster 101000): a tap refills and freezes every customer's patience and
// stops the level clock for `itemDurationEffect` seconds of real time; with none owned it stops
// the game clock and opens the buy popup, and a bought pudding is used as soon as it closes.
class PuddingItemController : public engine::Component {
public:
    static constexpr int kItemId = 101000;

    // Real seconds.
    float itemDurationEffect = 10.0f;
    engine::WeakRef<engine::Object> overlayCanvas;
    // Its parent is the count badge.
    engine::WeakRef<engine::Text> itemQuantity;
    engine::WeakRef<engine::Object> plusSign;
    bool canInteract = true;

    void OnClickPudding();
    void OnReturnFromBuyPanel();
    engine::Sequence DoPuddingEffect();

protected:
    void Start() override;
    // A freeze cut short (the button hidden or the scene closing) still lets the customers go.
    void OnDisable() override;

private:
    void UseSteps(bool sendEvent);
    void RefreshCount();
    void Release();
    bool m_buying = false;
    bool m_freezing = false;
};

}  // namespace game
