#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/data/GameData.h"
#include "game/data/LevelDataController.h"
#include "game/data/SaveFileStream.h"
#include "game/retention/AchivementController.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

// Keeps every bus message of the kinds it subscribed to, with a note taken while it was delivered.
class MessageRecorder : public game::IMessageHandle {
public:
    struct Entry {
        game::Message message;
        int noteAtDelivery = 0;
    };

    void Handle(const game::Message& message) override
    {
        entries.push_back(Entry{message, noteAtDelivery ? noteAtDelivery() : 0});
    }

    std::function<int()> noteAtDelivery;
    std::vector<Entry> entries;
};

// Made before the engine and removed after it, so nothing the engine writes on its way out lands in a
// folder that is already gone.
struct EconomyTempFolder {
    tests::TempDir m_dir;
};

// The real progress store in a headless engine with the services it reaches: a bus, the achievement
// service, the level catalogue, a fake wall clock, and files and settings in a temporary folder. The
// store is started but not loaded: tests place the record and configuration they need.
class EconomyStoreFixture : protected EconomyTempFolder, public EngineFixture {
protected:
    static constexpr double kUtcNow = 1'800'000'000.0;
    static constexpr double kNow = kUtcNow - game::DataController::kTimeBaseEpochOffset;

    EconomyStoreFixture()
    {
        auto files = std::make_unique<services::Files>(m_dir / "data", m_dir / "resources");
        m_files = &engine.Services().Add(std::move(files));
        m_settings = &engine.Services().Add(std::make_unique<services::SettingsStore>(*m_files));
        auto clock = std::make_unique<services::FakeWallClock>(kUtcNow);
        m_clock = clock.get();
        engine.Services().Add<services::WallClock>(std::move(clock));

        engine.Scenes().Register("Menu", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Menu");
        engine::Object* services = engine.CreateObject("Services");
        services->AddComponent<game::MessageManager>();
        services->AddComponent<game::AchivementController>();
        services->AddComponent<game::LevelDataController>();
        m_store = services->AddComponent<game::DataController>();
        engine.Step();
        EXPECT_EQ(game::DataController::Instance(engine), m_store);
    }

    game::DataController& Store() { return *m_store; }
    services::FakeWallClock& Clock() { return *m_clock; }
    services::SettingsStore& Settings() { return *m_settings; }

    // Subscribes `recorder` to `type` for the rest of the test.
    void Listen(game::PanlarkMessageType type, MessageRecorder& recorder)
    {
        game::MessageManager::Instance(engine)->AddSubcriber(type, recorder);
    }

    // The record in "data.dat", or nullopt when no save was written.
    std::optional<game::GameData> SavedRecord() const
    {
        const std::optional<std::string> bytes = m_files->ReadFile(m_files->DataPath("data.dat"));
        if (!bytes) {
            return std::nullopt;
        }
        std::string error;
        const std::optional<std::string> text = game::SaveFileStream::Decode(*bytes, error);
        if (!text) {
            ADD_FAILURE() << "data.dat does not decode: " << error;
            return std::nullopt;
        }
        return game::GameData::FromJsonText(*text);
    }

    // A built-in configuration text under the temporary resources folder, e.g. "LevelsData/level_2_1".
    void WriteResource(std::string_view pathWithoutExtension, std::string_view text)
    {
        const std::filesystem::path path = m_dir / "resources" / (std::string(pathWithoutExtension) + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

private:
    services::Files* m_files = nullptr;
    services::SettingsStore* m_settings = nullptr;
    services::FakeWallClock* m_clock = nullptr;
    game::DataController* m_store = nullptr;
};
