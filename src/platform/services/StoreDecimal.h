#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// A price as the store writes it: a decimal number kept exactly as digits and a scale, so revenue shares are
// computed without binary rounding ("0.99" x "0.63" is "0.6237", "1.00" x "0.63" is "0.6300").
class StoreDecimal {
public:
    // Longer numbers are refused, so the product of two of them always fits in 64 bits.
    static constexpr int kMaxDigits = 9;
    static constexpr int kMaxScale = 8;

    StoreDecimal() = default;

    // "12", "0.99", "-1.5"; nullopt for anything else (blanks, exponents, more than kMaxDigits digits).
    static std::optional<StoreDecimal> Parse(std::string_view text);

    // The exact product; its scale is the sum of both scales.
    StoreDecimal operator*(const StoreDecimal& other) const;
    bool operator==(const StoreDecimal& other) const = default;

    // The digits with as many fraction digits as the scale ("0.6300").
    std::string ToString() const;
    double ToDouble() const;
    float ToFloat() const { return static_cast<float>(ToDouble()); }

private:
    StoreDecimal(std::int64_t units, int scale) : m_units(units), m_scale(scale) {}

    std::int64_t m_units = 0;
    int m_scale = 0;
};

}  // namespace services
