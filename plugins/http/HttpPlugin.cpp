// The HTTP(S) transport's entry point.
#include "app/FrontEndPlugins.h"
#include "platform/engine/PluginLibrary.h"
#include "platform/services/HttpClient.h"

// Hands out a new HttpClient as a raw pointer, so ownership passes to whoever calls the entry
// point.
GAME_PLUGIN_ENTRY services::IHttpClient* game_http_make_client()
{
    return new services::HttpClient();
}

static_assert(std::is_same_v<decltype(game_http_make_client), app::plugins::MakeHttpClientEntry>);
