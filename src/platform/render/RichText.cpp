/*
 * Splits label markup into stretches of one colour and weight. Parse scans from left to right with
 * a stack of colours and a count of open bold tags, and passes the text between tags to Builder
 * with the state then in force. Builder copies the text and extends the last span when the style
 * has not changed.
 */
#include "platform/render/RichText.h"

#include <optional>

namespace render {
namespace {

std::optional<int> HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<engine::Color> ParseHexColor(std::string_view value, float baseAlpha)
{
    if (value.size() != 7 && value.size() != 9) {
        return std::nullopt;
    }
    if (value[0] != '#') {
        return std::nullopt;
    }
    // Alpha starts as the base alpha and is replaced only when a fourth pair of digits exists.
    float channels[4] = {0.0f, 0.0f, 0.0f, baseAlpha};
    // Steps over the '#' and then by pairs: "#FF8000" gives 255, 128 and 0, so about 1.0, 0.5 and
    // 0.0.
    for (std::size_t i = 1, channel = 0; i + 1 < value.size(); i += 2, ++channel) {
        const auto high = HexDigit(value[i]);
        const auto low = HexDigit(value[i + 1]);
        if (!high || !low) {
            return std::nullopt;
        }
        channels[channel] = static_cast<float>(*high * 16 + *low) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

class Builder {
public:
    explicit Builder(std::vector<TextSpan>& out) : m_out(out) {}

    void Append(std::string_view text, engine::Color color, bool bold)
    {
        if (text.empty()) {
            return;
        }
        // Merging matters because an unknown tag arrives in pieces: "a<x>b" is appended as "a",
        // "<" and "x>b", yet ends up as one span.
        if (!m_out.empty() && m_out.back().color == color && m_out.back().bold == bold) {
            m_out.back().text.append(text);
            return;
        }
        m_out.push_back({std::string(text), color, bold});
    }

private:
    std::vector<TextSpan>& m_out;
};

}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view markup, engine::Color baseColor, bool baseBold)
{
    std::vector<TextSpan> spans;
    Builder builder(spans);
    // The base colour at the bottom is never popped, so back() is valid throughout.
    std::vector<engine::Color> colors{baseColor};
    int boldDepth = 0;

    std::size_t i = 0;
    while (i < markup.size()) {
        // Worked out again each round, since the tag handled last may have changed the depth.
        const bool bold = baseBold || boldDepth > 0;
        const std::size_t open = markup.find('<', i);
        if (open == std::string_view::npos) {
            builder.Append(markup.substr(i), colors.back(), bold);
            break;
        }
        builder.Append(markup.substr(i, open - i), colors.back(), bold);
        const std::size_t close = markup.find('>', open);
        if (close == std::string_view::npos) {
            builder.Append(markup.substr(open), colors.back(), bold);
            break;
        }
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        bool known = true;
        if (tag == "b") {
            ++boldDepth;
        } else if (tag == "/b") {
            // Held at zero, so a stray closing tag cannot cancel a later opening one.
            boldDepth = boldDepth > 0 ? boldDepth - 1 : 0;
        } else if (tag == "/color") {
            if (colors.size() > 1) {
                colors.pop_back();
            }
        } else if (tag.substr(0, 6) == "color=") {
            if (auto color = ParseHexColor(tag.substr(6), baseColor.a)) {
                colors.push_back(*color);
            } else {
                known = false;
            }
        } else {
            known = false;
        }
        if (known) {
            i = close + 1;
        } else {
            // Not a tag of ours: the '<' is text, and scanning goes on right after it.
            builder.Append(markup.substr(open, 1), colors.back(), bold);
            // Moving on by one character, not past the '>', keeps real tags that follow a loose
            // '<'. In "1 < 2 <b>x" the first candidate is " 2 <b"; rejecting it still lets the
            // next round find <b>.
            i = open + 1;
        }
    }
    return spans;
}

}  // namespace render
