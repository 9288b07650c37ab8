#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// A tween key put together from words and numbers without a heap block: numbers are written as
// std::to_string writes them, into a buffer inside the object (a key longer than it still works,
// on the heap). For keys made every time a tween starts: `tweens...SetKey(KeyText() << "clock" << n)`.
class KeyText {
public:
    KeyText& operator<<(std::string_view text)
    {
        Append(text);
        return *this;
    }
    KeyText& operator<<(const char* text) { return *this << std::string_view(text); }
    KeyText& operator<<(const std::string& text) { return *this << std::string_view(text); }
    KeyText& operator<<(int value)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        Append({digits, static_cast<std::size_t>(end - digits)});
        return *this;
    }
    // "%f", as std::to_string(float) and std::to_string(double) write it.
    KeyText& operator<<(float value) { return *this << static_cast<double>(value); }
    KeyText& operator<<(double value)
    {
        char digits[48];
        const int length = std::snprintf(digits, sizeof digits, "%f", value);
        if (length >= 0 && static_cast<std::size_t>(length) < sizeof digits) {
            Append({digits, static_cast<std::size_t>(length)});
        } else {
            Append(std::to_string(value));  // a huge number
        }
        return *this;
    }

    std::string_view View() const { return m_long.empty() ? std::string_view(m_text, m_length) : m_long; }
    operator std::string_view() const { return View(); }  // NOLINT: passed where a key is taken
    std::string String() const { return std::string(View()); }

private:
    static constexpr std::size_t kCapacity = 96;

    void Append(std::string_view text)
    {
        if (m_long.empty() && m_length + text.size() <= kCapacity) {
            std::memcpy(m_text + m_length, text.data(), text.size());
            m_length += text.size();
            return;
        }
        if (m_long.empty()) {
            m_long.assign(m_text, m_length);
        }
        m_long.append(text);
    }

    char m_text[kCapacity];
    std::size_t m_length = 0;
    std::string m_long;  // the whole key, once it outgrew m_text
};

}  // namespace engine
