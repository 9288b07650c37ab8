#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonFields.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Text;
}

namespace services {
class SettingsStore;
struct LocalDate;
}  // namespace services

namespace game {

// The loading tips, one list per kind of player (built-in text "tips_tricks"). An entry is a localisation
// key, or a text shown as it is.
struct TipList {
    std::vector<std::string> NewUser;
    std::vector<std::string> CasualUser;
    std::vector<std::string> PaidUser;

    // Missing lists stay empty; empty entries are dropped. nullopt when the text is not a JSON object.
    static std::optional<TipList> FromJson(std::string_view text, std::string_view source = "tips_tricks");
    void ReadJson(const json::Json& object);
};

// The tip line of the loading screen: when the screen starts it counts the days on which the game was
// played and shows a tip for a new, a casual or a paying player. It lives as long as the "Loading" scene.
class TipAndTrick : public engine::Component {
public:
    static constexpr std::string_view kTipsText = "tips_tricks";
    static constexpr std::string_view kTotalDayPlayKey = "total_day_play";
    static constexpr std::string_view kLastDateKey = "last_date";
    // "last_date" is written as "yyyy/MM/dd HH:mm:ss" at local midnight; only the date part is read back.
    static constexpr std::string_view kDatePattern = "yyyy/MM/dd";
    static constexpr std::string_view kMidnight = " 00:00:00";
    // Days up to these counts are a new, then a casual player's.
    static constexpr int kNewUserDays = 7;
    static constexpr int kCasualUserDays = 15;
    static constexpr float kMainListChance = 0.7f;
    static constexpr float kLongTimeCasualChance = 0.3f;
    // Shown when there is no tip, so the label keeps its line.
    static constexpr std::string_view kNoTip = " ";

    enum class TipGroup { None, NewUser, CasualUser, PaidUser };

    engine::WeakRef<engine::Text> tmpTip;
    TipList tipList;

    // The list for a player on `dayCount` play days with `userIapValue` spent, for a draw r in [0, 1].
    static TipGroup ChooseGroup(int dayCount, float userIapValue, float r);
    static const std::vector<std::string>* ListOf(const TipList& tips, TipGroup group);
    // Stores 0 and today when absent; one more day when today differs from "last_date". Returns the count.
    static int CountPlayDay(services::SettingsStore& settings, const services::LocalDate& today);

protected:
    void Start() override;

private:
    std::string TipText(const std::string& entry) const;
};

}  // namespace game
