#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class CustomerController;
class Food;
class OrderFactory;

// A customer look the spawner can bring in: the template's name and the look id its customer carries.
struct CustomerTemplateEntry {
    int customerId = 100;
    std::string templateName;
};

// The customer spawner of a level scene, one per scene (the first to start claims the instance; a
// later one removes itself). A wave run turns the level's wave text into one order per customer and
// lets them in one interval apart into random free seats, by one door or the other; customers who
// have walked out wait in a pool for reuse. It routes served dishes to the least patient customer
// who ordered them and sends everybody away when the level ends.
class CustomerFactory : public engine::Component {
public:
    // The spawner in charge; one of an unloaded scene no longer counts.
    static CustomerFactory* Instance(engine::Engine& engine);

    // --- Scene fields ---
    // Every seat; each carries a SeatController.
    std::vector<engine::WeakRef<engine::Object>> seats;
    // The two doors: a customer enters by one and leaves by the other.
    std::vector<engine::WeakRef<engine::Object>> spawnPos;
    std::vector<CustomerTemplateEntry> customerTemplates;
    bool isEvent = false;

    // --- State ---
    // Seats not taken, in the order they became free.
    std::vector<engine::WeakRef<engine::Object>> freeSeats;
    std::vector<engine::WeakRef<CustomerController>> customersPool;
    // Customers in the restaurant; reordered by patience (ascending) by the serving lookups.
    std::vector<engine::WeakRef<CustomerController>> activeCustomers;
    std::vector<int> customerIds;
    // A wave run is under way.
    bool isWorking = false;
    bool isPuddingActive = false;

    // --- Level flow ---
    // Starts a run over all customers of the wave (the flow calls it while the spawner is idle).
    void SpawnWave();
    // Stops the running run (its held seat goes back) and starts one limited to the first
    // `numberOfCustomer` orders, never more than the wave has.
    void SpawnAdditionWave(int numberOfCustomer);
    // No more customers; everybody present leaves.
    void StopSpawn();
    // No run under way and the level flow has counted the departure of every customer present:
    // nobody more will come and the flow's customer count is final.
    bool IsIdle() const;

    // --- Kitchen ---
    // Whether some customer present waits for this dish (list order; no reordering).
    bool CheckFood(int foodId);
    // Hands the food to the least patient waiting customer who wants it; nothing when nobody does.
    // True when a customer took it.
    bool ServeFood(const Food& food);
    // The same routing by dish id.
    bool ServeFoodId(int foodId);

    // --- Boosters ---
    // The waiting customer with the least patience left, or null.
    CustomerController* GetCustomerHasShortestWaitime();
    // Freeze and release every customer present; newcomers start frozen while it is set.
    void OnPuddingActive();
    void OnPuddingDeactive();

    // --- Customers ---
    void ReleaseSeat(engine::Object& seat, CustomerController& customer);
    // Back to the pool, off the active list (nothing when it is no longer there).
    void DisposeCustomer(CustomerController& customer);
    void AddActiveCustomer(CustomerController& customer);
    // Straight-line distance / speed; 0 for a speed of 0 or less.
    static float CalculateCustomerMoveTime(const engine::Object& spawnPos, const engine::Object& targetPos, float speed);
    // The stored stage count of the current level (event store for event chapters); 0 without one.
    static int StageCount(engine::Engine& engine);
    // Brings one customer in (nothing once the run was stopped).
    void SpawnCustomer(engine::Object& spawnPos, engine::Object& exitPos, engine::Object& seat,
                       const std::vector<int>& productIds);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Sequence SpawnLoop(bool isLimitCustomer, int limitCustomers);
    // The wave text of the current stage (the experienced players' variant when earned).
    std::string ChooseWave(int stageIndex);
    // Stable in-place sort by remainTime, ascending (equal patience keeps list order); drops
    // customers that are gone.
    void SortByPatience();
    void GiveBackHeldSeat();

    engine::SequenceId m_loop = 0;
    // The seat a run has taken for a customer it has not brought in yet.
    engine::WeakRef<engine::Object> m_heldSeat;
};

}  // namespace game
