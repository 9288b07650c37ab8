/*
 * Runs the stream of customers in a level scene and routes dishes to them. SpawnLoop, a coroutine,
 * gets one order per customer from OrderFactory, draws a free seat, times the walk and calls
 * SpawnCustomer, which reuses a pooled customer or makes one from a template. The lists hold weak
 * references, so dead entries are dropped before code dereferences without a check. A seat drawn
 * but not yet filled sits in m_heldSeat, which StopSpawn and SpawnAdditionWave give back.
 * ReleaseSeat and DisposeCustomer refill the seat list and the pool.
 */
#include "game/play/CustomerFactory.h"

#include <algorithm>
#include <cmath>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/ProductFactory.h"
#include "game/play/CustomerController.h"
#include "game/play/OrderFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

namespace {

// 51 in 100 customers come in by the second door.
constexpr int kSecondDoorBelow = 51;
// Experienced players get the second set of waves once they have won a stage at or beyond this level.
constexpr int kVariantLevelFirstChapter = 5;
constexpr int kVariantLevelLaterChapters = 12;
// Pause before a full restaurant is looked at again for a free seat.
constexpr double kSeatPollSeconds = 1.0;

// Removes references whose object is gone. Callers rely on this to dereference the remaining
// entries without a null check, which holds only until the next suspension or call that may
// destroy something.
template <typename T>
void DropGone(std::vector<engine::WeakRef<T>>& list)
{
    std::erase_if(list, [](const engine::WeakRef<T>& ref) { return !ref.Get(); });
}

}  // namespace

CustomerFactory* CustomerFactory::Instance(engine::Engine& engine)
{
    return engine.Instance<CustomerFactory>();
}

void CustomerFactory::Awake()
{
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A customer spawner is already in charge; " << GetObject().Path() << " removes itself";
        GetObject().Destroy();
    }
}

// Works on a copy of the scene's seats, so `seats` stays the full list while `freeSeats` shrinks
// and grows. An id listed twice in the templates is also drawn twice as often.
void CustomerFactory::Start()
{
    freeSeats = seats;
    DropGone(freeSeats);
    customersPool.clear();
    customerIds.clear();
    for (const CustomerTemplateEntry& entry : customerTemplates) {
        customerIds.push_back(entry.customerId);
    }
}

int CustomerFactory::StageCount(engine::Engine& engine)
{
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        return 0;
    }
    const LevelData& level = *catalogue->currentLevel;
    StoreQueries* store = nullptr;
    if (level.chapter >= EventDataController::kFirstEventChapter) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    return store ? store->GetLevelState(level.chapter, level.id) : 0;
}

void CustomerFactory::SpawnWave()
{
    if (!IsActiveAndEnabled()) {
        LOG_WARNING << "The customer spawner is not active; no wave starts";
        return;
    }
    m_loop = StartSequence(SpawnLoop(false, 0));
}

void CustomerFactory::SpawnAdditionWave(int numberOfCustomer)
{
    // A stopped sequence does not resume, so it cannot return the seat it drew; that has to happen
    // here, before the new run starts drawing seats.
    StopAllSequences();
    GiveBackHeldSeat();
    if (!IsActiveAndEnabled()) {
        LOG_WARNING << "The customer spawner is not active; no added customers come";
        return;
    }
    // A negative number becomes 0, and a run limited to 0 ends at its first check.
    m_loop = StartSequence(SpawnLoop(true, std::max(0, numberOfCustomer)));
}

// Clearing `isWorking` does not cut a suspended run short; the run sees it at its next turn.
// Emptying the held seat keeps a run that wakes from its pre-walk wait from bringing in one more
// customer.
void CustomerFactory::StopSpawn()
{
    isWorking = false;
    GiveBackHeldSeat();
    // From the last to the first: a leaving customer may take itself off the list.
    const std::vector<engine::WeakRef<CustomerController>> present = activeCustomers;
    for (auto it = present.rbegin(); it != present.rend(); ++it) {
        if (CustomerController* customer = it->Get()) {
            customer->StopCustomer();
        }
    }
    activeCustomers.clear();
}

// A customer still walking out does not block idleness once `departureCounted` is set.
bool CustomerFactory::IsIdle() const
{
    if (isWorking) {
        return false;
    }
    for (const engine::WeakRef<CustomerController>& ref : activeCustomers) {
        if (const CustomerController* customer = ref.Get(); customer && !customer->departureCounted) {
            return false;
        }
    }
    return true;
}

// Does nothing when no seat is held, and merely forgets a held seat that has been destroyed.
void CustomerFactory::GiveBackHeldSeat()
{
    if (engine::Object* seat = m_heldSeat.Get()) {
        freeSeats.emplace_back(seat);
    }
    m_heldSeat = {};
}

// The caller must have checked that a current level exists. A level with a full set of variants
// keeps the experienced players' waves kStages entries after the normal ones. In chapter 1 a
// highest level of 5 selects them; in chapter 2, 11 still gives the normal wave and 12 the other.
// Without a store the highest level counts as 1, below both thresholds.
std::string CustomerFactory::ChooseWave(int stageIndex)
{
    const LevelData& level = *LevelDataController::Instance(GetEngine())->currentLevel;
    if (static_cast<int>(level.waves.size()) < LevelData::kWaveVariants) {
        return level.GetWave(stageIndex);
    }
    DataController* store = DataController::Instance(GetEngine());
    const int highest = store ? store->GetHighestLevel(level.chapter) : 1;
    const int threshold = level.chapter <= 1 ? kVariantLevelFirstChapter : kVariantLevelLaterChapters;
    return level.GetWave(highest >= threshold ? stageIndex + LevelData::kStages : stageIndex);
}

engine::Sequence CustomerFactory::SpawnLoop(bool isLimitCustomer, int limitCustomers)
{
    isWorking = true;
    engine::Engine& engine = GetEngine();
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current level for the customer wave; nobody comes";
        isWorking = false;
        co_return;
    }
    // Copied rather than referenced, because the run is suspended many times and the catalogue's
    // current level may change meanwhile.
    const LevelData level = *catalogue->currentLevel;
    const int stageCount = StageCount(engine);
    const int stage = LevelData::StageIndex(stageCount);

    std::vector<std::vector<int>> orders;
    {
        ProductFactory* products = ProductFactory::Instance(engine);
        if (!products) {
            LOG_WARNING << "No order-icon pool in the scene; every dish type reads as not orderable";
        }
        // The lookup goes through a weak reference and answers with an empty list when the pool is
        // gone, which makes the dish type not orderable.
        engine::WeakRef<ProductFactory> pool(products);
        OrderFactory factory(
            ChooseWave(stage), level.GetFoodSpawnPercent(stageCount),
            [pool](int type) {
                ProductFactory* live = pool.Get();
                return live ? live->GetProductByType(type) : std::vector<int>{};
            },
            engine.Rand());
        orders = std::move(factory.orders);
    }

    const int waveSize = static_cast<int>(orders.size());
    // The added customers come from the start of the wave and never outnumber it.
    const int count = isLimitCustomer ? std::min(limitCustomers, waveSize) : waveSize;
    const float interval = static_cast<float>(level.GetCustomerAppearInterval(stageCount));
    const float speed = level.GetCustomerSpeed(stageCount);
    int next = 0;
    // Each turn handles the customer at `next`. Only an empty order or a finished attempt advances
    // it, so waiting for a seat retries the same customer.
    while (true) {
        if (next >= count || !isWorking) {
            isWorking = false;
            co_return;
        }
        if (orders[static_cast<std::size_t>(next)].empty()) {
            ++next;  // a customer the configuration cannot serve stays away
            continue;
        }
        // Repeated every turn because seats and doors can disappear while the run is suspended.
        DropGone(freeSeats);
        DropGone(spawnPos);
        if (spawnPos.empty()) {
            LOG_WARNING << "The customer spawner has no door; the wave ends";
            isWorking = false;
            co_return;
        }
        if (freeSeats.empty()) {
            co_await engine::WaitSeconds(kSeatPollSeconds);
            continue;
        }
        // The upper end of Range is exclusive, as the result is used directly as an index.
        const std::size_t seatIndex =
            static_cast<std::size_t>(engine.Rand().Range(0, static_cast<int>(freeSeats.size())));
        engine::WeakRef<engine::Object> seat = freeSeats[seatIndex];
        freeSeats.erase(freeSeats.begin() + static_cast<std::ptrdiff_t>(seatIndex));
        // Off the free list and not yet occupied, the seat would be lost if the run were stopped
        // now; this record lets the stop give it back.
        m_heldSeat = seat;

        const bool secondDoor = engine.Rand().Range(0, 100) < kSecondDoorBelow;
        const std::size_t last = spawnPos.size() - 1;
        // With a single door `last` is 0, so entry and exit are both that door.
        engine::WeakRef<engine::Object> entry = spawnPos[secondDoor ? std::min<std::size_t>(1, last) : 0];
        engine::WeakRef<engine::Object> exit = spawnPos[secondDoor ? 0 : std::min<std::size_t>(1, last)];

        const float walk = CalculateCustomerMoveTime(*entry.Get(), *seat.Get(), speed);
        // The wait is placed so that the customer reaches the seat as the interval ends. With an
        // interval of 5 s and a walk of 3 s, the run waits 2 s, lets the customer in, then waits 2
        // s and 1 s: 5 s in all. With a walk of 7 s it lets the customer in at once and waits 4 s
        // and 1 s.
        if (walk < interval) {
            co_await engine::WaitSeconds(interval - walk);
        }
        // Looked up again because the wait above may have outlived them. An unchanged `m_heldSeat`
        // shows that nobody gave the seat back in the meantime.
        engine::Object* entryDoor = entry.Get();
        engine::Object* exitDoor = exit.Get();
        engine::Object* seatObject = seat.Get();
        if (m_heldSeat.Get() == seatObject && seatObject && entryDoor && exitDoor) {
            m_heldSeat = {};
            SpawnCustomer(*entryDoor, *exitDoor, *seatObject, orders[static_cast<std::size_t>(next)]);
        }
        ++next;
        co_await engine::WaitSeconds(walk < interval ? walk - 1.0f : interval - 1.0f);
        co_await engine::WaitSeconds(1.0);
    }
}

// An offset of (3, 4, 0) at speed 2 is a distance of 5 and takes 2.5 s. The early return also
// keeps the division away from zero.
float CustomerFactory::CalculateCustomerMoveTime(const engine::Object& spawnPos, const engine::Object& targetPos,
                                                 float speed)
{
    if (speed <= 0.0f) {
        return 0.0f;
    }
    const engine::Vec3 from = spawnPos.Position();
    const engine::Vec3 to = targetPos.Position();
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) / speed;
}

// Picks a look first and a customer second: looks not present in the restaurant are preferred, and
// a repeat is drawn only when every look is present. When no customer can be made the seat goes
// back to the free list.
void CustomerFactory::SpawnCustomer(engine::Object& spawnPos, engine::Object& exitPos, engine::Object& seat,
                                    const std::vector<int>& productIds)
{
    if (!isWorking) {
        return;
    }
    if (customerIds.empty()) {
        LOG_WARNING << "The customer spawner has no customer looks; seat " << seat.Name() << " stays free";
        freeSeats.emplace_back(&seat);
        return;
    }
    // The presence test below dereferences each entry unchecked.
    DropGone(activeCustomers);
    std::vector<int> candidates;
    for (int id : customerIds) {
        const bool present = std::any_of(activeCustomers.begin(), activeCustomers.end(),
                                         [id](const auto& ref) { return ref.Get()->customerId == id; });
        if (!present) {
            candidates.push_back(id);
        }
    }
    engine::Random& random = GetEngine().Rand();
    const int lookId = candidates.empty()
                           ? customerIds[static_cast<std::size_t>(random.Range(0, static_cast<int>(customerIds.size())))]
                           : candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];

    DropGone(customersPool);
    for (auto it = customersPool.begin(); it != customersPool.end(); ++it) {
        CustomerController* pooled = it->Get();
        if (pooled->customerId != lookId) {
            continue;
        }
        // Erasing invalidates `it`, so the loop must not go on after this; the return below ends
        // it.
        customersPool.erase(it);
        activeCustomers.emplace_back(pooled);
        pooled->Init(spawnPos, exitPos, seat, productIds, isPuddingActive, isEvent);
        return;
    }

    const CustomerTemplateEntry* look = nullptr;
    // The scan runs to the end, so the last entry wins when an id is repeated.
    for (const CustomerTemplateEntry& entry : customerTemplates) {
        if (entry.customerId == lookId) {
            look = &entry;
        }
    }
    CustomerController* made =
        look ? CustomerController::Spawn(GetEngine(), look->templateName, spawnPos, exitPos, seat, productIds,
                                         isPuddingActive, isEvent)
             : nullptr;
    if (!made) {
        LOG_WARNING << "Customer look " << lookId << " could not be made; seat " << seat.Name() << " stays free";
        freeSeats.emplace_back(&seat);
        return;
    }
    activeCustomers.emplace_back(made);
}

// There is no check for duplicates: a seat must be released once per stay, or two customers could
// draw it.
void CustomerFactory::ReleaseSeat(engine::Object& seat, CustomerController& /*customer*/)
{
    freeSeats.emplace_back(&seat);
}

void CustomerFactory::SortByPatience()
{
    // The comparisons below dereference both neighbours unchecked. With patience 8, 3, 5 the first
    // pass already gives 3, 5, 8.
    DropGone(activeCustomers);
    // Bubble sort swapping only on strictly more patience: equal patience keeps its order, and the
    // list stays sorted for the next lookup.
    for (std::size_t pass = 0; pass + 1 < activeCustomers.size(); ++pass) {
        for (std::size_t i = 0; i + 1 < activeCustomers.size() - pass; ++i) {
            if (activeCustomers[i].Get()->remainTime > activeCustomers[i + 1].Get()->remainTime) {
                std::swap(activeCustomers[i], activeCustomers[i + 1]);
            }
        }
    }
}

bool CustomerFactory::CheckFood(int foodId)
{
    for (const engine::WeakRef<CustomerController>& ref : activeCustomers) {
        if (const CustomerController* customer = ref.Get(); customer && customer->CheckFood(foodId)) {
            return true;
        }
    }
    return false;
}

// After the sort the first match is the least patient one. Returning right after serving keeps the
// loop off a list that a leaving customer may have changed.
bool CustomerFactory::ServeFood(const Food& food)
{
    SortByPatience();
    for (const engine::WeakRef<CustomerController>& ref : activeCustomers) {
        if (CustomerController* customer = ref.Get(); customer && customer->CheckFood(food.FoodId())) {
            customer->ServeFood(food);
            return true;
        }
    }
    return false;
}

bool CustomerFactory::ServeFoodId(int foodId)
{
    SortByPatience();
    for (const engine::WeakRef<CustomerController>& ref : activeCustomers) {
        if (CustomerController* customer = ref.Get(); customer && customer->CheckFood(foodId)) {
            customer->ServeFoodId(foodId);
            return true;
        }
    }
    return false;
}

CustomerController* CustomerFactory::GetCustomerHasShortestWaitime()
{
    SortByPatience();
    for (const engine::WeakRef<CustomerController>& ref : activeCustomers) {
        if (CustomerController* customer = ref.Get(); customer && customer->isWaiting) {
            return customer;
        }
    }
    return nullptr;
}

// The flag is set first because SpawnCustomer passes it on to newcomers. The loop runs over a
// copy, so a customer's reaction may alter the active list.
void CustomerFactory::OnPuddingActive()
{
    isPuddingActive = true;
    const std::vector<engine::WeakRef<CustomerController>> present = activeCustomers;
    for (const engine::WeakRef<CustomerController>& ref : present) {
        if (CustomerController* customer = ref.Get()) {
            customer->OnPuddingActive();
        }
    }
}

void CustomerFactory::OnPuddingDeactive()
{
    isPuddingActive = false;
    const std::vector<engine::WeakRef<CustomerController>> present = activeCustomers;
    for (const engine::WeakRef<CustomerController>& ref : present) {
        if (CustomerController* customer = ref.Get()) {
            customer->OnPuddingDeactive();
        }
    }
}

void CustomerFactory::AddActiveCustomer(CustomerController& customer)
{
    activeCustomers.emplace_back(&customer);
}

// The pool entry is added even when the customer is no longer active, as happens after StopSpawn
// has cleared the list. Duplicates are not checked, so a customer must be disposed of once per
// visit.
void CustomerFactory::DisposeCustomer(CustomerController& customer)
{
    customersPool.emplace_back(&customer);
    const auto it = std::find_if(activeCustomers.begin(), activeCustomers.end(),
                                 [&](const engine::WeakRef<CustomerController>& ref) { return ref.Get() == &customer; });
    if (it != activeCustomers.end()) {
        activeCustomers.erase(it);
    }
}

}  // namespace game
