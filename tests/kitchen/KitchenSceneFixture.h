/*
 * Builds a running kitchen for tests and gives them the means to look into it and drive it. The
 * constructor copies the shipped JSON into the test's resources, fills the engine with services,
 * sound, bus and stores, loads level 1-1 and registers the scenes, but opens none of them.
 * LoadKitchen opens one and creates the customer factory, so it has to run before WaitingCustomer,
 * which hands its customers to that factory. Tests then reach units by object name through Unit
 * and Shown, and compare two Snapshot strings to see whether a tap changed anything.
 */
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/MessageManager.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/ServePlateController.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Object.h"
#include "platform/services/RecordingAudioDevice.h"

namespace tests {

// A kitchen scene over the shipped restaurant 1 configuration, layouts and sprite table, with both
// progress stores, the bus, the sound manager over a recording device and the level catalogue at
// level 1-1. Set machine levels before LoadKitchen; a customer spawner comes with the scene.
class KitchenSceneFixture : public StoreFixture {
protected:
    KitchenSceneFixture()
    {
        for (const char* shipped : {"RestaurantsData/res_config_1", "layouts/restaurant_1",
                                    "layouts/kitchen_fixture", "kitchen/sprites"}) {
            WriteResource(shipped, Shipped(shipped));
        }
        // The raw pointer is taken before the move, because the engine's services own the device
        // from then on; the fixture only reads from it.
        auto recording = std::make_unique<services::RecordingAudioDevice>();
        audio = recording.get();
        engine.Services().Add<services::AudioDevice>(std::move(recording));
        engine.CreateObject("Audio")->AddComponent<game::AudioController>();
        engine.CreateObject("Bus")->AddComponent<game::MessageManager>();
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        store->currentChapter = 1;
        StartEventStore();
        game::LevelDataController::Instance(engine)->LoadLevel(1, 1);
        game::RegisterScenes(engine);
    }

    // A file that cannot be opened gives an empty string, not a failure at this point.
    static std::string Shipped(const std::string& relative)
    {
        std::ifstream in(services::Files::DefaultResourcesRoot() / (relative + ".json"), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The assertion leaves only this method: after a failed load the calling test runs on, with
    // customers still as it was before.
    void LoadKitchen(std::string_view scene)
    {
        ASSERT_NE(engine.Scenes().LoadScene(std::string(scene)), nullptr);
        customers = engine.CreateObject("CustomerFactory")->AddComponent<game::CustomerFactory>();
        StepFrames(2);
    }

    // Inactive objects are found too. A missing object or component is reported and returned as
    // null, so callers assert on the pointer before they use it.
    template <typename T>
    T* Unit(std::string_view name)
    {
        engine::Object* object = engine.FindObjectIncludingInactive(name);
        EXPECT_NE(object, nullptr) << name;
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << name;
        return component;
    }

    // An active unit under a hidden parent counts as not shown, and so does a name that does not
    // exist.
    bool Shown(std::string_view name) const
    {
        const engine::Object* object = engine.FindObjectIncludingInactive(name);
        return object && object->ActiveInHierarchy();
    }

    game::CustomerController* WaitingCustomer(const std::string& name, std::vector<int> orders)
    {
        auto* customer = engine.CreateObject(name)->AddComponent<game::CustomerController>();
        customer->foodOrders = std::move(orders);
        customer->remainTime = 30.0f;
        customer->isWaiting = true;
        customers->AddActiveCustomer(*customer);
        return customer;
    }

    // What a tap can visibly change: the station state, whether a plate holds food, and every
    // scale in the unit's tree (the pulse of the unit, the pop of a food on it).
    static std::string Snapshot(const engine::Object& object)
    {
        std::ostringstream out;
        if (const auto* machine = object.GetComponent<game::Machine>()) {
            out << "state " << static_cast<int>(machine->state) << ";";
        }
        if (const auto* plate = object.GetComponent<game::ServePlateController>()) {
            out << "food " << plate->HasFood() << ";";
        }
        AppendScales(object, out);
        return out.str();
    }

    // Visits the object and then its children, depth first, so equal trees give equal strings.
    // Only x and y are written; a change in z alone goes unnoticed.
    static void AppendScales(const engine::Object& object, std::ostringstream& out)
    {
        const engine::Vec3 scale = object.LocalScale();
        out << object.Name() << " " << scale.x << "," << scale.y << ";";
        for (const auto& child : object.Children()) {
            AppendScales(*child, out);
        }
    }

    void EndLevel()
    {
        game::MessageManager::Instance(engine)->SendMessage(game::Message(game::PanlarkMessageType::OnGameEnd));
    }

    services::RecordingAudioDevice* audio = nullptr;
    game::DataController* store = nullptr;
    game::CustomerFactory* customers = nullptr;
};

}  // namespace tests
