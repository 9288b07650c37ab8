/*
 * Keeps a filtered string and redraws the label after a change. Text set by code and text typed by
 * the player pass the same character and length test.
 */
#include "game/core/TextField.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr const char* kCaret = "|";

}  // namespace

void TextField::SetValue(std::string text)
{
    m_text.clear();
    for (const char c : text) {
        // Bytes of non-ASCII characters fall outside this range whether char is signed or not. A
        // rejected character is skipped and the rest still read.
        if (c >= kFirstPrintable && c <= kLastPrintable && m_text.size() < maxLength) {
            m_text.push_back(c);
        }
    }
    Refresh();
}

void TextField::Update()
{
    if (!focused) {
        return;
    }
    const std::string& typed = GetEngine().GetInput().TextThisFrame();
    if (typed.empty()) {
        return;
    }
    // Handled in order, so "ab", backspace, "c" within one frame gives "ac".
    for (const char c : typed) {
        if (c == engine::Input::kBackspace) {
            if (!m_text.empty()) {
                m_text.pop_back();
            }
        } else if (c >= kFirstPrintable && c <= kLastPrintable && m_text.size() < maxLength) {
            m_text.push_back(c);
        }
    }
    Refresh();
}

void TextField::Refresh()
{
    engine::Text* text = label.Get();
    if (!text) {
        return;
    }
    if (m_text.empty() && !focused) {
        text->text = placeholder;
    } else {
        text->text = m_text + (focused ? kCaret : "");
    }
}

}  // namespace game
