#pragma once

#include <string>

#include "platform/engine/ui/Graphic.h"

namespace engine {

// A UTF-8 label in its rectangle (it may hold emoji). Rich text supports
// <color=#RRGGBB>...</color> and <b>...</b>.
class Text : public Graphic {
public:
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    Text() { raycastTarget = false; color = Color::Black(); }

    std::string text;
    int fontSize = 28;  // canvas units
    Align alignment = Align::Center;
    bool wrap = true;
    bool richText = true;
    bool bold = false;
};

}  // namespace engine
