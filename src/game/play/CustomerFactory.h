#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

class CustomerController;
class Food;

// The customer spawner of a level scene, one per scene (the first to start claims the instance; a
// later one removes itself). For now it routes served dishes: the dish goes to the waiting
// customer with the least patience left who ordered it. Waves, seats and the pool come on top.
class CustomerFactory : public engine::Component {
public:
    // The spawner in charge; one of an unloaded scene no longer counts.
    static CustomerFactory* Instance(engine::Engine& engine);

    // Customers in the restaurant; reordered by patience (ascending) by the serving lookups.
    std::vector<engine::WeakRef<CustomerController>> activeCustomers;
    bool isEvent = false;

    // Whether some customer present waits for this dish (list order; no reordering).
    bool CheckFood(int foodId);
    // Hands the food to the least patient waiting customer who wants it; nothing when nobody does.
    // True when a customer took it.
    bool ServeFood(const Food& food);
    // The same routing by dish id.
    bool ServeFoodId(int foodId);
    // The waiting customer with the least patience left, or null.
    CustomerController* GetCustomerHasShortestWaitime();

    void AddActiveCustomer(CustomerController& customer);
    void DisposeCustomer(CustomerController& customer);

protected:
    void Awake() override;

private:
    // Stable in-place sort by remainTime, ascending (equal patience keeps list order); drops
    // customers that are gone.
    void SortByPatience();
};

}  // namespace game
