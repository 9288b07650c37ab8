#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// The achievements. Saved records name them by the enumerator's text ("Achivement_7"), panel rows by the value.
// `Achivement_0` is the spare value: it counts every served dish of the dish table.
enum class AchivementID {
    Achivement_1 = 0,
    Achivement_2,
    Achivement_3,
    Achivement_4,
    Achivement_5,
    Achivement_6,
    Achivement_7,
    Achivement_8,
    Achivement_9,
    Achivement_10,
    Achivement_11,
    Achivement_12,
    Achivement_13,
    Achivement_14,
    Achivement_15,
    Achivement_16,
    Achivement_17,
    Achivement_18,
    Achivement_19,
    Achivement_20,
    Achivement_21,
    Achivement_22,
    Achivement_23,
    Achivement_24,
    Achivement_25,
    Achivement_26,
    Achivement_0,
};

inline constexpr int kAchivementIDCount = 27;

// "Achivement_7" for Achivement_7; "" for a value outside the enumeration.
std::string AchivementIDName(AchivementID id);
// The enumerator a saved or configured name stands for; nullopt for an unknown name.
std::optional<AchivementID> ParseAchivementID(std::string_view name);
// The enumerator of a panel row's value 0..26; nullopt outside it.
std::optional<AchivementID> AchivementIDFromValue(int value);

}  // namespace game
