#include "support/OnlineGameRun.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "game/account/AccountPopups.h"
#include "game/account/OnlineAddress.h"
#include "game/core/SceneController.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/SecureStore.h"

namespace tests {
namespace {

app::Options MakeOptions(const std::filesystem::path& dataDir)
{
    app::Options options;
    options.headless = true;
    options.dataDir = dataDir;
    // A fixed day out of every seasonal window (mid-March 2027), so the menu opens the same popups on any date.
    options.clock = 1'805'112'000.0;
    return options;
}

}  // namespace

OnlineGameRun::OnlineGameRun(const std::filesystem::path& dataDir, const std::string& serviceUrl)
    : m_app(MakeOptions(dataDir), app::FrontEnd::Headless)
{
    std::string error;
    EXPECT_TRUE(m_app.Start(error)) << error;
    Engine().Services().Add<services::SecureStore>(std::make_unique<services::MemorySecureStore>());
    Settings().SetString(game::OnlineAddress::kServiceKey, serviceUrl);
}

OnlineGameRun::~OnlineGameRun()
{
    std::ostringstream out;
    std::ostringstream err;
    m_app.Finish(out, err);
}

game::DataController& OnlineGameRun::Store()
{
    return *game::DataController::Instance(Engine());
}

game::DatabaseController& OnlineGameRun::Database()
{
    return *game::DatabaseController::Instance(Engine());
}

services::SettingsStore& OnlineGameRun::Settings()
{
    return *Engine().Service<services::SettingsStore>();
}

void OnlineGameRun::Frame()
{
    m_app.BeforeFrame();
    Engine().Step();
}

bool OnlineGameRun::StepUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Frame();
    }
    return true;
}

void OnlineGameRun::StepSeconds(double seconds)
{
    for (int frame = 0; frame < static_cast<int>(seconds / engine::Engine::kFixedStep); ++frame) {
        Frame();
    }
}

bool OnlineGameRun::Tap(const std::string& name)
{
    if (!Engine().FindObject(name)) {
        ADD_FAILURE() << "nothing to tap: " << name;
        return false;
    }
    // As a player would, wait while a layer is over it: the replies come in real time, so how many frames
    // pass before them (and how far the menu's start has got) depends on the machine's speed. Found anew
    // each frame, since a frame may replace the scene.
    const engine::Object* object = nullptr;
    if (!StepUntil([&] {
            object = Engine().FindObject(name);
            return object && Engine().GetInput().TapReaches(*object);
        }) ||
        !Engine().GetInput().QueueTap(*object)) {
        ADD_FAILURE() << "never reachable by a tap: " << name;
        return false;
    }
    Frame();
    return true;
}

bool OnlineGameRun::SettledIn(const std::string& scene)
{
    const engine::Scene* active = Engine().Scenes().ActiveScene();
    const game::SceneController* loader = game::SceneController::Instance(Engine());
    return active && active->Name() == scene && !(loader && loader->IsLoading());
}

bool OnlineGameRun::PlayToMenu()
{
    if (!StepUntil([&] { return SettledIn("Login"); }) || !Tap("Play")) {
        return false;
    }
    if (!StepUntil([&] {
            const auto* store = game::DataController::Instance(Engine());
            return store && store->gameData.IsLoadedOrMade() && !SettledIn("Login");
        })) {
        return false;
    }
    StepUntil([&] { return SettledIn("MainMenu") || SettledIn("Restaurant1_1"); });
    Store().SetLevelState(1, 1, 3);
    Store().SaveData(false);
    Store().PrepareGameData();
    return StepUntil([&] { return SettledIn("MainMenu"); });
}

bool OnlineGameRun::Login(const std::optional<std::string>& account)
{
    Database().LoginWithFaceBook();
    Frame();
    if (!Engine().FindObjectOfType<game::LoginDialog>()) {
        ADD_FAILURE() << "no login dialog";
        return false;
    }
    // Its buttons take taps once it has appeared.
    StepSeconds(0.5);
    if (account) {
        Engine().GetInput().QueueText(*account);
        // One frame types, the next shows the button usable.
        Frame();
        Frame();
        if (!Tap(std::string(game::AccountPopupTemplates::kLoginButton))) {
            return false;
        }
    } else if (!Tap(std::string(game::AccountPopupTemplates::kLoginCancel))) {
        return false;
    }
    const bool decided = StepUntil([&] {
        const auto* loader = game::SceneController::Instance(Engine());
        return !Database().IsLoggingIn() && !Engine().FindObject(std::string(game::DatabaseController::kOverlayTemplate)) &&
               !(loader && loader->IsLoading());
    });
    // The menu's own start after a reload.
    StepSeconds(0.5);
    return decided;
}

}  // namespace tests
