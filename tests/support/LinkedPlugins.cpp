// The tests link the plugins' code in: their entry points are handed over, so no plugin library is loaded
// and the runners under test use the code of this build.
#include "app/FrontEndPlugins.h"
#include "platform/engine/PluginLibrary.h"
#include "platform/services/ImageCodec.h"

extern "C" app::plugins::RunWindowEntry game_window_run;
extern "C" app::plugins::SaveFrameEntry game_window_save_frame;
extern "C" app::plugins::MakeAudioDeviceEntry game_window_make_audio_device;
extern "C" app::plugins::MakeHttpClientEntry game_http_make_client;
extern "C" app::plugins::MakeVideoDecoderEntry game_video_make_decoder;
extern "C" services::ImageCodec::DecodeEntry game_window_decode_image;
extern "C" services::ImageCodec::WritePngEntry game_window_write_png;

namespace {

const bool kLinkedPluginsProvided = [] {
    using engine::PluginLibrary;
    namespace plugins = app::plugins;
    PluginLibrary::Provide(plugins::kWindow, plugins::kRunWindow, reinterpret_cast<void*>(&game_window_run));
    PluginLibrary::Provide(plugins::kWindow, plugins::kSaveFrame, reinterpret_cast<void*>(&game_window_save_frame));
    PluginLibrary::Provide(plugins::kWindow, plugins::kMakeAudioDevice,
                           reinterpret_cast<void*>(&game_window_make_audio_device));
    PluginLibrary::Provide(plugins::kHttp, plugins::kMakeHttpClient, reinterpret_cast<void*>(&game_http_make_client));
    using services::ImageCodec;
    PluginLibrary::Provide(ImageCodec::kPlugin, ImageCodec::kDecode, reinterpret_cast<void*>(&game_window_decode_image));
    PluginLibrary::Provide(ImageCodec::kPlugin, ImageCodec::kWritePng, reinterpret_cast<void*>(&game_window_write_png));
    PluginLibrary::Provide(plugins::kVideo, plugins::kMakeVideoDecoder,
                           reinterpret_cast<void*>(&game_video_make_decoder));
    return true;
}();

}  // namespace
