#pragma once

#include <string>

namespace game {

// The countdown texts of the menus. Both show only the hours, minutes and
// seconds of a duration: whole days are dropped, and a negative or zero
// duration shows as zero.
class ToolHelper {
public:
    // "hh:mm:ss". isOfflineReward does not change the text.
    static std::string GetTextTime(double sec, bool isOfflineReward);
    // Hours without a leading zero, then two-digit minutes: "1h02m".
    static std::string GetTextTimeLimit(double sec);
};

}  // namespace game
