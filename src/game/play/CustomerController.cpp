/*
 * Drives a restaurant customer through a visit with coroutine sequences, from the walk to the seat
 * to the walk out. Init, or OnEnable for a hand-placed tutorial customer, fills the visit state
 * and starts Act, which awaits the three phases one after another. Each dish handed over runs as
 * its own _ServeFood sequence beside Act, and the two meet only in shared fields: serving shortens
 * foodOrders and raises remainTime, while the loop in Waiting reads both every frame. Scene
 * objects are held by weak reference and looked up again after a wait, because they may vanish in
 * between. When a prop cannot fly, its heart, dish or gold is counted directly.
 */
#include "game/play/CustomerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodAnimatorController.h"
#include "game/kitchen/Product.h"
#include "game/kitchen/ProductFactory.h"
#include "game/play/ComboBarController.h"
#include "game/play/CustomerAnimationController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/PropFactory.h"
#include "game/play/SeatController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Image.h"

namespace game {

namespace {

// Share of the full patience a partly served customer gets back per dish.
constexpr float kServePatienceBonus = 0.2f;
// A customer who leaves with more than this share of patience gives a heart.
constexpr float kHeartShare = 0.5f;
// The walk ends once the horizontal gap is below 0.1 units.
constexpr float kArrivedGapSquared = 0.01f;
// Time between showing the order board and the moment patience starts and dishes are accepted.
constexpr double kSeatDownSeconds = 0.3;
// Used twice for a content customer, before and after the tick appears, so the goodbye takes one
// second. The longest dish flight (0.35 s) ends well within it.
constexpr double kContentStepSeconds = 0.5;
constexpr double kLeaveSeatSeconds = 1.0;
// Floor in seconds for a customer who may not leave. It must stay above zero, or the loop in
// Waiting would end.
constexpr float kStuckPatience = 0.1f;
// While this item is active, _ServeFood doubles the coins of every dish.
constexpr int kDoubleCoinItem = 110000;
// The first levels of the first restaurant never send a customer away before their first win.
constexpr int kPatientChapter = 1;
// Inclusive: level ids 1 to 5 of that chapter qualify.
constexpr int kPatientLevelsUpTo = 5;
constexpr float kMinFlight = 0.15f;
constexpr float kMaxFlight = 0.35f;
// Distance over this gives the flight time in seconds, before it is clamped to the two limits
// above.
constexpr float kFlightDistanceDivisor = 10.0f;
// Both icons of a served dish shrink to this scale on all three axes while the dish flies.
constexpr float kIconShrink = 0.25f;
const engine::Vec3 kWarningOffset{0.0f, 2.0f, 0.0f};
// Above the head, below the heads-up bar.
const engine::Vec3 kPuddingOffset{0.0f, 0.75f, 0.0f};
const engine::Vec3 kCollectedOffset{0.0f, 0.2f, 0.0f};
const engine::Vec3 kComboOffset{0.0f, 0.2f, -0.1f};
const engine::Vec3 kCoinOffset{0.0f, 1.0f, -1.0f};

// Null without a catalogue or without a chosen level, so callers must test it. The pointer refers
// to the catalogue's own level and should not be kept across a wait.
const LevelData* CurrentLevel(engine::Engine& engine)
{
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    return catalogue && catalogue->currentLevel ? &*catalogue->currentLevel : nullptr;
}

// The objective depends on the current stage count, so the answer can change during a visit. Code
// that needs one answer throughout reads it once and keeps it.
int ObjectiveTypeNow(engine::Engine& engine)
{
    const LevelData* level = CurrentLevel(engine);
    return level ? level->ObjectiveType(CustomerFactory::StageCount(engine)) : 0;
}

// Without a message bus in the scene the message is dropped silently.
void Send(engine::Engine& engine, Message message)
{
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(message);
    }
}

// Where props fly to. Null without a level flow or an objective icon.
engine::Object* ObjectiveTarget(GameController* flow)
{
    engine::Image* icon = flow ? flow->objectiveIcon.Get() : nullptr;
    return icon ? &icon->GetObject() : nullptr;
}

// Steps at most maxStep along the straight line and lands exactly on the target instead of
// overshooting. From (0,0,0) to (3,4,0) with a step of 1 the distance is 5, t is 0.2 and the
// result is (0.6,0.8,0). The early return also keeps a zero distance out of the division.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep)
{
    const engine::Vec3 gap{to.x - from.x, to.y - from.y, to.z - from.z};
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z);
    if (distance <= maxStep || distance <= 0.0f) {
        return to;
    }
    const float t = maxStep / distance;
    return {from.x + gap.x * t, from.y + gap.y * t, from.z + gap.z * t};
}

float Distance(engine::Vec3 a, engine::Vec3 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The coins of a dish by its recipe: the event store in an event level, else the progress store.
int DishValue(engine::Engine& engine, const std::vector<int>& ingredientIds, bool isEvent, int foodId)
{
    StoreQueries* store = nullptr;
    if (isEvent) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    if (!store) {
        LOG_WARNING << "No " << (isEvent ? "event" : "progress") << " store for the value of dish " << foodId
                    << "; worth 0";
        return 0;
    }
    return store->GetFoodValue(ingredientIds);
}

// Returns a copy of the first recipe with this id. An unknown dish yields an empty list, which the
// caller still passes on for pricing.
std::vector<int> RecipeOf(engine::Engine& engine, int foodId)
{
    if (ProductFactory* products = ProductFactory::Instance(engine)) {
        for (const FoodTemplateEntry& entry : products->productTemplates) {
            if (entry.recipe.foodId == foodId) {
                return entry.recipe.ingredientIds;
            }
        }
    }
    LOG_WARNING << "No recipe known for dish " << foodId << "; it pays nothing";
    return {};
}

// Builds a key from the dish, the game time, the duration and a random number, so that two
// servings of the same dish get different keys even when they start close together.
engine::KeyText TweenKey(const char* word, int foodId, engine::Engine& engine, float duration)
{
    engine::KeyText key;
    key << word << foodId << "_" << engine.Time().Time() << "_" << duration << "_" << engine.Rand().Range(0, 1000);
    return key;
}

}  // namespace

// --- Set-up ---

CustomerController* CustomerController::Spawn(engine::Engine& engine, const std::string& templateName,
                                              engine::Object& spawnPos, engine::Object& exitPos,
                                              engine::Object& target, const std::vector<int>& foods,
                                              bool isPuddingActive, bool isEvent)
{
    engine::Object* object = engine.Instantiate(templateName, spawnPos.Position());
    CustomerController* customer = object ? object->GetComponent<CustomerController>() : nullptr;
    if (!customer) {
        LOG_WARNING << "Customer template \"" << templateName << "\" made no customer; nobody comes";
        // An object without the customer component would otherwise stay in the scene with nothing
        // to drive or remove it.
        if (object) {
            object->Destroy();
        }
        return nullptr;
    }
    customer->templateName = templateName;
    customer->Init(spawnPos, exitPos, target, foods, isPuddingActive, isEvent);
    return customer;
}

// Also used to start another visit on an existing customer, so it overwrites the state of the
// previous one. The order matters: patience and pace first, then the seat parts, then the pudding
// effect, and the visit sequence last.
void CustomerController::Init(engine::Object& spawnPos, engine::Object& exitPos, engine::Object& target,
                              const std::vector<int>& foods, bool isPuddingActive, bool isEvent)
{
    engine::Engine& engine = GetEngine();
    seatTarget = &target;
    exitTarget = &exitPos;
    GetObject().SetPosition(spawnPos.Position());
    // Must be set before activation: OnEnable returns early once it is true. Otherwise a customer
    // marked IsTut would start a second visit with the tutorial values.
    m_firstActivationDone = true;
    GetObject().SetActive(true);

    // Patience depends on the stage count and the player tier, pace on the stage count alone.
    // Without a level both fields keep the values they already have.
    if (const LevelData* level = CurrentLevel(engine)) {
        const int stageCount = CustomerFactory::StageCount(engine);
        const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine);
        const int tier = classify ? classify->GetPlayerTier() : PlayerClassifyController::kTierNormal;
        waitTime = static_cast<float>(level->GetCustomerWaitTime(stageCount, tier));
        speed = level->GetCustomerSpeed(stageCount);
    } else {
        LOG_WARNING << "No current level for customer " << GetObject().Name() << "; template patience and pace";
    }
    // Written as a negation so that NaN is caught as well as zero and negative values. With such a
    // pace MoveToTarget would never arrive and the visit would hang on the way to the seat.
    if (!(speed > 0.0f)) {
        LOG_WARNING << "Customer pace " << speed << " cannot walk; 2 units a second instead";
        speed = 2.0f;
    }
    foodOrders.assign(foods.begin(), foods.end());
    activeProducts.clear();
    TakeSeatParts(target);
    isUnderPuddingEffect = isPuddingActive;
    // Comes after waitTime is set, because the pudding refills patience from it.
    if (isPuddingActive) {
        OnPuddingActive();
    }
    this->isEvent = isEvent;
    // Ends whatever is left of an earlier visit, so that two Act sequences never move the same
    // customer.
    StopAllSequences();
    StartSequence(Act());
}

// Copies the seat's references into the customer, so the later phases need not ask the seat for
// its board, icons and slots.
void CustomerController::TakeSeatParts(engine::Object& seat)
{
    animationController = GetObject().GetComponent<CustomerAnimationController>();
    SeatController* controller = seat.GetComponent<SeatController>();
    currentSeat = controller;
    if (!controller) {
        LOG_WARNING << "Seat " << seat.Name() << " has no order board; customer " << GetObject().Name()
                    << " shows no order";
        return;
    }
    productsPos = controller->productsPos;
    orderBoard = controller->orderBoard;
    heartIcon = controller->heartIcon;
    tickIcon = controller->tickIcon;
}

// Does its work on the first activation only, and only for a tutorial customer. A spawned customer
// arrives here with the flag already set by Init.
void CustomerController::OnEnable()
{
    if (m_firstActivationDone) {
        return;
    }
    m_firstActivationDone = true;
    if (!IsTut) {
        return;
    }
    // A customer placed by hand in a tutorial scene: its scene holds seat, exit and order.
    speed = kTutorialSpeed;
    waitTime = kTutorialWaitTime;
    activeProducts.clear();
    if (engine::Object* seat = seatTarget.Get()) {
        TakeSeatParts(*seat);
    }
    isUnderPuddingEffect = false;
    StartSequence(Act());
    StartSequence(TutorialJoin());
}

// Makes a hand-placed customer known to the factory one frame after activation. Without a factory
// the visit still runs, just unregistered.
engine::Sequence CustomerController::TutorialJoin()
{
    co_await engine::NextFrame{};
    CustomerFactory* factory = CustomerFactory::Instance(GetEngine());
    if (!factory) {
        co_return;
    }
    factory->AddActiveCustomer(*this);
    engine::Object* seat = seatTarget.Get();
    // Takes this customer's seat off the free list so that it is not offered to someone else, and
    // drops entries whose seat no longer exists.
    std::erase_if(factory->freeSeats,
                  [seat](const engine::WeakRef<engine::Object>& ref) { return !ref.Get() || ref.Get() == seat; });
}

// --- Visit ---

engine::Sequence CustomerController::Act()
{
    // Each phase runs to its end before the next starts. Waiting returns both when patience is
    // gone and when the order is complete; Leave tells the two apart by foodOrders.
    co_await TakeASeat();
    co_await Waiting();
    co_await Leave();
}

engine::Sequence CustomerController::TakeASeat()
{
    // Clears what the previous visit left behind. While isLeaving stays true, StopCustomer ignores
    // every call.
    isLeaving = false;
    departureCounted = false;
    isWaiting = false;
    co_await engine::NextFrame{};
    engine::Engine& engine = GetEngine();
    if (CustomerAnimationController* anim = animationController.Get()) {
        const engine::Object* exit = exitTarget.Get();
        // The skeleton is flipped when the exit lies at a negative x. Without an exit it is not
        // flipped.
        anim->SetSkeletonState(exit && exit->Position().x < 0.0f);
    }
    // A reused customer may still wear the unserved face from its last walk out.
    SetFaceSkin(kContentSkin);
    PlayAnim("move");
    co_await MoveToTarget(seatTarget);

    SetShown(tickIcon, false);
    SetShown(orderBoard, true);
    if (SeatController* seat = currentSeat.Get()) {
        seat->UpdateWaitBar(1.0f);
    }
    // Only a level with the heart objective shows the heart; the message carries its position on
    // screen for listeners. In other levels it is hidden, since the seat's last customer may have
    // left it on.
    if (ObjectiveTypeNow(engine) == GameController::kObjectiveHeart) {
        SetShown(heartIcon, true);
        if (engine::Object* heart = heartIcon.Get()) {
            Send(engine, Message(PanlarkMessageType::HeartGoal, {heart->Position()}));
        }
    } else {
        SetShown(heartIcon, false);
    }
    PlayAnim("idle");
    if (CustomerAnimationController* anim = animationController.Get()) {
        anim->PlayHiClip();
    }
    if (SeatController* seat = currentSeat.Get()) {
        seat->Play(SeatController::kAppear);
    }
    co_await engine::WaitSeconds(kSeatDownSeconds);
    // A tutorial customer may start with part of its patience: 30 s at a waitTimePercent of 0.5
    // gives 15 s, and as waitTime stays 30 the bar starts half full.
    remainTime = IsTut ? waitTime * waitTimePercent : waitTime;
    // From here on CheckFood accepts dishes. No wait lies between this and ShowOrder, so the icons
    // are requested in the same step.
    isWaiting = true;
    ShowOrder();
}

// Takes the weak reference by value, so the sequence owns its copy across frames. If the target
// disappears the walk simply ends and the visit goes on from where the customer stands.
engine::Sequence CustomerController::MoveToTarget(engine::WeakRef<engine::Object> target)
{
    while (true) {
        engine::Object* goal = target.Get();
        if (!goal) {
            co_return;
        }
        engine::Object& self = GetObject();
        self.SetPosition(MoveTowards(self.Position(), goal->Position(), speed * GetEngine().Time().DeltaTime()));
        co_await engine::NextFrame{};
        // The target may have been destroyed during the frame, so the earlier pointer cannot be
        // reused.
        goal = target.Get();
        if (!goal) {
            co_return;
        }
        // Only the horizontal gap decides arrival, although the movement covers all three axes. A
        // gap of -0.05 squares to 0.0025, which is below 0.01, so the walk ends; squaring makes
        // the side irrelevant.
        const float gap = GetObject().Position().x - goal->Position().x;
        if (!(gap * gap > kArrivedGapSquared)) {
            co_return;
        }
    }
}

engine::Sequence CustomerController::Waiting()
{
    engine::Engine& engine = GetEngine();
    bool canCustomerLeave = true;
    if (const LevelData* level = CurrentLevel(engine)) {
        // False only in the opening levels while the stage count is still zero. It is read once,
        // so it holds for the whole wait.
        canCustomerLeave = !(level->chapter == kPatientChapter && level->id >= 1 && level->id <= kPatientLevelsUpTo &&
                             CustomerFactory::StageCount(engine) == 0);
    }
    const bool heartsLevel = ObjectiveTypeNow(engine) == GameController::kObjectiveHeart;
    // Ends when patience runs out or the last dish is served. _ServeFood empties foodOrders from
    // its own sequence, so this loop notices at its next frame.
    while (remainTime > 0.0f && !foodOrders.empty()) {
        if (!isUnderPuddingEffect) {
            remainTime -= engine.Time().DeltaTime();
        }
        if (!canCustomerLeave) {
            // Keeps patience above zero, so that for these customers only a completed order ends
            // the loop; StopCustomer can still cut it short.
            remainTime = std::max(kStuckPatience, remainTime);
        }
        const float share = PatienceShare();
        if (SeatController* seat = currentSeat.Get()) {
            seat->UpdateWaitBar(share);
        }
        if (CustomerAnimationController* anim = animationController.Get()) {
            anim->UpdateWaitingAnimation(share);
        }
        if (engine::Object* heart = heartIcon.Get()) {
            // The heart follows patience both ways. With 15 s in full, 7 s left is a share of 0.47
            // and hides it; a dish then adds 3 s, and 10 s is 0.67, which shows it again in a
            // heart level.
            if (share < kHeartShare && heart->ActiveSelf()) {
                heart->SetActive(false);
            } else if (share >= kHeartShare && !heart->ActiveSelf() && heartsLevel) {
                heart->SetActive(true);
            }
        }
        co_await engine::NextFrame{};
    }

    // With more than half the patience left, the loop can only have ended on an empty order, so an
    // unserved customer never gets past this point.
    if (!(PatienceShare() > kHeartShare)) {
        co_return;
    }
    GameController* flow = GameController::Find(engine);
    // In a heart level the heart flies to the objective icon and is not counted here once the prop
    // is on its way. In other levels it is counted directly.
    if (heartsLevel) {
        engine::Object* heart = heartIcon.Get();
        const engine::Vec3 from = heart ? heart->Position() : GetObject().Position();
        SetShown(heartIcon, false);
        PropFactory* props = PropFactory::Instance(engine);
        if (props && props->SpawnHeart(1, from, ObjectiveTarget(flow))) {
            co_return;
        }
        // Without a prop the heart would be lost; count it at once.
        LOG_WARNING << "No heart prop could fly; the heart of " << GetObject().Name() << " counts at once";
    }
    if (flow) {
        flow->OnCustomerGiveHeart();
    }
}

engine::Sequence CustomerController::Leave()
{
    engine::Engine& engine = GetEngine();
    // Set before anything else, so that StopCustomer cannot start a second departure and CheckFood
    // refuses further dishes.
    isLeaving = true;
    isWaiting = false;
    if (CustomerFactory* factory = CustomerFactory::Instance(engine)) {
        // The seat is given back at the start of the departure, not at the exit.
        if (engine::Object* seat = seatTarget.Get()) {
            factory->ReleaseSeat(*seat, *this);
        }
    }
    // Decided once and kept in the field, because the face and the walk-out animation further down
    // depend on it after several waits.
    isCustomerHappy = foodOrders.empty();
    if (isCustomerHappy) {
        Send(engine, Message(PanlarkMessageType::OnOrderCompleted));
        co_await engine::WaitSeconds(kContentStepSeconds);
        SetShown(tickIcon, true);
        co_await engine::WaitSeconds(kContentStepSeconds);
    } else if (GameController* flow = GameController::Find(engine); flow && flow->isPlaying && !flow->isCheat) {
        if (flow->ConditionType() == GameController::kConditionNoUnserved) {
            Send(engine, Message(PanlarkMessageType::OnConditionViolate,
                                 {GameController::kConditionNoUnserved, GetObject().Position() + kWarningOffset}));
        }
        flow->OnCustomerUnserved();
    }
    // Icons of dishes never served are still on the board; served ones were taken off this list by
    // _ServeFood.
    for (const engine::WeakRef<Product>& ref : activeProducts) {
        if (Product* icon = ref.Get()) {
            icon->Dispose();
        }
    }
    activeProducts.clear();
    // Reached by content and unserved customers alike. departureCounted is set right after, so
    // others can tell a departure that has begun from one already counted.
    if (GameController* flow = GameController::Find(engine)) {
        flow->OnCustomerServed();
    }
    departureCounted = true;
    if (AchivementController* achievements = AchivementController::Instance(engine)) {
        achievements->OnCustomerServed();
    }
    if (SeatController* seat = currentSeat.Get()) {
        seat->Play(SeatController::kDisappear);
    }
    // Leaves the board visible for a second while the seat plays its disappear animation.
    co_await engine::WaitSeconds(kLeaveSeatSeconds);

    SetShown(orderBoard, false);
    if (!isCustomerHappy) {
        // Walking out without the order is no smiling matter.
        SetFaceSkin(kUnservedSkin);
    }
    PlayAnim(isCustomerHappy ? "happy_out" : "move");
    co_await MoveToTarget(exitTarget);

    // The flow hears of the visit twice: once when the customer gives up the seat and once here,
    // at the exit.
    if (GameController* flow = GameController::Find(engine)) {
        flow->OnCustomerLeave();
    }
    // Removes the effect object and the freeze, so neither is carried into the next visit.
    OnPuddingDeactive();
    if (CustomerFactory* factory = CustomerFactory::Instance(engine)) {
        factory->DisposeCustomer(*this);
    }
    // Last: deactivating ends this sequence.
    GetObject().SetActive(false);
}

void CustomerController::StopCustomer()
{
    if (isLeaving) {
        return;
    }
    remainTime = 0.0f;
    // Ends Act wherever it stands, along with any other sequence of this customer. Leave is
    // therefore started afresh below instead of being reached through Act.
    StopAllSequences();
    // An inactive customer gets no departure sequence.
    if (!IsActiveAndEnabled()) {
        return;
    }
    StartSequence(Leave());
}

float CustomerController::PatienceShare() const
{
    return waitTime > 0.0f ? remainTime / waitTime : 0.0f;
}

// --- Boosters ---

void CustomerController::OnPuddingActive()
{
    // A repeated pudding reuses the living effect and only refills patience. The effect is a child
    // of the customer, so it moves along with it.
    if (!puddingEffect.Get() && !puddingEffectTemplate.empty()) {
        engine::Object& self = GetObject();
        puddingEffect = GetEngine().Instantiate(puddingEffectTemplate, self.Position() + kPuddingOffset, &self);
    }
    isUnderPuddingEffect = true;
    remainTime = waitTime;
}

void CustomerController::OnPuddingDeactive()
{
    if (engine::Object* effect = puddingEffect.Get()) {
        effect->Destroy();
    }
    puddingEffect = {};
    isUnderPuddingEffect = false;
}

void CustomerController::OnIceCreamActive()
{
    PlayAnim("happy");
    // Refills without freezing: Waiting goes on draining from the full value unless a pudding is
    // active.
    remainTime = waitTime;
}

// --- Ordering and serving ---

engine::Object* CustomerController::GetProductPos(int index, int total) const
{
    // Stays -1 for each pair outside the table, such as a fourth dish, and becomes null at the
    // end. For two dishes 1 + 2 * index gives slots 1 and 3; for three, 2 * index gives 0, 2 and
    // 4.
    int slot = -1;
    if (total == 1 && index == 0) {
        slot = 2;
    } else if (total == 2 && index >= 0 && index < 2) {
        slot = 1 + 2 * index;
    } else if (total == 3 && index >= 0 && index < 3) {
        slot = 2 * index;
    }
    return slot < 0 ? nullptr : productsPos[static_cast<std::size_t>(slot)].Get();
}

// Creates the icons in order sequence. Without a slot, an icon appears at the customer's own
// position.
void CustomerController::ShowOrder()
{
    engine::Engine& engine = GetEngine();
    ProductFactory* products = ProductFactory::Instance(engine);
    if (!products) {
        LOG_WARNING << "No order-icon pool in the scene; customer " << GetObject().Name() << " shows no icons";
        return;
    }
    const int total = static_cast<int>(foodOrders.size());
    for (int i = 0; i < total; ++i) {
        engine::Object* slot = GetProductPos(i, total);
        const engine::Vec3 at = slot ? slot->Position() : GetObject().Position();
        Product* icon = products->SpawnProductById(foodOrders[static_cast<std::size_t>(i)], at, slot);
        if (!icon) {
            // A dish without an icon remains owed, so activeProducts can be shorter than
            // foodOrders. The two lists must not be matched by index.
            continue;
        }
        if (auto* animator = icon->GetObject().GetComponent<FoodAnimatorController>()) {
            animator->Play(FoodAnimatorController::kFoodAppear);
        }
        Send(engine, Message(PanlarkMessageType::OnFoodOrder, {icon->FoodId(), icon->GetObject().Position()}));
        activeProducts.emplace_back(icon);
    }
}

bool CustomerController::CheckFood(int foodId) const
{
    return isWaiting && std::find(foodOrders.begin(), foodOrders.end(), foodId) != foodOrders.end();
}

void CustomerController::ServeFood(const Food& food)
{
    // Id, position and price are taken out as plain values here, so the sequence never has to
    // touch the food again.
    ServeWithValue(food.FoodId(), food.GetObject().Position(),
                   DishValue(GetEngine(), food.IngredientIds(), isEvent, food.FoodId()));
}

void CustomerController::ServeFoodId(int foodId)
{
    ServeWithValue(foodId, GetObject().Position(), DishValue(GetEngine(), RecipeOf(GetEngine(), foodId), isEvent, foodId));
}

void CustomerController::ServeWithValue(int foodId, engine::Vec3 foodPosition, int coinValue)
{
    // An inactive customer cannot run the serving, so the dish is dropped without pay or count.
    if (!IsActiveAndEnabled()) {
        LOG_WARNING << "Customer " << GetObject().Name() << " is not in the restaurant; dish " << foodId << " dropped";
        return;
    }
    StartSequence(_ServeFood(foodId, foodPosition, coinValue));
}

// Runs in three steps: the hand-over with the flight, the reaction when the dish lands, then the
// payment. A dish that has no icon skips to the payment without any wait, so it brings no combo
// and no dish count.
engine::Sequence CustomerController::_ServeFood(int foodId, engine::Vec3 foodPosition, int coinValue)
{
    engine::Engine& engine = GetEngine();
    // Step A: the hand-over.
    Send(engine, Message(PanlarkMessageType::OnFoodServed));
    // Removes a single occurrence: with {5, 5, 7} owed, serving 5 leaves {5, 7}. It happens before
    // the flight, so CheckFood does not accept another dish for the same place in the order
    // meanwhile.
    if (const auto owed = std::find(foodOrders.begin(), foodOrders.end(), foodId); owed != foodOrders.end()) {
        foodOrders.erase(owed);
    }
    // Read before the flight and used after it, so dish and coins are treated under the same
    // objective even if the stage changes in between.
    const int objectiveType = ObjectiveTypeNow(engine);
    const auto served = std::find_if(activeProducts.begin(), activeProducts.end(), [foodId](const auto& ref) {
        const Product* icon = ref.Get();
        return icon && icon->FoodId() == foodId;
    });
    if (served != activeProducts.end()) {
        // Copied before the erase, which invalidates the iterator. The pointer taken next is not
        // null, because the search just matched a living icon and nothing has waited since.
        engine::WeakRef<Product> servedProduct = *served;
        activeProducts.erase(served);
        Product* servedIcon = servedProduct.Get();
        engine::Object* slot = servedIcon->GetObject().Parent();
        // Both positions are saved now because the icon is disposed when its tween ends, while the
        // dish prop still needs the slot position afterwards.
        const engine::Vec3 servedProductParentPos = slot ? slot->Position() : servedIcon->GetObject().Position();
        const engine::Vec3 servedAt = servedIcon->GetObject().Position();
        // A distance of 2 takes 0.2 s; a distance of 1 would take 0.1 s and is raised to 0.15; a
        // distance of 5 would take 0.5 s and is cut to 0.35.
        const float duration =
            std::clamp(Distance(foodPosition, servedAt) / kFlightDistanceDivisor, kMinFlight, kMaxFlight);

        engine::TweenManager& tweens = engine.Tweens();
        // Shrinks the waiting icon, slowly at first and fast at the end. The callbacks hold a weak
        // reference and test it at each call, since the icon may be gone before the tween is.
        tweens
            .Vector3(*servedIcon, servedIcon->GetObject().LocalScale(), {kIconShrink, kIconShrink, kIconShrink},
                     duration,
                     [servedProduct](engine::Vec3 scale) {
                         if (Product* icon = servedProduct.Get()) {
                             icon->GetObject().SetLocalScale(scale);
                         }
                     })
            .SetEase(engine::Ease::InQuint)
            .SetKey(TweenKey("ServedProduct", foodId, engine, duration))
            .OnComplete([servedProduct] {
                if (Product* icon = servedProduct.Get()) {
                    icon->Dispose();
                }
            });
        if (ProductFactory* products = ProductFactory::Instance(engine)) {
            // A second icon plays the flying dish: it starts just above the food and ends where
            // the waiting icon sits.
            if (Product* collected = products->SpawnProductById(foodId, foodPosition + kCollectedOffset, slot)) {
                engine::WeakRef<Product> collectedProduct(collected);
                tweens
                    .Vector3(*collected, collected->GetObject().Position(), servedAt, duration,
                             [collectedProduct](engine::Vec3 position) {
                                 if (Product* icon = collectedProduct.Get()) {
                                     icon->GetObject().SetPosition(position);
                                 }
                             })
                    .SetEase(engine::Ease::InQuad)
                    .SetKey(TweenKey("CollectedProduct", foodId, engine, duration))
                    .OnComplete([collectedProduct] {
                        if (Product* icon = collectedProduct.Get()) {
                            icon->Dispose();
                        }
                    });
                // Runs beside the position tween for the same duration. That one disposes the icon
                // when it completes, so this one has no completion step and leaves an icon alone
                // once it is inactive.
                tweens
                    .Vector3(*collected, engine::Vec3::One(), {kIconShrink, kIconShrink, kIconShrink}, duration,
                             [collectedProduct](engine::Vec3 scale) {
                                 if (Product* icon = collectedProduct.Get(); icon && icon->GetObject().ActiveSelf()) {
                                     icon->GetObject().SetLocalScale(scale);
                                 }
                             })
                    .SetEase(engine::Ease::InQuint)
                    .SetKey(TweenKey("CollectedProductScale", foodId, engine, duration));
            }
        }
        if (AchivementController* achievements = AchivementController::Instance(engine)) {
            achievements->OnServeFood(foodId);
        }
        // Matches the tween duration, so the reaction starts as the dish lands. The raw icon
        // pointers from above must not be used beyond this point.
        co_await engine::WaitSeconds(duration);

        // Step B: the customer is pleased, the combo steps, the dish counts.
        PlayAnim("happy");
        if (ComboBarController* combo = ComboBarController::Find(engine)) {
            engine::Object* first = productsPos[0].Get();
            // The effect gets the number this dish brings the combo to: with a combo of 3 it shows
            // 4.
            combo->SpawnComboEffect((first ? first->Position() : GetObject().Position()) + kComboOffset,
                                    combo->Combo() + 1);
        }
        GameController* flow = GameController::Find(engine);
        // Only a dish objective sends a prop. In the other cases props stays null and the dish is
        // counted with the flow directly.
        PropFactory* props = objectiveType == GameController::kObjectiveDish ? PropFactory::Instance(engine) : nullptr;
        if (!props || !props->SpawnDish(foodId, servedProductParentPos, ObjectiveTarget(flow))) {
            if (flow) {
                flow->OnFoodServed(foodId);
            }
        }
    }

    // Step C: coins, patience back while dishes are owed, the icons close up.
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    const bool doubleCoin = catalogue && catalogue->CheckItemActive(kDoubleCoinItem);
    const int coins = doubleCoin ? coinValue * 2 : coinValue;
    if (!foodOrders.empty()) {
        // A fifth of the full patience comes back, never beyond full: of 15 s, 13 s left plus 3 s
        // is held at 15. After the last dish nothing is added, so the share that decides on the
        // heart stays as it was.
        remainTime = std::min(remainTime + kServePatienceBonus * waitTime, waitTime);
    }
    const int remaining = static_cast<int>(activeProducts.size());
    // The remaining icons move to the layout for their new number. Going from three to two, they
    // change from slots 0, 2 and 4 to slots 1 and 3.
    for (int i = 0; i < remaining; ++i) {
        if (Product* icon = activeProducts[static_cast<std::size_t>(i)].Get()) {
            icon->SetParent(GetProductPos(i, remaining));
        }
    }
    GameController* flow = GameController::Find(engine);
    // Coins head for the objective icon only when gold is the objective; otherwise the prop gets
    // no target.
    engine::Object* coinTarget = objectiveType == GameController::kObjectiveGold ? ObjectiveTarget(flow) : nullptr;
    PropFactory* props = PropFactory::Instance(engine);
    // Coins already include the doubling, both for the prop and for the direct count.
    if (!props || !props->SpawnCoin(coins, GetObject().Position() + kCoinOffset, coinTarget, doubleCoin)) {
        LOG_WARNING << "No coin prop could fly; " << coins << " gold counts at once";
        if (flow) {
            flow->IncreaseGold(coins, false);
        }
    }
}

// --- Helpers ---

void CustomerController::SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    // The reference may be empty or its object destroyed; then nothing happens, so callers need no
    // test of their own.
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void CustomerController::SetFaceSkin(std::string_view skin)
{
    CustomerAnimationController* controller = animationController.Get();
    // Without a controller or skeleton the face is left as it is. The comparison further down
    // avoids setting a skin that is already on.
    engine::SkeletonAnimation* skeleton = controller ? controller->skeletonAnimation.Get() : nullptr;
    // A look without that skin has one face for every visit.
    if (skeleton && skeleton->skeletonData.HasSkin(skin) && skeleton->Skin() != skin) {
        skeleton->SetSkin(skin);
    }
}

void CustomerController::PlayAnim(const char* anim)
{
    if (CustomerAnimationController* controller = animationController.Get()) {
        controller->PlayAnimation(anim, true);
    }
}

}  // namespace game
