#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Application.h"
#include "game/account/DatabaseController.h"
#include "game/data/DataController.h"
#include "platform/services/SettingsStore.h"

namespace tests {

// One headless launch of the whole game over a data folder, pointed at an online service (or offline with
// an empty address), with the token kept in memory. Waits are bounded by real time because answers come
// from the HTTP client's worker thread.
class OnlineGameRun {
public:
    static constexpr std::chrono::seconds kWait{10};

    OnlineGameRun(const std::filesystem::path& dataDir, const std::string& serviceUrl);
    ~OnlineGameRun();
    OnlineGameRun(const OnlineGameRun&) = delete;
    OnlineGameRun& operator=(const OnlineGameRun&) = delete;

    engine::Engine& Engine() { return m_app.GetEngine(); }
    game::DataController& Store();
    game::DatabaseController& Database();
    services::SettingsStore& Settings();

    void Frame();
    // Frames until `done` or kWait of real time has passed.
    bool StepUntil(const std::function<bool()>& done);
    void StepSeconds(double seconds);
    bool Tap(const std::string& name);
    bool SettledIn(const std::string& scene);

    // From the login screen: Play, then a save in which level 1-1 is won, so later loads open the menu.
    bool PlayToMenu();
    // The login dialog answered with `account` (nullopt: cancelled); waits until the login has decided.
    bool Login(const std::optional<std::string>& account);

private:
    app::Application m_app;
};

}  // namespace tests
