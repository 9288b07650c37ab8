/*
 * Converts achievement ids between enumerator, number and text. A name carries the enumerator's
 * own number while values start at 0, so both directions shift by one and treat Achivement_0
 * apart: value 6 gives "Achivement_7", which parses back to 6, and value 26 gives "Achivement_0".
 */
#include "game/retention/AchivementID.h"

#include <charconv>

namespace game {
namespace {

constexpr std::string_view kPrefix = "Achivement_";
// The enumerators are numbered from Achivement_1 = 0 up to Achivement_26 = 25; Achivement_0 comes last.
constexpr int kSpareValue = static_cast<int>(AchivementID::Achivement_0);

}  // namespace

std::string AchivementIDName(AchivementID id)
{
    const int value = static_cast<int>(id);
    if (value < 0 || value >= kAchivementIDCount) {
        return {};
    }
    const int number = value == kSpareValue ? 0 : value + 1;
    return std::string(kPrefix) + std::to_string(number);
}

std::optional<AchivementID> ParseAchivementID(std::string_view name)
{
    if (!name.starts_with(kPrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kPrefix.size());
    int number = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The number must fill the whole rest of the text, so "Achivement_7x" and a bare "Achivement_"
    // are refused.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        return std::nullopt;
    }
    // One spelling per value: "Achivement_07" is not an id.
    if (digits.size() > 1 && digits.front() == '0') {
        return std::nullopt;
    }
    if (number == 0) {
        return AchivementID::Achivement_0;
    }
    // kSpareValue is 26, also the highest numbered name: "Achivement_26" passes as value 25,
    // "Achivement_27" does not.
    if (number < 1 || number > kSpareValue) {
        return std::nullopt;
    }
    return static_cast<AchivementID>(number - 1);
}

std::optional<AchivementID> AchivementIDFromValue(int value)
{
    if (value < 0 || value >= kAchivementIDCount) {
        return std::nullopt;
    }
    return static_cast<AchivementID>(value);
}

}  // namespace game
