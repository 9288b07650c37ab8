#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {
struct PixelImage;
}

namespace render {

class FontLibrary;

// A cached texture; the cache owns it, so it is good until the next cache call.
struct Texture {
    SDL_Texture* handle = nullptr;
    int width = 0;
    int height = 0;
    bool IsValid() const { return handle != nullptr; }
};

// Textures made from emoji glyphs, text runs and PNG files, least recently used dropped first once the cache
// holds too many or too many bytes. Something that cannot be made is logged once and remembered as missing, so
// a broken sprite costs nothing per frame.
class TextureCache {
public:
    static constexpr std::size_t kMaxEntries = 512;
    static constexpr std::size_t kMaxBytes = 96u * 1024u * 1024u;
    // Emoji are kept at the font's size and at halvings of it, so a small emoji is a clean downscale
    // rather than a sampled one.
    static constexpr int kEmojiMipLevels = 4;

    TextureCache(SDL_Renderer& renderer, FontLibrary& fonts);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The glyph at the smallest stored size not below `pixelHeight`.
    Texture Emoji(std::string_view glyph, float pixelHeight);
    // White text, to be tinted when drawn; invalid for empty text.
    Texture Text(std::string_view text, int pixelSize, bool bold);
    Texture Png(const std::string& path);
    // The image's current version; an older version of the same image is dropped, so a playing video keeps
    // one texture. Invalid for an empty or malformed image.
    Texture Pixels(const engine::PixelImage& image);

    std::size_t Count() const { return m_entries.size(); }
    std::size_t Bytes() const { return m_bytes; }
    void Clear();

private:
    struct Entry {
        std::string key;
        Texture texture;
        std::size_t bytes = 0;
    };

    std::optional<Texture> Find(const std::string& key);
    // Makes a texture from `surface` (and frees the surface); a null surface is stored as missing.
    Texture Store(const std::string& key, SDL_Surface* surface);
    void TrimTo(std::size_t entries, std::size_t bytes);
    void Remove(const std::string& key);

    SDL_Renderer& m_renderer;
    FontLibrary& m_fonts;
    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
    std::unordered_map<const engine::PixelImage*, std::string> m_pixelKeys;  // each image's stored version
};

}  // namespace render
