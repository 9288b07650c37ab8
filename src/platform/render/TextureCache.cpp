/*
 * Turns glyphs, strings, image files and raw pixels into SDL textures and keeps them for reuse.
 * The lookups share one path: build a string key, ask Find, and on a miss make a surface for
 * Store, which uploads it, frees it and evicts old entries. A recency list owns the entries and an
 * index of list iterators finds them, so the list, the index and the byte total have to change
 * together. A surface that cannot be made is stored as an entry without a handle, so it is not
 * retried while cached.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/render/FontLibrary.h"

namespace render {
namespace {

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Halves an ARGB8888 surface with a 2x2 box filter, averaging colour weighted by alpha so transparent
// neighbours do not darken the edges. Frees `source`.
SDL_Surface* HalveSurface(SDL_Surface* source)
{
    // A side of 1 stays 1, and an odd side loses its last row or column: a width of 5 becomes 2,
    // sampling columns 0 to 3.
    const int width = std::max(1, source->w / 2);
    const int height = std::max(1, source->h / 2);
    SDL_Surface* result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!result) {
        SDL_FreeSurface(source);
        return nullptr;
    }
    SDL_LockSurface(source);
    SDL_LockSurface(result);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(result->pixels) + y * result->pitch);
        for (int x = 0; x < width; ++x) {
            Uint32 sum[4] = {0, 0, 0, 0};  // alpha, then premultiplied r, g, b
            for (int dy = 0; dy < 2; ++dy) {
                const int sy = std::min(source->h - 1, y * 2 + dy);
                const auto* row =
                    reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source->pixels) + sy * source->pitch);
                for (int dx = 0; dx < 2; ++dx) {
                    const Uint32 pixel = row[std::min(source->w - 1, x * 2 + dx)];
                    const Uint32 alpha = pixel >> 24;
                    sum[0] += alpha;
                    sum[1] += ((pixel >> 16) & 0xFF) * alpha;
                    sum[2] += ((pixel >> 8) & 0xFF) * alpha;
                    sum[3] += (pixel & 0xFF) * alpha;
                }
            }
            if (sum[0] == 0) {
                out[x] = 0;
                continue;
            }
            // Dividing by the alpha sum undoes the weighting: one opaque white pixel among three
            // clear ones gives 65025 / 255 = 255 for the colour, while its alpha becomes 255 / 4 =
            // 63.
            const Uint32 r = sum[1] / sum[0];
            const Uint32 g = sum[2] / sum[0];
            const Uint32 b = sum[3] / sum[0];
            out[x] = ((sum[0] / 4) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(result);
    SDL_UnlockSurface(source);
    SDL_FreeSurface(source);
    return result;
}

// Takes ownership of the surface: the input is freed even if the conversion fails, so only the
// result may be used. HalveSurface reads pixels as 32-bit words with alpha in the top byte and
// depends on this format.
SDL_Surface* ToArgb(SDL_Surface* surface)
{
    if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer& renderer, FontLibrary& fonts) : m_renderer(renderer), m_fonts(fonts) {}

// Destroys the textures through SDL, so the renderer has to outlive the cache.
TextureCache::~TextureCache()
{
    Clear();
}

void TextureCache::Clear()
{
    TrimTo(0, 0);
}

std::optional<Texture> TextureCache::Find(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        return std::nullopt;
    }
    // Splicing moves the node to the front without invalidating iterators, so the index needs no
    // update. A remembered failure is a hit too, with a null handle.
    m_entries.splice(m_entries.begin(), m_entries, it->second);
    return it->second->texture;
}

// The key must not be cached already, which is why callers run Find first: a second entry under it
// would leave the older one in the list with no index of its own.
Texture TextureCache::Store(const std::string& key, SDL_Surface* surface)
{
    Entry entry;
    entry.key = key;
    if (surface) {
        SDL_Texture* handle = SDL_CreateTextureFromSurface(&m_renderer, surface);
        if (handle) {
            SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
            entry.texture = {handle, surface->w, surface->h};
            entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
        } else {
            LOG_WARNING << "Texture for " << key << " could not be made (" << SDL_GetError() << "); it is skipped";
        }
        SDL_FreeSurface(surface);
    }
    // Trims before inserting, so the new entry cannot evict itself. A texture of kMaxBytes or more
    // brings the byte budget to 0, pushing out the others that hold bytes, and is still stored.
    TrimTo(kMaxEntries - 1, entry.bytes < kMaxBytes ? kMaxBytes - entry.bytes : 0);
    m_bytes += entry.bytes;
    m_entries.push_front(std::move(entry));
    m_index[m_entries.front().key] = m_entries.begin();
    return m_entries.front().texture;
}

void TextureCache::Remove(const std::string& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        return;
    }
    if (it->second->texture.handle) {
        SDL_DestroyTexture(it->second->texture.handle);
    }
    m_bytes -= it->second->bytes;
    m_entries.erase(it->second);
    m_index.erase(it);
}

void TextureCache::TrimTo(std::size_t entries, std::size_t bytes)
{
    while (!m_entries.empty() && (m_entries.size() > entries || m_bytes > bytes)) {
        Entry& last = m_entries.back();
        if (last.texture.handle) {
            SDL_DestroyTexture(last.texture.handle);
        }
        m_bytes -= last.bytes;
        // Has to come before pop_back, which destroys the entry that `last` refers to.
        m_index.erase(last.key);
        m_entries.pop_back();
    }
}

Texture TextureCache::Emoji(std::string_view glyph, float pixelHeight)
{
    if (glyph.empty()) {
        return {};
    }
    TTF_Font* font = m_fonts.Emoji();
    // Level L is the glyph halved L times; pick the smallest one still at least as tall as asked.
    int level = 0;
    float height = static_cast<float>(font ? TTF_FontHeight(font) : FontLibrary::kEmojiPointSize);
    // With a font height of 128 and 30 asked for, 64 and 32 pass and 16 does not, so level 2 is
    // used. Level 3 is the last.
    while (level + 1 < kEmojiMipLevels && height * 0.5f >= pixelHeight) {
        height *= 0.5f;
        ++level;
    }
    const std::string key = "emoji:" + std::to_string(level) + ":" + std::string(glyph);
    if (auto found = Find(key)) {
        return *found;
    }
    if (!font) {
        return Store(key, nullptr);
    }
    const std::string text(glyph);
    SDL_Surface* surface = ToArgb(TTF_RenderUTF8_Blended(font, text.c_str(), kWhite));
    if (!surface) {
        LOG_WARNING << "Emoji " << text << " could not be drawn (" << TTF_GetError() << "); a plain shape stands in";
        return Store(key, nullptr);
    }
    // Each pass frees its input and hands back a new surface; null ends the loop and is stored as
    // missing.
    for (int i = 0; i < level && surface; ++i) {
        surface = HalveSurface(surface);
    }
    return Store(key, surface);
}

Texture TextureCache::Text(std::string_view text, int pixelSize, bool bold)
{
    if (text.empty()) {
        return {};
    }
    // Clamped before the key is built, so sizes that clamp to the same value share one texture.
    const int size = FontLibrary::ClampSize(pixelSize);
    const std::string key = std::string(bold ? "bold:" : "text:") + std::to_string(size) + ":" + std::string(text);
    if (auto found = Find(key)) {
        return *found;
    }
    TTF_Font* font = m_fonts.Text(size, bold);
    if (!font) {
        return Store(key, nullptr);
    }
    const std::string copy(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, copy.c_str(), kWhite);
    if (!surface) {
        LOG_WARNING << "Text \"" << copy << "\" could not be drawn (" << TTF_GetError() << "); it is skipped";
    }
    return Store(key, surface);
}

Texture TextureCache::Png(const std::string& path)
{
    const std::string key = "png:" + path;
    if (auto found = Find(key)) {
        return *found;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        LOG_WARNING << "Image " << path << " could not be loaded (" << IMG_GetError() << "); a plain shape stands in";
    }
    return Store(key, surface);
}

Texture TextureCache::Pixels(const engine::PixelImage& image)
{
    // Negative sides count as 0, since casting them to size_t would give huge values. A 4x2 image
    // needs 32 bytes.
    const std::size_t expected = static_cast<std::size_t>(std::max(image.width, 0)) *
                                 static_cast<std::size_t>(std::max(image.height, 0)) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        return {};
    }
    // Address and version stand for the content; the bytes are not compared, so changed pixels
    // show up only under a new version.
    const std::string key = "pixels:" + std::to_string(reinterpret_cast<std::uintptr_t>(&image)) + ":" +
                            std::to_string(image.version);
    if (auto found = Find(key)) {
        return *found;
    }
    if (auto old = m_pixelKeys.find(&image); old != m_pixelKeys.end()) {
        Remove(old->second);
    }
    m_pixelKeys[&image] = key;
    // The surface only borrows the pixels; Store copies them into the texture before freeing it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    return Store(key, surface);
}

}  // namespace render
