/*
 * Works out a spending class from the stored purchase value and the granted keys, and a difficulty
 * tier from runs of recent level results. The class is not cached: each getter computes it again
 * from the settings store, so a decay written by RefreshPlayerClassify shows at the next read.
 * LoadData replaces the thresholds and ad lists that those getters use. The tier is kept in the
 * progress store's gameData, where SaveGameResult sends each result and GetPlayerTier reads the
 * tier back.
 */
#include "game/data/PlayerClassifyController.h"

#include <charconv>
#include <optional>
#include <string>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/AdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// Any result code from the plain win upwards counts as a win.
constexpr int kResultWinFloor = GameData::kResultWon;
// Five wins in a row make the game harder; three losses after continues make it easier.
constexpr int kWinsForHarder = 5;
constexpr int kContinueLossesForEasier = 3;
// Plain losses lower the tier sooner from the harder tier (3) than from the normal one (4).
constexpr int kPlainLossesFromNormal = 4;
constexpr int kPlainLossesFromHarder = 3;

// Reads a threshold, or its built-in default with a log line when the configuration has too few.
template <typename T>
T Threshold(const std::vector<T>& values, std::size_t index, T fallback, const char* what)
{
    if (index >= values.size()) {
        LOG_WARNING << "Player classification has no " << what << " threshold " << index << "; " << fallback
                    << " is used";
        return fallback;
    }
    return values[index];
}

// Length of the unbroken run at the newest end whose results satisfy `matches`.
template <typename Pred>
int RunAtEnd(std::span<const int> records, Pred matches)
{
    int run = 0;
    // Walks back from the newest result and stops at the first mismatch. For 5, 0, 0, 1 with 1 as
    // the newest, the continue-loss run is 1 and the plain-loss run is 0, as the older zeros are
    // not at the end.
    for (auto it = records.rbegin(); it != records.rend() && matches(*it); ++it) {
        ++run;
    }
    return run;
}

std::optional<PlayerClassifyData> ReadClassifyData(const std::optional<std::string>& text, std::string_view what)
{
    if (!text) {
        return std::nullopt;
    }
    const std::optional<json::Json> parsed = json::Parse(*text, what);
    // Missing text, text that does not parse and JSON that is not an object all give the same
    // empty result, so the caller needs only one test to try its next source.
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    PlayerClassifyData data;
    data.ReadJson(*parsed);
    // An incomplete record is refused as a whole, so thresholds of one source are not mixed with
    // ad lists of another.
    if (!data.IsComplete()) {
        LOG_WARNING << "The " << what << " lacks thresholds or per-class ad settings";
        return std::nullopt;
    }
    return data;
}

}  // namespace

PlayerClassifyController* PlayerClassifyController::Instance(engine::Engine& engine)
{
    return engine.Instance<PlayerClassifyController>();
}

void PlayerClassifyController::Start()
{
    // A copy that loses the claim leaves before the refresh, so it touches neither the play-day
    // count nor the purchase value.
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A player classification already runs; the copy on " << DebugName() << " removes its object";
        GetObject().Destroy();
        return;
    }
    // Runs before the log line, so the logged class already includes a decay made at this start.
    // The log adds one: class 0 prints as 1.
    RefreshPlayerClassify();
    LOG_INFO << "Player Classify: " << GetPlayerClassifyLevel() + 1;
    GetObject().DontDestroyOnLoad();
}

void PlayerClassifyController::LoadData()
{
    using Source = FirebaseServiceController::ConfigSource;
    engine::Engine& engine = GetEngine();
    std::optional<PlayerClassifyData> data = ReadClassifyData(
        FirebaseServiceController::GetPlayerClassifyData(engine, Source::Remote), "player classification");
    if (!data) {
        LOG_WARNING << "Reading the built-in player classification instead";
        data = ReadClassifyData(FirebaseServiceController::GetPlayerClassifyData(engine, Source::BuiltIn),
                                "built-in player classification");
    }
    if (data) {
        m_playerClassifyData = std::move(*data);
    } else {
        // What stays is the record's defaults or whatever SetPlayerClassifyData or an earlier load
        // put there.
        LOG_ERROR << "No player classification could be read; the current thresholds stay";
    }

    // Comes after the data is stored, since the ad settings are picked from it, and runs even when
    // neither text could be read.
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->InitAds();
    } else {
        LOG_WARNING << "No ad broker runs; its settings are not handed over";
    }
}

// Tests go from the highest class down and the first match wins. With money thresholds 5.99 and
// 19.99, a value of 25 gives class 5, 7.5 gives 4 and 0.04 gives 3. A value of 0.01 gives 0
// whatever the key total. With no purchase value, 20 keys under thresholds 15 and 30 give class 1.
int PlayerClassifyController::ClassifyLevel(float iapValue, int totalKeys, const PlayerClassifyData& data)
{
    if (iapValue >= Threshold(data.moneyThresholds, 1, 19.99f, "money")) {
        return 5;
    }
    if (iapValue >= Threshold(data.moneyThresholds, 0, 5.99f, "money")) {
        return 4;
    }
    if (iapValue >= kSpenderThreshold) {
        return 3;
    }
    if (iapValue != 0.0f) {
        return 0;  // a spender whose value has decayed
    }
    if (totalKeys >= Threshold(data.keyThresholds, 1, 30, "key")) {
        return 2;
    }
    if (totalKeys >= Threshold(data.keyThresholds, 0, 15, "key")) {
        return 1;
    }
    return 0;
}

int PlayerClassifyController::GetPlayerClassifyLevel() const
{
    engine::Engine& engine = GetEngine();
    const services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    // Without a settings store the value reads as 0, so the player is classed by keys.
    const float value = settings ? settings->GetFloat(kUserIapValueKey, 0.0f) : 0.0f;
    int keys = 0;
    if (value == 0.0f) {
        // Only a player who never paid is classed by keys.
        if (DataController* store = DataController::Instance(engine)) {
            keys = store->GetTotalKeyGranted();
        }
    }
    return ClassifyLevel(value, keys, m_playerClassifyData);
}

// Keeps the text "count_date" in the settings, where count is the number of days on which the game
// was started, and lowers an old purchase value once that count is high enough. Without settings
// or clock it changes nothing.
void PlayerClassifyController::RefreshPlayerClassify()
{
    engine::Engine& engine = GetEngine();
    services::SettingsStore* settings = engine.Service<services::SettingsStore>();
    const services::WallClock* clock = engine.Service<services::WallClock>();
    if (!settings || !clock) {
        LOG_WARNING << "No settings or clock: the play days of the purchase decay are not counted";
        return;
    }
    const services::LocalDate today = clock->Today();
    const std::string pattern(kDatePattern);
    const std::string todayText = services::WallClock::Format(today, pattern) + std::string(kMidnight);

    // A missing entry reads as count 0 on today, so the day comparison below finds no change.
    const std::string stored = settings->GetString(kIapActiveDateKey, "0_" + todayText);
    const std::size_t split = stored.find('_');
    // With no '_' in the text, substr takes all of it as the count and the date is left empty.
    const std::string countText = stored.substr(0, split);
    const std::string dateText = split == std::string::npos ? std::string() : stored.substr(split + 1);

    int count = 0;
    services::LocalDate lastDay = today;
    const auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    // The number must fill the whole part: "12a" stops at the letter and is refused. The count
    // then restarts at 0 and lastDay stays today, so no day is added.
    if (error != std::errc() || end != countText.data() + countText.size()) {
        LOG_WARNING << "Not Parse!!";
        count = 0;
    } else if (!services::WallClock::Parse(dateText.substr(0, dateText.find(' ')), pattern, lastDay)) {
        LOG_WARNING << "Not Parse!!";
        // The count that was read is kept; only the day falls back to today, so nothing is added
        // or written back.
        lastDay = today;
    }

    // Any change of day adds exactly one, however long the gap: a return after ten days raises a
    // count of 7 to 8. A second run on the same day adds nothing.
    if (!(lastDay == today)) {
        count += 1;
        settings->SetString(kIapActiveDateKey, std::to_string(count) + "_" + todayText);
    }

    // The day count above goes on for everyone; the decay below needs a positive purchase value.
    if (settings->GetFloat(kUserIapValueKey, 0.0f) <= 0.0f) {
        return;
    }
    // A value of 25 is class 5; at counts 8 to 15 it is cut to 0.04, which is class 3, and from 16
    // on to 0.01, which is class 0. Class 3 is left alone in the first window. The level tests
    // also keep an already lowered value from being written again at later starts.
    const int level = GetPlayerClassifyLevel();
    if (count >= kFirstDecayDay && count < kSecondDecayDay) {
        if (level >= 4) {
            settings->SetFloat(kUserIapValueKey, kSpenderThreshold);
        }
    } else if (count >= kSecondDecayDay) {
        if (level >= 3) {
            settings->SetFloat(kUserIapValueKey, kDecayedSpenderValue);
        }
    }
}

AdsSettings PlayerClassifyController::GetAdsSettings() const
{
    const int level = GetPlayerClassifyLevel();
    const auto& collection = m_playerClassifyData.adsSettingsCollection;
    // The ad list is empty until data has been loaded or set, so a valid class can still lie past
    // its end.
    if (level < 0 || level >= static_cast<int>(collection.size())) {
        LOG_WARNING << "No ad settings for player class " << level << "; the defaults are used";
        return AdsSettings{};
    }
    return collection[static_cast<std::size_t>(level)];
}

AdsFullCondition PlayerClassifyController::GetAdsFullCondition() const
{
    const int level = GetPlayerClassifyLevel();
    const auto& conditions = m_playerClassifyData.adsFullConditions;
    if (level < 0 || level >= static_cast<int>(conditions.size())) {
        LOG_WARNING << "No interstitial pacing for player class " << level << "; the defaults are used";
        return AdsFullCondition{};
    }
    return conditions[static_cast<std::size_t>(level)];
}

void PlayerClassifyController::SaveGameResult(bool gameResult, bool isUseItem)
{
    // The run's own counters rise even when no progress store is there to record the result.
    if (gameResult) {
        ++m_winCount;
    } else {
        ++m_loseCount;
    }
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        LOG_WARNING << "No progress store runs; the level result is not recorded";
        return;
    }
    store->gameData.SaveGameResult(gameResult, isUseItem, store->currentChapter);
}

int PlayerClassifyController::GetPlayerTier() const
{
    DataController* store = DataController::Instance(GetEngine());
    // Early chapters play at the normal tier whatever tier the save record holds.
    if (!store || store->currentChapter < kTierFromChapter) {
        return kTierNormal;
    }
    return store->gameData.PlayerTier();
}

// Picks the next tier from the three runs at the newest end. The records are only changed when the
// tier drops: four plain losses 0, 0, 0, 0 at the normal tier give the easier tier and leave -1,
// -1, -1, 0.
int PlayerClassifyController::UpdatePlayerTier(int currentTier, std::span<int> gameResultRecords)
{
    const std::span<const int> records(gameResultRecords.data(), gameResultRecords.size());
    const int wins = RunAtEnd(records, [](int r) { return r >= kResultWinFloor; });
    const int continueLosses = RunAtEnd(records, [](int r) { return r == GameData::kResultLostAfterContinue; });
    const int plainLosses = RunAtEnd(records, [](int r) { return r == GameData::kResultLost; });

    // A drop starts the count afresh from the newest result, so one more loss does not drop again.
    auto keepNewestOnly = [&] {
        // Writing i + 1 < size rather than i < size - 1 matters for an empty span, where the
        // unsigned subtraction would wrap to a huge number.
        for (std::size_t i = 0; i + 1 < gameResultRecords.size(); ++i) {
            gameResultRecords[i] = GameData::kEmptyResult;
        }
    };

    // Checked before the current tier, so five wins lead to the harder tier from any tier.
    if (wins >= kWinsForHarder) {
        return kTierHarder;
    }
    switch (currentTier) {
    case kTierNormal:
        // The two kinds of loss are separate runs and do not add up: a plain loss after two
        // continue losses makes the runs 0 and 1.
        if (continueLosses >= kContinueLossesForEasier || plainLosses >= kPlainLossesFromNormal) {
            keepNewestOnly();
            return kTierEasier;
        }
        break;
    case kTierHarder:
        if (continueLosses >= kContinueLossesForEasier || plainLosses >= kPlainLossesFromHarder) {
            keepNewestOnly();
            return kTierNormal;
        }
        break;
    case kTierEasier:
        // One win ends the easier tier; losses cannot lower it further.
        if (wins >= 1) {
            return kTierNormal;
        }
        break;
    default: break;
    }
    return currentTier;
}

}  // namespace game
