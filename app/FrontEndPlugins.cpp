/*
 * Bridges the executable to code in plugins: each function looks up one entry point by library and
 * name, then calls it. A null entry is the sign of failure, which becomes an exit code, false or a
 * null pointer, so callers need a fallback. The entry types must match the signatures the plugins
 * export, since a lookup by name cannot check them.
 */
#include "app/FrontEndPlugins.h"

#include <ostream>

#include "platform/engine/PluginLibrary.h"
#include "platform/services/AudioDevice.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/VideoDecoder.h"

namespace app::plugins {

int RunWindow(const Options& options, std::ostream& out, std::ostream& err)
{
    auto* run = engine::PluginLibrary::EntryAs<RunWindowEntry>(kWindow, kRunWindow);
    if (!run) {
        err << "game: the window front end could not be loaded; try --headless" << std::endl;
        return 1;
    }
    return run(options, out, err);
}

bool SaveFrame(engine::Engine& engine, const std::filesystem::path& path, std::ostream& err)
{
    auto* save = engine::PluginLibrary::EntryAs<SaveFrameEntry>(kWindow, kSaveFrame);
    if (!save) {
        err << "game: screenshot " << path.string() << " could not be written (no drawing front end)" << std::endl;
        return false;
    }
    return save(engine, path, err);
}

std::unique_ptr<services::AudioDevice> MakeAudioDevice()
{
    auto* make = engine::PluginLibrary::EntryAs<MakeAudioDeviceEntry>(kWindow, kMakeAudioDevice);
    // The entry hands over a raw pointer, which is wrapped at once so that the caller owns it.
    // PlatformServices falls back to a RecordingAudioDevice on null.
    return std::unique_ptr<services::AudioDevice>(make ? make() : nullptr);
}

std::unique_ptr<services::IHttpClient> MakeHttpClient()
{
    auto* make = engine::PluginLibrary::EntryAs<MakeHttpClientEntry>(kHttp, kMakeHttpClient);
    return std::unique_ptr<services::IHttpClient>(make ? make() : nullptr);
}

std::unique_ptr<services::VideoDecoder> MakeVideoDecoder()
{
    auto* make = engine::PluginLibrary::EntryAs<MakeVideoDecoderEntry>(kVideo, kMakeVideoDecoder);
    return std::unique_ptr<services::VideoDecoder>(make ? make() : nullptr);
}

}  // namespace app::plugins
