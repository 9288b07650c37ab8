#pragma once

#include <cstddef>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Text;
}

namespace game {

// A one-line text entry: while focused it takes what the player types (printable ASCII only, up to
// maxLength characters; backspace removes the last one) and shows it in `label`, with a caret. An empty
// field shows `placeholder`. A tap on the field's button focuses it.
class TextField : public engine::Component {
public:
    static constexpr std::size_t kDefaultMaxLength = 32;

    engine::WeakRef<engine::Text> label;
    std::string placeholder;
    std::size_t maxLength = kDefaultMaxLength;
    bool focused = false;

    const std::string& Value() const { return m_text; }
    void SetValue(std::string text);
    void Focus() { focused = true; Refresh(); }

protected:
    void Start() override { Refresh(); }
    void Update() override;

private:
    void Refresh();

    std::string m_text;
};

}  // namespace game
