// The window front end's entry points: the window run, the offscreen screenshot and the SDL sound device.
#include "app/FrontEndPlugins.h"
#include "app/Screenshot.h"
#include "app/WindowRunner.h"
#include "platform/engine/PluginLibrary.h"
#include "platform/services/SdlAudioDevice.h"

GAME_PLUGIN_ENTRY int game_window_run(const app::Options& options, std::ostream& out, std::ostream& err)
{
    return app::WindowRunner::Run(options, out, err);
}

GAME_PLUGIN_ENTRY bool game_window_save_frame(engine::Engine& engine, const std::filesystem::path& path,
                                              std::ostream& err)
{
    return app::Screenshot::SaveFrame(engine, path, err);
}

GAME_PLUGIN_ENTRY services::AudioDevice* game_window_make_audio_device()
{
    return new services::SdlAudioDevice();
}

// Each entry point has the type the executable calls it by.
static_assert(std::is_same_v<decltype(game_window_run), app::plugins::RunWindowEntry>);
static_assert(std::is_same_v<decltype(game_window_save_frame), app::plugins::SaveFrameEntry>);
static_assert(std::is_same_v<decltype(game_window_make_audio_device), app::plugins::MakeAudioDeviceEntry>);
