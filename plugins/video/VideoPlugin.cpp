// The FFmpeg video decoder's entry point.
#include "app/FrontEndPlugins.h"
#include "platform/engine/PluginLibrary.h"
#include "platform/services/VideoFfmpeg.h"

// Hands out a new FFmpeg decoder as a raw pointer, so ownership passes to whoever calls the entry
// point.
GAME_PLUGIN_ENTRY services::VideoDecoder* game_video_make_decoder()
{
    return new services::VideoFfmpeg();
}

static_assert(std::is_same_v<decltype(game_video_make_decoder), app::plugins::MakeVideoDecoderEntry>);
