// The window plugin's still-image codec (SDL_image), reached through ImageCodec.
#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/PluginLibrary.h"
#include "platform/services/ImageCodec.h"

using services::ImageCodec;

// Decodes in two steps, first to whatever format the file holds, then to four bytes per pixel in
// R, G, B, A order, so callers get one layout for every source. The loaded surface is freed before
// the conversion is checked, so neither failure path keeps a surface.
GAME_PLUGIN_ENTRY std::optional<engine::PixelImage> game_window_decode_image(const std::filesystem::path& path)
{
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        LOG_WARNING << "Image " << path.filename().string() << " does not decode (" << IMG_GetError() << ")";
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        LOG_WARNING << "Image " << path.filename().string() << " could not be converted (" << SDL_GetError() << ")";
        return std::nullopt;
    }
    engine::PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed the pixel bytes: at width 3 a row
    // holds 12 bytes, but the next one begins `pitch` bytes on. The result is packed without gaps.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

GAME_PLUGIN_ENTRY bool game_window_write_png(const std::filesystem::path& path, const engine::PixelImage& image)
{
    // Negative sizes count as 0 and fail the check below instead of wrapping to huge unsigned
    // values. A 2 by 3 image must hold 2 * 3 * 4 = 24 bytes.
    const std::size_t expected = static_cast<std::size_t>(image.width > 0 ? image.width : 0) *
                                 static_cast<std::size_t>(image.height > 0 ? image.height : 0) * 4;
    if (expected == 0 || image.rgba.size() != expected) {
        LOG_WARNING << "No PNG written to " << path.filename().string() << ": the image is empty or malformed";
        return false;
    }
    // The surface borrows the pixels instead of copying them, so they must stay in place until it
    // is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        LOG_WARNING << "No PNG written to " << path.filename().string() << " (" << SDL_GetError() << ")";
        return false;
    }
    const bool saved = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        LOG_WARNING << "No PNG written to " << path.filename().string() << " (" << IMG_GetError() << ")";
    }
    return saved;
}

// The build fails if an entry drifts from the signature ImageCodec declares for it.
static_assert(std::is_same_v<decltype(game_window_decode_image), ImageCodec::DecodeEntry>);
static_assert(std::is_same_v<decltype(game_window_write_png), ImageCodec::WritePngEntry>);
