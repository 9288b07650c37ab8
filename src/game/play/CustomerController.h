#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class CustomerAnimationController;
class Food;
class Product;
class SeatController;

// One customer of a level. The spawner hands it a door, an exit, a seat and an order; from then on it
// runs by itself as one visit sequence (Act: TakeASeat, Waiting, Leave): it walks in, shows its order
// icons, waits while its patience runs down, takes the dishes served to it and leaves content or
// unserved, reporting each step to the level flow, which it finds in the scene at each use. At the
// exit it gives itself back to the spawner's pool. Everything runs on the game clock.
class CustomerController : public engine::Component {
public:
    // Seat slots an order of 1, 2 or 3 dishes uses.
    static constexpr int kSlotCount = 5;
    static constexpr int kMaxDishes = 3;
    // Patience of a hand-placed tutorial customer and its pace.
    static constexpr float kTutorialWaitTime = 30.0f;
    static constexpr float kTutorialSpeed = 2.75f;
    // Skins of a look's face: a visit starts content; a customer who leaves unserved walks out sour.
    static constexpr std::string_view kContentSkin = "content";
    static constexpr std::string_view kUnservedSkin = "unserved";

    // --- Template fields ---
    int customerId = 100;
    // The template this look is made from (the spawner's pool reuses by look).
    std::string templateName;
    // Template of the effect above a frozen customer; empty: no effect object.
    std::string puddingEffectTemplate;
    // Placed by hand in a tutorial scene: sets itself up on first activation.
    bool IsTut = false;
    float waitTimePercent = 1.0f;

    // --- Visit state ---
    // Patience left, seconds.
    float remainTime = 0.0f;
    float speed = 2.0f;
    float waitTime = 15.0f;
    // Dishes still owed, in order; an id may occur more than once.
    std::vector<int> foodOrders;
    // Order icons shown, one per owed dish.
    std::vector<engine::WeakRef<Product>> activeProducts;
    std::array<engine::WeakRef<engine::Object>, kSlotCount> productsPos;
    engine::WeakRef<engine::Object> orderBoard;
    engine::WeakRef<engine::Object> heartIcon;
    engine::WeakRef<engine::Object> tickIcon;
    engine::WeakRef<engine::Object> seatTarget;
    engine::WeakRef<engine::Object> exitTarget;
    engine::WeakRef<SeatController> currentSeat;
    engine::WeakRef<CustomerAnimationController> animationController;
    engine::WeakRef<engine::Object> puddingEffect;
    // Seated and waiting: only a waiting customer accepts a dish.
    bool isWaiting = false;
    bool isUnderPuddingEffect = false;
    bool isLeaving = false;
    // The level flow has counted this visit's departure (it comes a moment after isLeaving).
    bool departureCounted = false;
    bool isEvent = false;
    // Set when the visit ended with every dish served.
    bool isCustomerHappy = false;

    // Creates a new customer from the template `templateName` at the scene's top level and starts
    // its visit. Null (log line) when the template is unknown or carries no customer.
    static CustomerController* Spawn(engine::Engine& engine, const std::string& templateName, engine::Object& spawnPos,
                                     engine::Object& exitPos, engine::Object& target, const std::vector<int>& foods,
                                     bool isPuddingActive, bool isEvent);
    // Sets up a new visit: at the door, walking to `target` (a seat carrying a SeatController).
    void Init(engine::Object& spawnPos, engine::Object& exitPos, engine::Object& target, const std::vector<int>& foods,
              bool isPuddingActive, bool isEvent);
    // Sends the customer away at once (end of the level); ignored while it is already leaving.
    void StopCustomer();

    // --- Boosters ---
    // Patience refilled and frozen; an effect shows above the customer.
    void OnPuddingActive();
    void OnPuddingDeactive();
    // Patience refilled, a happy face.
    void OnIceCreamActive();

    // --- Ordering and serving ---
    // The slot of icon `index` of `total` (1: slot 2; 2: slots 1, 3; 3: slots 0, 2, 4); null otherwise.
    engine::Object* GetProductPos(int index, int total) const;
    // Waiting and `foodId` is among the owed dishes.
    bool CheckFood(int foodId) const;
    // Starts the serving of this dish: it flies into its icon, pays, counts and steps the combo.
    // The kitchen releases the food right after; only its position is read now.
    void ServeFood(const Food& food);
    // The same by id, for a hand-over whose food is already gone (it starts at the customer).
    void ServeFoodId(int foodId);

    // Share of the full patience left, 0..1 (0 when no patience is set).
    float PatienceShare() const;

protected:
    void OnEnable() override;

private:
    engine::Sequence Act();
    engine::Sequence TakeASeat();
    engine::Sequence Waiting();
    engine::Sequence Leave();
    engine::Sequence MoveToTarget(engine::WeakRef<engine::Object> target);
    engine::Sequence _ServeFood(int foodId, engine::Vec3 foodPosition, int coinValue);
    engine::Sequence TutorialJoin();

    void TakeSeatParts(engine::Object& seat);
    void ShowOrder();
    void SetShown(const engine::WeakRef<engine::Object>& object, bool shown);
    void PlayAnim(const char* anim);
    void SetFaceSkin(std::string_view skin);
    void ServeWithValue(int foodId, engine::Vec3 foodPosition, int coinValue);

    bool m_firstActivationDone = false;
};

}  // namespace game
