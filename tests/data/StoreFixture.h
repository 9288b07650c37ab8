#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "platform/services/FakeBackEnd.h"
#include "platform/services/FakeDevice.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace tests {

// The three goal, limit and condition kinds of a level's stars.
struct LevelKinds {
    std::string_view objectives = "[1,1,1]";
    std::string_view limits = "[1,1,1]";
    std::string_view conditions = "[0,0,0]";
};

// A level of three stars, one key, the given kinds and otherwise plain numbers.
std::string LevelText(int chapter, int id, const LevelKinds& kinds = {});

// A headless engine with the services the stores use (files over a temporary data and
// resource folder, settings, a clock, a device, a back end without remote values) and a
// small built-in configuration: restaurant 1 with two machines, two ingredients, three
// levels and three items; event restaurant 51 with two levels; two achievements.
class StoreFixture : public EngineFixture {
protected:
    // 2027-01-15 08:00 UTC: well inside the float resolution the settings keep stamps in.
    static constexpr double kNowUtc = 1'800'000'000.0;

    StoreFixture();

    // Writes resources/<relative>.json.
    void WriteResource(std::string_view relative, std::string_view text);
    void RemoveResource(std::string_view relative);
    std::string ReadResource(std::string_view relative) const;
    // Writes raw bytes into the data folder.
    void WriteDataFile(std::string_view name, std::string_view bytes);
    std::string ReadDataFile(std::string_view name) const;
    bool DataFileExists(std::string_view name) const;

    // Seconds since 2000-01-01, the stores' time base, at the fake clock's now.
    double TimeBaseNow() const;

    // The achievement service and level catalogue the stores call, on one object.
    void AddNeighbours();
    // A progress store on an object of its own, started (one frame).
    game::DataController& StartStore(const char* name = "DataController");
    game::EventDataController& StartEventStore(const char* name = "EventDataController");
    // What the menu's energy and upgrade screens stand on: the energy text, an ad provider that pays at once,
    // the neighbours, a started and loaded store, and the UI controller.
    game::DataController& StartMenuStore();

    services::Files& FilesService() { return *engine.Service<services::Files>(); }
    services::SettingsStore& Settings() { return *engine.Service<services::SettingsStore>(); }
    services::FakeWallClock& Clock() { return *m_clock; }
    services::FakeDevice& Device() { return *m_device; }
    services::FakeBackEnd& BackEnd() { return *m_backEnd; }

    TempDir dataDir;
    TempDir resourceDir;

private:
    services::FakeWallClock* m_clock = nullptr;
    services::FakeDevice* m_device = nullptr;
    services::FakeBackEnd* m_backEnd = nullptr;
};

}  // namespace tests
