#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace render {

// A stretch of text in one colour and weight.
struct TextSpan {
    std::string text;
    engine::Color color;
    bool bold = false;
    bool operator==(const TextSpan&) const = default;
};

// The rich-text subset of UI labels: <color=#RRGGBB> (or #RRGGBBAA) ... </color> and <b> ... </b>, nested.
class RichText {
public:
    // Splits `markup` into spans; adjacent spans differ in colour or weight. A tag that is not one of ours, or a
    // malformed one, stays as literal text; a closing tag without its opening one is dropped; an unclosed tag
    // runs to the end. A six-digit colour keeps the base colour's alpha, so fading a label fades its tags too.
    static std::vector<TextSpan> Parse(std::string_view markup, engine::Color baseColor, bool baseBold);
};

}  // namespace render
