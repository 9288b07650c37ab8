#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string_view>

#include "app/Options.h"

namespace engine {
class Engine;
}

namespace services {
class AudioDevice;
class IHttpClient;
class VideoDecoder;
}  // namespace services

namespace app {

// The parts of the executable that need the libraries of a window (SDL and its image, font and sound
// libraries), of the network (HTTP and TLS) or of video (FFmpeg) live in plugins (see engine::PluginLibrary): headless and bot
// runs load none of them unless they take a screenshot or send a request.
namespace plugins {

inline constexpr std::string_view kWindow = "window";
inline constexpr std::string_view kHttp = "http";
inline constexpr std::string_view kVideo = "video";

// The entry points, by name and type.
inline constexpr std::string_view kRunWindow = "game_window_run";
using RunWindowEntry = int(const Options& options, std::ostream& out, std::ostream& err);
inline constexpr std::string_view kSaveFrame = "game_window_save_frame";
using SaveFrameEntry = bool(engine::Engine& engine, const std::filesystem::path& path, std::ostream& err);
inline constexpr std::string_view kMakeAudioDevice = "game_window_make_audio_device";
using MakeAudioDeviceEntry = services::AudioDevice*();  // the caller owns it
inline constexpr std::string_view kMakeHttpClient = "game_http_make_client";
using MakeHttpClientEntry = services::IHttpClient*();  // the caller owns it
inline constexpr std::string_view kMakeVideoDecoder = "game_video_make_decoder";
using MakeVideoDecoderEntry = services::VideoDecoder*();  // the caller owns it

// WindowRunner::Run; exit code 1 (and a line on `err`) when the window front end cannot be loaded.
int RunWindow(const Options& options, std::ostream& out, std::ostream& err);
// Screenshot::SaveFrame; false (and a line on `err`) when it cannot be loaded.
bool SaveFrame(engine::Engine& engine, const std::filesystem::path& path, std::ostream& err);
// The window's sound device; null when the window front end cannot be loaded.
std::unique_ptr<services::AudioDevice> MakeAudioDevice();
// The real HTTP(S) client; null when the transport cannot be loaded.
std::unique_ptr<services::IHttpClient> MakeHttpClient();
// The FFmpeg video decoder; null when it cannot be loaded.
std::unique_ptr<services::VideoDecoder> MakeVideoDecoder();

}  // namespace plugins
}  // namespace app
