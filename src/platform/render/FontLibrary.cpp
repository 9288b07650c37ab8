/*
 * Opens fonts on demand through SDL_ttf and owns them until Trim or the destructor closes them.
 * Text and Emoji both go through Open, which remembers failed paths, and HasEmojiGlyph asks the
 * font that Emoji holds.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace render {

FontLibrary::FontLibrary(FontPaths paths) : m_paths(std::move(paths))
{
    m_ready = TTF_Init() == 0;
    if (!m_ready) {
        LOG_ERROR << "Font library could not start (" << TTF_GetError() << "); text will not be drawn";
    }
}

FontLibrary::~FontLibrary()
{
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : m_textFonts) {
        TTF_CloseFont(font);
    }
    if (m_emoji) {
        TTF_CloseFont(m_emoji);
    }
    if (m_ready) {
        TTF_Quit();
    }
}

int FontLibrary::ClampSize(int pixelSize)
{
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

TTF_Font* FontLibrary::Open(const std::string& path, int pointSize)
{
    // Failures are kept by path, not size: once a path fails at one size, it is not tried at
    // another.
    if (!m_ready || m_failedPaths.count(path) > 0) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) {
        m_failedPaths.insert(path);
        LOG_WARNING << "Font " << path << " could not be opened (" << TTF_GetError() << "); its text is skipped";
    }
    return font;
}

TTF_Font* FontLibrary::Text(int pixelSize, bool bold)
{
    // The key holds the clamped size, so requests for 2 and 4 pixels share one font.
    const std::pair<int, bool> key{ClampSize(pixelSize), bold};
    if (auto it = m_textFonts.find(key); it != m_textFonts.end()) {
        return it->second;
    }
    TTF_Font* font = Open(bold ? m_paths.bold : m_paths.regular, key.first);
    if (font) {
        m_textFonts.emplace(key, font);
    }
    return font;
}

void FontLibrary::Trim()
{
    if (m_textFonts.size() <= kMaxOpenFonts) {
        return;
    }
    // Textures made from these fonts stay valid; only the font objects go.
    for (auto& [key, font] : m_textFonts) {
        // Closes every text font, even ones in use this frame, so pointers from Text die here. The
        // emoji font stays open.
        TTF_CloseFont(font);
    }
    m_textFonts.clear();
}

TTF_Font* FontLibrary::Emoji()
{
    if (!m_emojiTried) {
        m_emojiTried = true;
        m_emoji = Open(m_paths.emoji, kEmojiPointSize);
    }
    return m_emoji;
}

bool FontLibrary::HasEmojiGlyph(char32_t codePoint)
{
    TTF_Font* font = Emoji();
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(codePoint)) != 0;
}

}  // namespace render
