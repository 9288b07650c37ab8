#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Text;
}

namespace game {

class CustomerController;

// The ice cream button (booster 102000): each frame it gives one ice cream to the least patient
// waiting customer once that customer's patience falls below `questHeart` of the wait time;
// a tap gives one at once. The flying ice cream refills the customer's patience.
class IceCreamItem : public engine::Component {
public:
    static constexpr int kItemId = 102000;

    // Its parent is the count badge.
    engine::WeakRef<engine::Text> itemQuantity;
    // Template name of the flying ice cream.
    std::string iceCreamProp;
    bool canInteract = true;
    // Share of the wait time below which the ice cream is used.
    float questHeart = 0.2f;

    // Every frame: the automatic use below the threshold.
    void UseIceCream();
    void OnClickIceCream();
    // For the ice cream tutorial: no gates at all.
    void UseIceCreamTut();
    engine::Sequence DoIceCreamEffect(engine::WeakRef<CustomerController> customer);

protected:
    void Start() override;
    void Update() override;

private:
    bool CanUse() const;
    void Use(CustomerController& customer, bool sendEvent);
    void RefreshCount();
};

}  // namespace game
