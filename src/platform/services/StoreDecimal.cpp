#include "platform/services/StoreDecimal.h"

#include <cstdlib>

namespace services {

std::optional<StoreDecimal> StoreDecimal::Parse(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::int64_t units = 0;
    int scale = 0;
    int digits = 0;
    bool point = false;
    for (const char c : text) {
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        if (point && ++scale > kMaxScale) {
            return std::nullopt;
        }
        // Leading zeros count too: "0.99" uses three digits.
        if (++digits > kMaxDigits) {
            return std::nullopt;
        }
        units = units * 10 + (c - '0');
    }
    // Refuses "", "-", "." and "5.", but ".5" passes with one digit and scale 1.
    if (digits == 0 || (point && scale == 0)) {
        return std::nullopt;
    }
    // Trailing zeros stay in the scale, so "1.00" (100, scale 2) does not equal "1" (1, scale 0).
    return StoreDecimal(negative ? -units : units, scale);
}

StoreDecimal StoreDecimal::operator*(const StoreDecimal& other) const
{
    return StoreDecimal(m_units * other.m_units, m_scale + other.m_scale);
}

std::string StoreDecimal::ToString() const
{
    const bool negative = m_units < 0;
    const std::string digits = std::to_string(negative ? -m_units : m_units);
    const std::size_t scale = static_cast<std::size_t>(m_scale);
    // At least one digit before the point.
    const std::string padded = digits.size() <= scale ? std::string(scale + 1 - digits.size(), '0') + digits : digits;
    // With 5 units and scale 2, "5" is padded to "005", whole is 1 and the text becomes "0.05".
    const std::size_t whole = padded.size() - scale;
    std::string text = negative ? "-" : "";
    text += padded.substr(0, whole);
    if (scale > 0) {
        text += '.';
        text += padded.substr(whole);
    }
    return text;
}

double StoreDecimal::ToDouble() const
{
    return std::strtod(ToString().c_str(), nullptr);
}

}  // namespace services
