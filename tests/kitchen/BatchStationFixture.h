/*
 * Builds the kitchen that station tests run in: message bus, loaded store, level 1-1, clock and
 * food templates, food pool and customer spawner. Tests then add plates, station bodies and
 * waiting customers through the helpers and set the machine's level in the store. The engine's
 * objects own the components, and the fixture keeps just pointers and weak references to them.
 */
#pragma once

#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/MessageManager.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/ServePlateController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/scenes/kitchen/FoodTemplates.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace tests {

// Level 1-1 of the test restaurant with a food pool, a customer spawner and the clock template.
// Machine 5 shows 1, 2 or 3 units at levels 1 to 3; its work time comes from the store.
class BatchStationFixture : public StoreFixture {
protected:
    static constexpr int kMachineId = 5;
    static constexpr int kSoupId = 7001;
    static constexpr int kDrinkId = 7002;

    BatchStationFixture()
    {
        // The order counts: the store is loaded and its chapter set before the level is loaded,
        // and the templates are registered before the pool refers to them by name.
        engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        game::DataController& store = StartStore();
        store.LoadData();
        store.currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, 1);
        engine.CreateObject("CanvasWorld");
        game::RegisterMachineClockTemplate(engine.Templates());
        game::RegisterFoodTemplate(engine.Templates(), "Soup", {"\xF0\x9F\x8D\xB2"});
        game::RegisterFoodTemplate(engine.Templates(), "Drink", {"\xE2\x98\x95", game::FoodKind::Coffee});
        auto* pool = engine.CreateObject("FoodFactory")->AddComponent<game::FoodFactory>();
        // An entry joins a food id and its ingredient ids to the template it is shown with. Soup
        // and drink each consist of themselves alone.
        pool->foodTemplates = {{game::FoodBase{kSoupId, {kSoupId}}, "Soup"},
                               {game::FoodBase{kDrinkId, {kDrinkId}}, "Drink"}};
        customers = engine.CreateObject("CustomerFactory")->AddComponent<game::CustomerFactory>();
    }

    void SetMachineLevel(int level)
    {
        game::DataController::Instance(engine)->SetMachineStage(kMachineId, level, 0, false);
    }

    // Asks the store on every call, so the result follows an earlier SetMachineLevel.
    float WorkTime() { return game::DataController::Instance(engine)->GetMachineWorkTime(kMachineId, false); }

    game::ServePlateController* MakePlate(const std::string& name)
    {
        auto* plate = engine.CreateObject(name)->AddComponent<game::ServePlateController>();
        // Plates are kept as weak references, so a test may destroy one without leaving a dangling
        // pointer in the list.
        plates.emplace_back(plate);
        return plate;
    }

    // A station body the stations play their animations on.
    engine::Object* MakeStationObject(const std::string& name)
    {
        engine::Object* object = engine.CreateObject(name);
        auto* skeleton = object->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData.animations = {{"idle", 1.0f}, {"lv1", 1.0f}, {"lv2", 1.0f}, {"lv4", 1.0f}};
        object->AddComponent<game::MachineAnimationController>()->skeletonAnimation = skeleton;
        return object;
    }

    game::CustomerController* MakeWaitingCustomer(const std::string& name, std::vector<int> orders,
                                                  float patience = 10.0f)
    {
        auto* customer = engine.CreateObject(name)->AddComponent<game::CustomerController>();
        customer->foodOrders = std::move(orders);
        customer->remainTime = patience;
        // Orders, patience and the waiting flag are set before the customer is handed to the
        // spawner, which thus gets one that can be served at once.
        customer->isWaiting = true;
        customers->AddActiveCustomer(*customer);
        return customer;
    }

    int PlatesWithFood() const
    {
        int count = 0;
        for (const auto& plate : plates) {
            // A destroyed plate reads as null and counts as empty.
            count += plate.Get() && plate.Get()->HasFood() ? 1 : 0;
        }
        return count;
    }

    game::LevelDataController* catalogue = nullptr;
    game::CustomerFactory* customers = nullptr;
    std::vector<engine::WeakRef<game::ServePlateController>> plates;
};

}  // namespace tests
