#include "game/play/CustomerFactory.h"

#include <algorithm>

#include "game/kitchen/Food.h"
#include "game/play/CustomerController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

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

void CustomerFactory::SortByPatience()
{
    std::erase_if(activeCustomers, [](const engine::WeakRef<CustomerController>& ref) { return !ref.Get(); });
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

void CustomerFactory::AddActiveCustomer(CustomerController& customer)
{
    activeCustomers.emplace_back(&customer);
}

void CustomerFactory::DisposeCustomer(CustomerController& customer)
{
    const auto it = std::find_if(activeCustomers.begin(), activeCustomers.end(),
                                 [&](const engine::WeakRef<CustomerController>& ref) { return ref.Get() == &customer; });
    if (it != activeCustomers.end()) {
        activeCustomers.erase(it);
    }
}

}  // namespace game
