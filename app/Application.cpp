/*
 * Carries one run of the game from its options to its closing line of output. The constructor
 * settles the random seed and builds the engine from it, Start fills that engine with services and
 * scenes, and a front end then alternates IsFinished, BeforeFrame and an engine step. The engine's
 * clock, scenes and services are the shared state: the stopping test and the summary read them
 * anew at each call. Start has to succeed before the first frame, because it puts the services and
 * the scene in place.
 */
#include "app/Application.h"

#include <cmath>
#include <ostream>
#include <random>

#include <nlohmann/json.hpp>

#include "game/core/SceneController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"

namespace app {
namespace {

std::uint64_t ChooseSeed(const Options& options, FrontEnd frontEnd)
{
    if (options.seed) {
        return *options.seed;
    }
    // Headless runs repeat themselves unless asked otherwise; a player gets a fresh game.
    if (frontEnd == FrontEnd::Headless) {
        return 0;
    }
    std::random_device entropy;
    // One draw gives an unsigned int, so two are joined to fill 64 bits. The cast comes before the
    // shift because shifting a 32-bit value by 32 is undefined.
    return (static_cast<std::uint64_t>(entropy()) << 32) ^ entropy();
}

}  // namespace

// The tap script is built from m_options, not from the parameter, which has been moved from by
// then. This relies on m_options being declared before m_taps.
Application::Application(Options options, FrontEnd frontEnd)
    : m_options(std::move(options)), m_frontEnd(frontEnd), m_taps(m_options.taps)
{
    engine::EngineConfig config;
    config.seed = m_seed = ChooseSeed(m_options, frontEnd);
    config.headless = frontEnd == FrontEnd::Headless;
    m_engine = std::make_unique<engine::Engine>(config);
}

// Defined here, where engine::Engine is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
Application::~Application() = default;

std::filesystem::path Application::DataDirectory(const Options& options)
{
    return options.dataDir ? *options.dataDir : services::Files::DefaultDataDirectory();
}

bool Application::CheckDataDirectory(const std::filesystem::path& directory, std::string& error)
{
    // The error_code overload reports trouble through the status instead of throwing. A path that
    // does not exist passes the test below.
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(directory, ignored);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) {
        return true;
    }
    error = "the data folder '" + directory.string() + "' is not a folder; give --data-dir a folder";
    return false;
}

bool Application::Start(std::string& error)
{
    const std::filesystem::path dataDirectory = DataDirectory(m_options);
    if (!CheckDataDirectory(dataDirectory, error)) {
        return false;
    }
    // The services are built on this path, hence the check above it. Scenes follow the services,
    // so the first scene finds them registered.
    PlatformServices::Register(*m_engine, dataDirectory, m_frontEnd, m_options.clock);
    // Before any save is read or written: killed runs leave their temporary files behind.
    if (const auto* files = m_engine->Service<services::Files>()) {
        files->RemoveStaleTemporaryFiles();
    }
    game::RegisterScenes(*m_engine);

    const std::string scene = m_options.scene.value_or(std::string(game::kFirstScene));
    if (!m_engine->Scenes().IsRegistered(scene)) {
        error = "unknown scene '" + scene + "'; known scenes:";
        for (const std::string& name : m_engine->Scenes().RegisteredNames()) {
            error += " " + name;
        }
        return false;
    }
    LOG_INFO << "Starting in scene " << scene << " with seed " << m_seed
             << (m_frontEnd == FrontEnd::Headless ? " (headless)" : "");
    m_engine->Scenes().LoadScene(scene);
    return true;
}

void Application::BeforeFrame()
{
    // The loading screen takes every tap while a scene changes, so a scripted tap waits until it is gone.
    if (const game::SceneController* loader = game::SceneController::Instance(*m_engine);
        loader && loader->IsLoading()) {
        return;
    }
    m_taps.Update(*m_engine);
}

bool Application::IsFinished() const
{
    const engine::Clock& clock = m_engine->Time();
    // With a limit of 600 the run ends as soon as the clock counts 600 frames.
    if (const auto limit = m_options.FrameLimit(); limit && clock.FrameCount() >= *limit) {
        return true;
    }
    if (m_options.seconds) {
        if (clock.Time() >= *m_options.seconds) {
            return true;
        }
        // With --seconds 5 this ends the run at 50 s of real time if game time has not reached 5
        // by then.
        if (clock.RealTime() >= *m_options.seconds * kFrozenClockFactor) {
            LOG_WARNING << "Game clock stood still; ending the run after " << clock.RealTime() << " s of real time";
            return true;
        }
    }
    if (m_engine->QuitRequested()) {
        return true;
    }
    const auto* device = m_engine->Service<services::Device>();
    return device && device->QuitRequested();
}

std::string Application::Summary() const
{
    const engine::Scene* active = m_engine->Scenes().ActiveScene();
    // The ordered variant prints the keys in the order they are set here; plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json summary;
    summary["frames"] = m_engine->Time().FrameCount();
    // Milliseconds are plenty, and keep float sums like 2.0000000953674316 out of the line.
    summary["seconds"] = std::round(m_engine->Time().Time() * 1000.0) / 1000.0;
    summary["scene"] = active ? active->Name() : std::string();
    return summary.dump();
}

bool Application::StartOrReport(std::ostream& err)
{
    std::string error;
    if (!Start(error)) {
        err << "game: " << error << std::endl;
        return false;
    }
    return true;
}

void Application::Finish(std::ostream& out, std::ostream& err, const std::optional<std::string>& line)
{
    // The game hears of the quit before the summary is taken, so the line shows the state after
    // its quit handling.
    m_engine->ApplicationQuit();
    out << line.value_or(Summary()) << std::endl;
    for (const std::string& name : m_taps.Remaining()) {
        err << "tap not done: no object named '" << name << "' appeared" << std::endl;
    }
}

}  // namespace app
