/*
 * Builds an engine in which tutorial events can be raised and their effects read back. The
 * constructor loads the progress store, adds the popup registry and the message bus, registers the
 * tip templates and steps the engine once. A test then prepares the store, calls Manager() and
 * sends messages over the bus. The outcome is read as listed tutorial ids, logged analytics events
 * and visible objects.
 */
#pragma once

#include <string>
#include <string_view>

#include "data/StoreFixture.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/FakeBackEnd.h"

namespace tests {

// A progress store, the bus, the back-key switch and the tip templates: what the game events and
// their popups meet in a level.
class TutorialFixture : public StoreFixture {
protected:
    TutorialFixture()
    {
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        registry = engine.CreateObject("UIController")->AddComponent<game::UIController>();
        bus = engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        game::TipTemplates::Register(engine);
        engine.Step();
    }

    // Creates the event manager on the first call and returns that same one afterwards, so a test
    // can change the store before the manager exists.
    game::EventManager& Manager()
    {
        if (!manager) {
            manager = engine.CreateObject("EventManager")->AddComponent<game::EventManager>();
        }
        return *manager;
    }

    void Send(game::PanlarkMessageType type, std::vector<game::MessageValue> data)
    {
        bus->SendMessage(game::Message(type, std::move(data)));
    }

    bool Listed(int id) const
    {
        const std::vector<int>& done = store->GetTutorialData();
        return std::find(done.begin(), done.end(), id) != done.end();
    }

    int Logged(std::string_view name)
    {
        return static_cast<int>(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, name).size());
    }

    // A popup under a hidden parent reads as closed, and so does a name that is not found.
    bool Open(std::string_view name) const
    {
        const engine::Object* object = engine.FindObject(name);
        return object && object->ActiveInHierarchy();
    }

    game::DataController* store = nullptr;
    game::UIController* registry = nullptr;
    game::MessageManager* bus = nullptr;
    game::EventManager* manager = nullptr;
};

}  // namespace tests
