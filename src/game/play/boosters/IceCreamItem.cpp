/*
 * Spends ice creams on one customer picked by CustomerFactory, by three routes: each frame below a
 * patience threshold, on a tap, and for the tutorial. The first two pass CanUse, and all three end
 * in Use, which takes a unit from the store, saves and starts DoIceCreamEffect. That sequence
 * holds canInteract false until the hand-over is done, so the frame and tap routes wait for one
 * ice cream to finish before the next.
 */
#include "game/play/boosters/IceCreamItem.h"

#include <string>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelData.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/boosters/BoosterCommon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/View.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"

namespace game {

namespace {

// Replaces the default share of 0.2 on levels with the hearts objective: with a wait time of 40,
// help comes below 20 instead of below 8.
constexpr float kHeartsThreshold = 0.5f;
constexpr float kFlightSeconds = 0.5f;
// Half of kFlightSeconds, so at normal game speed the customer is served while the ice cream is
// still flying.
constexpr double kHandOverDelay = 0.25;
// Drawn just in front of the button and the customer.
constexpr engine::Vec3 kStartOffset{0.0f, 0.0f, -0.2f};
constexpr engine::Vec3 kTargetOffset{0.0f, 1.5f, -0.1f};

// Where a button on a screen canvas lies in the world, so the ice cream can fly from it.
engine::Vec3 WorldPositionOf(const engine::Object& object)
{
    if (!object.GetComponent<engine::RectTransform>()) {
        return object.Position();
    }
    engine::Engine& engine = object.GetEngine();
    const engine::ScreenRect rect = engine::UiTree::ScreenRectOf(object);
    engine::Vec3 world = engine.GetView().ScreenToWorld(rect.Center());
    // Dropping the view's depth lets kStartOffset alone set the z of the flight's start, here
    // -0.2.
    world.z = 0.0f;
    return world;
}

}  // namespace

void IceCreamItem::Start()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const bool unlocked = store && store->IsItemUnlocked(kItemId);
    RefreshCount();
    if (const LevelData* level = boosters::CurrentLevel(engine);
        level && level->ObjectiveType(boosters::CurrentStageCount(engine)) == boosters::kObjectiveHearts) {
        questHeart = kHeartsThreshold;
    }
    // A hidden button stays idle for the whole level: it gets no frame calls.
    GetObject().SetActive(unlocked);
}

void IceCreamItem::Update()
{
    UseIceCream();
}

// The store is asked on each call, so a unit gained or spent elsewhere counts at once. No store
// means no use.
bool IceCreamItem::CanUse() const
{
    DataController* store = DataController::Instance(GetEngine());
    return canInteract && store && store->IsItemUnlocked(kItemId) && store->GetItemQuantity(kItemId) >= 1;
}

void IceCreamItem::UseIceCream()
{
    if (!CanUse()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    CustomerFactory* factory = CustomerFactory::Instance(engine);
    CustomerController* customer = factory ? factory->GetCustomerHasShortestWaitime() : nullptr;
    // Only the picked customer is looked at: if it has IsTut set, nobody is served automatically
    // in this frame. A tap does not check the flag.
    if (!customer || customer->IsTut) {
        return;
    }
    const std::optional<float> waitTime = boosters::CurrentWaitTime(engine);
    if (!waitTime) {
        return;
    }
    const float threshold = questHeart * *waitTime;
    // The comparison is strict. With a wait time of 30 and a share of 0.2 the threshold is 6: a
    // customer with exactly 6 left is passed over, one with 5.9 is served.
    if (!(customer->remainTime < threshold)) {
        return;
    }
    Use(*customer, true);
}

void IceCreamItem::OnClickIceCream()
{
    if (!CanUse()) {
        return;
    }
    CustomerFactory* factory = CustomerFactory::Instance(GetEngine());
    // A tap skips the patience threshold, and with no customer to serve nothing is spent.
    if (CustomerController* customer = factory ? factory->GetCustomerHasShortestWaitime() : nullptr) {
        Use(*customer, true);
    }
}

void IceCreamItem::UseIceCreamTut()
{
    CustomerFactory* factory = CustomerFactory::Instance(GetEngine());
    CustomerController* customer = factory ? factory->GetCustomerHasShortestWaitime() : nullptr;
    if (!customer) {
        LOG_WARNING << "Ice cream tutorial found no waiting customer; nothing used";
        return;
    }
    // The false only keeps this use out of the use_icecream event; a unit is still taken from the
    // store.
    Use(*customer, false);
}

void IceCreamItem::Use(CustomerController& customer, bool sendEvent)
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return;
    }
    // Paid and saved before the effect starts, so the unit stays spent even if the customer leaves
    // before the hand-over.
    store->UseItem(kItemId, 1);
    store->SaveData(true);
    if (sendEvent) {
        FirebaseServiceController::LogEvent(engine, "use_icecream", {});
    }
    RefreshCount();
    StartSequence(DoIceCreamEffect(&customer));
}

engine::Sequence IceCreamItem::DoIceCreamEffect(engine::WeakRef<CustomerController> customer)
{
    canInteract = false;
    engine::Text* count = itemQuantity.Get();
    boosters::SetBadgeShown(count ? &count->GetObject() : nullptr, false);

    engine::Engine& engine = GetEngine();
    // Without a template name, or when Instantiate gives nothing, only the flight is skipped; the
    // customer still gets the effect after the wait below.
    if (CustomerController* target = customer.Get(); target && !iceCreamProp.empty()) {
        const engine::Vec3 from = WorldPositionOf(GetObject()) + kStartOffset;
        const engine::Vec3 to = target->GetObject().Position() + kTargetOffset;
        if (engine::Object* prop = engine.Instantiate(iceCreamProp, from)) {
            // The tween's callbacks run after this block has ended and the prop may be gone by
            // then, so they look it up through a weak reference.
            engine::WeakRef<engine::Object> flying = prop;
            engine.Tweens()
                .Vector3(*prop, from, to, kFlightSeconds,
                         [flying](engine::Vec3 position) {
                             if (engine::Object* object = flying.Get()) {
                                 object->SetPosition(position);
                             }
                         })
                .SetKey("iceCream" + std::to_string(engine.Time().Time()))
                .OnComplete([flying] {
                    if (engine::Object* object = flying.Get()) {
                        object->Destroy();
                    }
                });
        }
    }
    co_await engine::WaitRealSeconds(kHandOverDelay);
    // The customer may have left during the hand-over.
    if (CustomerController* target = customer.Get()) {
        target->OnIceCreamActive();
    }
    canInteract = true;
    // Looked up again, because the pointer taken before the wait may no longer be valid.
    count = itemQuantity.Get();
    boosters::SetBadgeShown(count ? &count->GetObject() : nullptr, true);
    RefreshCount();
}

void IceCreamItem::RefreshCount()
{
    DataController* store = DataController::Instance(GetEngine());
    if (engine::Text* count = itemQuantity.Get()) {
        count->text = boosters::CountText(store ? store->GetItemQuantity(kItemId) : 0);
    }
}

}  // namespace game
