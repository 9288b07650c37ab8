/*
 * Picks one line for the loading screen when it starts. Start reads the tip lists, updates the
 * stored count of play days, and passes that count, the amount spent and a random draw to
 * ChooseGroup. ListOf turns the group into a list, from which a second draw takes an entry, and
 * TipText translates it. Whatever is missing on the way leads to the blank line rather than a
 * stop.
 */
#include "game/core/TipAndTrick.h"

#include "game/data/ConfigLookup.h"
#include "game/data/PlayerClassifyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// Dropping empty entries here means a list that is not empty can yield only real text, so the
// later draw needs no check of its own.
void ReadList(const json::Json& object, std::string_view key, std::vector<std::string>& list)
{
    json::Read(object, key, list);
    std::erase_if(list, [](const std::string& entry) { return entry.empty(); });
}

std::string DateText(const services::LocalDate& date)
{
    return services::WallClock::Format(date, std::string(TipAndTrick::kDatePattern)) +
           std::string(TipAndTrick::kMidnight);
}

}  // namespace

std::optional<TipList> TipList::FromJson(std::string_view text, std::string_view source)
{
    return config::ReadRecord<TipList>(text, source);
}

void TipList::ReadJson(const json::Json& object)
{
    ReadList(object, "NewUser", NewUser);
    ReadList(object, "CasualUser", CasualUser);
    ReadList(object, "PaidUser", PaidUser);
}

// The result names a list, not the player's kind: the draw sometimes gives a player the next
// kind's tips. On day 7 a draw of 0.5 gives NewUser and 0.9 gives CasualUser; on day 10 the same
// draws give CasualUser and PaidUser. After day 15 a payer gets CasualUser at 0.2 and PaidUser at
// 0.5.
TipAndTrick::TipGroup TipAndTrick::ChooseGroup(int dayCount, float userIapValue, float r)
{
    if (dayCount <= kNewUserDays) {
        return r <= kMainListChance ? TipGroup::NewUser : TipGroup::CasualUser;
    }
    if (dayCount <= kCasualUserDays) {
        return r <= kMainListChance ? TipGroup::CasualUser : TipGroup::PaidUser;
    }
    // A long-time player who never paid gets no tip at all.
    if (userIapValue <= 0.0f) {
        return TipGroup::None;
    }
    return r <= kLongTimeCasualChance ? TipGroup::CasualUser : TipGroup::PaidUser;
}

// The pointer refers into `tips` and is valid only as long as that object; null stands for no
// group.
const std::vector<std::string>* TipAndTrick::ListOf(const TipList& tips, TipGroup group)
{
    switch (group) {
    case TipGroup::NewUser: return &tips.NewUser;
    case TipGroup::CasualUser: return &tips.CasualUser;
    case TipGroup::PaidUser: return &tips.PaidUser;
    case TipGroup::None: break;
    }
    return nullptr;
}

// The first day counts as 0, because today is stored before the comparison. Play on the 1st, 2nd
// and 5th of a month gives 0, 1 and 2: skipped days add nothing, and further starts on the same
// day leave the count alone.
int TipAndTrick::CountPlayDay(services::SettingsStore& settings, const services::LocalDate& today)
{
    if (!settings.HasKey(kTotalDayPlayKey)) {
        settings.SetInt(kTotalDayPlayKey, 0);
    }
    if (!settings.HasKey(kLastDateKey)) {
        settings.SetString(kLastDateKey, DateText(today));
    }
    int count = settings.GetInt(kTotalDayPlayKey, 0);
    const std::string stored = settings.GetString(kLastDateKey);
    services::LocalDate lastDay;
    // Only the part before the first space is parsed; a stored value without a space is parsed
    // whole.
    if (!services::WallClock::Parse(stored.substr(0, stored.find(' ')), std::string(kDatePattern), lastDay)) {
        // Counting a day on a date we cannot read would be a guess; start the days from today instead.
        LOG_WARNING << "The stored " << kLastDateKey << " \"" << stored << "\" is no date; today is stored";
        settings.SetString(kLastDateKey, DateText(today));
        return count;
    }
    // The test is for a different date, not a later one, so a clock set back also adds a day.
    if (!(lastDay == today)) {
        ++count;
        settings.SetInt(kTotalDayPlayKey, count);
        settings.SetString(kLastDateKey, DateText(today));
    }
    return count;
}

void TipAndTrick::Start()
{
    engine::Engine& engine = GetEngine();
    tmpTip = GetObject().GetComponent<engine::Text>();
    if (const auto* files = engine.Service<services::Files>()) {
        if (std::optional<std::string> text = files->LoadResourceText(kTipsText)) {
            if (std::optional<TipList> read = TipList::FromJson(*text)) {
                tipList = std::move(*read);
            }
        } else {
            LOG_WARNING << "No built-in " << kTipsText << " text; the loading screen shows no tip";
        }
    }

    // These defaults stay when a service is absent, and day 0 then falls in the new player's
    // range.
    int dayCount = 0;
    float userIapValue = 0.0f;
    auto* settings = engine.Service<services::SettingsStore>();
    const auto* clock = engine.Service<services::WallClock>();
    if (settings && clock) {
        dayCount = CountPlayDay(*settings, clock->Today());
        userIapValue = settings->GetFloat(PlayerClassifyController::kUserIapValueKey, 0.0f);
    } else {
        LOG_WARNING << "No settings or clock: the play days are not counted";
    }

    std::string shown(kNoTip);
    const TipGroup group = ChooseGroup(dayCount, userIapValue, engine.Rand().Value());
    // An empty list is skipped, so Range has at least one index to draw from.
    if (const std::vector<std::string>* list = ListOf(tipList, group); list && !list->empty()) {
        const int index = engine.Rand().Range(0, static_cast<int>(list->size()));
        shown = TipText((*list)[static_cast<std::size_t>(index)]);
    }
    if (engine::Text* label = tmpTip.Get()) {
        label->text = shown;
    } else {
        LOG_WARNING << "The tip on " << DebugName() << " has no label to show it";
    }
}

std::string TipAndTrick::TipText(const std::string& entry) const
{
    const auto* localization = GetEngine().Service<services::Localization>();
    // Without the service, or for an entry that is not a known key, the entry itself is the text.
    return localization && localization->HasKey(entry) ? localization->Get(entry) : entry;
}

}  // namespace game
