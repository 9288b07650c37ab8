#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace render {

// Where the fonts are: the Debian font packages the game depends on.
struct FontPaths {
    std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

// The open fonts: the text font in each size and weight asked for, and the colour emoji font. A font that
// cannot be opened is logged once and answered with null from then on, so callers skip what it would draw.
class FontLibrary {
public:
    // The colour emoji font holds bitmaps of this one size; other sizes are scaled textures.
    static constexpr int kEmojiPointSize = 109;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 400;
    // Sizes follow the window height, so a resizing window would open fonts without end.
    static constexpr std::size_t kMaxOpenFonts = 24;

    explicit FontLibrary(FontPaths paths = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The text font at `pixelSize` (clamped to the range above), or null. Good until the next Trim.
    TTF_Font* Text(int pixelSize, bool bold);
    // Closes the text fonts when more than kMaxOpenFonts are open; call between frames.
    void Trim();
    TTF_Font* Emoji();
    bool HasEmojiGlyph(char32_t codePoint);

    static int ClampSize(int pixelSize);

private:
    TTF_Font* Open(const std::string& path, int pointSize);

    FontPaths m_paths;
    bool m_ready = false;
    std::map<std::pair<int, bool>, TTF_Font*> m_textFonts;
    TTF_Font* m_emoji = nullptr;
    bool m_emojiTried = false;
    std::set<std::string> m_failedPaths;
};

}  // namespace render
