/*
 * Decides when rewarded videos and interstitials may be shown, hands each show to the first
 * provider that is ready, and keeps the view counts on disk. Each placement has a record that
 * joins limits from the settings with a count and a last view time from the save file; CanShowAds
 * tests it and OnWatchAdsCompleted updates and saves it. Showing a video does not count it, so the
 * caller has to report the completed view. Interstitials pass further tests for player class,
 * progress, event counts and elapsed time. Start binds the save file before loading, because both
 * loading and saving need it bound.
 */
#include "game/monetisation/AdsController.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "game/core/AudioController.h"
#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/JsonFields.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/OrvoAdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Trackable.h"
#include "platform/services/AdProvider.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// The music stops while a rewarded video plays and comes back when it closes.
void PauseMusic(engine::Engine& engine)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PauseMusic();
    }
}

void UnPauseMusic(engine::Engine& engine)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->UnPauseMusic();
    }
}

// The callbacks of one rewarded show. A network may report the reward or the close twice, or late (after a
// failed show, or once the next show runs): the reward counts once and only before the close, the close
// counts once, and both are let go at the close so nothing they hold outlives the show.
class VideoShow {
public:
    VideoShow(std::function<void()> earned, std::function<void()> closed)
        : m_earned(std::move(earned)), m_closed(std::move(closed))
    {
    }

    void Earn()
    {
        // An empty m_earned also marks a reward already given, so no separate flag is needed.
        if (m_ended || !m_earned) {
            return;
        }
        // Moved out and cleared before the call, so a provider that reports again from inside the
        // callback finds nothing to run. The explicit null matters because a moved-from
        // std::function has no guaranteed state.
        auto earned = std::move(m_earned);
        m_earned = nullptr;
        earned();
    }

    // False when the show had already closed.
    bool Close(engine::Engine& engine)
    {
        if (m_ended) {
            return false;
        }
        // Set first, so a close reported again from within the callback returns false and does not
        // resume the music twice.
        m_ended = true;
        m_earned = nullptr;
        auto closed = std::move(m_closed);
        m_closed = nullptr;
        // The music resumes before the callback runs. A callback that starts another video pauses
        // it again, and that pause then holds.
        UnPauseMusic(engine);
        if (closed) {
            closed();
        }
        return true;
    }

private:
    std::function<void()> m_earned;
    std::function<void()> m_closed;
    bool m_ended = false;
};

// A continuation that runs at most once, whoever calls it.
std::function<void()> Once(std::function<void()> callback)
{
    // An empty callback stays empty, so callers can still test the result before calling it.
    if (!callback) {
        return {};
    }
    // Copies of the returned function share this holder, so a call through one copy uses up the
    // callback for the others too.
    auto held = std::make_shared<std::function<void()>>(std::move(callback));
    return [held] {
        if (!*held) {
            return;
        }
        auto callback = std::move(*held);
        *held = nullptr;
        callback();
    };
}

// Drops the call when its target is gone.
std::function<void()> ForTarget(engine::WeakRef<engine::Component> target, std::function<void()> callback)
{
    if (!callback) {
        return {};
    }
    // The target is checked when the call arrives, not when it is wrapped, because it may be
    // destroyed while the ad is on screen.
    return [target, callback = std::move(callback)] {
        if (target.Get()) {
            callback();
        }
    };
}

}  // namespace

AdsController* AdsController::Instance(engine::Engine& engine)
{
    return engine.Instance<AdsController>();
}

void AdsController::Start()
{
    // An instance that fails the claim stops here and neither loads nor writes the bookkeeping.
    if (!ClaimLongLivedInstance(*this, "ad broker")) {
        return;
    }
    if (const auto* files = GetEngine().Service<services::Files>()) {
        m_file.Bind(*files);
    }
    LoadAdsData();
    m_interstitialDisplayedCount = 0;
    m_adsFullTimeStamp = kNoInterstitialYet;
}

void AdsController::SetAdsSettings(const AdsSettings& settings)
{
    m_adsSettings = settings;
    for (const AdsSetting& setting : m_adsSettings.adsSettings) {
        // try_emplace adds only missing names, so the counts and times of placements already known
        // survive new settings.
        m_placements.try_emplace(setting.adsName);
    }
    // Placements the new list no longer names fall back to its "default", not to the old list's limits.
    for (auto& [name, record] : m_placements) {
        const AdsSetting setting = SettingFor(name);
        record.adsQuota = setting.adsQuota;
        record.adsCooldown = setting.adsCooldown;
    }
}

void AdsController::SetAdsFullCondition(const AdsFullCondition& condition)
{
    m_adsFullCondition = condition;
    // Pacing supplied directly counts as present, which lifts the refusal at the top of
    // CanShowIntersAds.
    m_hasAdsFullCondition = true;
}

AdsSetting AdsController::SettingFor(std::string_view adsName) const
{
    const auto& list = m_adsSettings.adsSettings;
    // The placement's own name is tried first and the default entry second; when neither is
    // listed, the default values of AdsSetting apply.
    for (std::string_view name : {adsName, kDefaultPlacement}) {
        // The search runs from the back, so the last of several entries with the same name wins.
        auto it = std::find_if(list.rbegin(), list.rend(), [name](const AdsSetting& s) { return s.adsName == name; });
        if (it != list.rend()) {
            return *it;
        }
    }
    return AdsSetting{};
}

void AdsController::InitAds()
{
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine());
    if (!classify) {
        LOG_WARNING << "No player classification runs; the ad settings stay as they are";
        return;
    }
    // The class's entry, or the record defaults (logged by the classification) when the record lacks it.
    m_adsFullCondition = classify->GetAdsFullCondition();
    const int playerClass = classify->GetPlayerClassifyLevel();
    // The class serves as an index into the list: with three entries, classes 0 to 2 have pacing,
    // while -1 and 3 do not and get no interstitials.
    m_hasAdsFullCondition =
        playerClass >= 0 && playerClass < static_cast<int>(classify->playerClassifyData().adsFullConditions.size());
    // Cleared so that a new class without pacing is logged once more.
    m_missingPacingLogged = false;
    // A class change moves the limits, not the views already counted. Nothing is saved: the next view saves.
    SetAdsSettings(classify->GetAdsSettings());
}

// The order is the priority, since callers take the first provider that is ready: the ad service
// comes before the in-house promo. The pointers are borrowed, and the list is built anew for each
// call so it reflects what exists at that moment.
std::vector<services::AdProvider*> AdsController::Providers() const
{
    std::vector<services::AdProvider*> providers;
    if (auto* provider = GetEngine().Service<services::AdProvider>()) {
        providers.push_back(provider);
    }
    if (auto* promo = OrvoAdsController::Instance(GetEngine())) {
        providers.push_back(promo);
    }
    return providers;
}

bool AdsController::IsRewardVideoAdsReady() const
{
    for (services::AdProvider* provider : Providers()) {
        if (provider->IsVideoRewardAdsReady()) {
            return true;
        }
    }
    return false;
}

double AdsController::Now() const
{
    const auto* clock = GetEngine().Service<services::WallClock>();
    if (!clock) {
        LOG_WARNING << "No wall clock service; the ad bookkeeping reads the time as 0";
        return 0.0;
    }
    // The bookkeeping runs on the device's local clock, as its saved stamps always have.
    return clock->UtcNow() + clock->LocalOffsetSeconds() - DataController::kTimeBaseEpochOffset;
}

AdsController::PlacementRecord& AdsController::Record(std::string_view adsName)
{
    auto it = m_placements.find(std::string(adsName));
    if (it != m_placements.end()) {
        return it->second;
    }
    // A placement the class settings do not name is rationed by the "default" setting, and its views are
    // counted under its own name so it cannot be shown without limit.
    PlacementRecord record;
    const AdsSetting setting = SettingFor(adsName);
    record.adsQuota = setting.adsQuota;
    record.adsCooldown = setting.adsCooldown;
    LOG_INFO << "Ad placement \"" << adsName << "\" has no setting; it follows the default quota";
    return m_placements.emplace(std::string(adsName), record).first->second;
}

bool AdsController::CanShowAds(std::string_view adsName)
{
    // Asking about an unknown placement creates its record, which the next save then writes along
    // with the rest.
    PlacementRecord& record = Record(adsName);
    const double elapsed = Now() - record.lastViewTime;
    // The count expires by time since the last view, not at a calendar boundary. With a quota of
    // 3, a placement seen three times is refused until the last view is older than
    // kCountResetSeconds.
    if (elapsed > kCountResetSeconds) {
        record.viewCount = 0;
    }
    // Both limits are strict: a quota of 3 allows views at counts 0, 1 and 2, and a cooldown of 60
    // refuses at exactly 60 seconds.
    return record.viewCount < record.adsQuota && elapsed > record.adsCooldown;
}

void AdsController::ShowVideoReward(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed)
{
    for (services::AdProvider* provider : Providers()) {
        if (!provider->IsVideoRewardAdsReady()) {
            continue;
        }
        engine::Engine* engine = &GetEngine();
        // Paused before the provider is called, so a close reported straight away from inside
        // ShowVideoAds still resumes the music afterwards.
        PauseMusic(*engine);
        // Both provider callbacks share ownership, so the show's state lasts until the provider
        // has released them both.
        auto show = std::make_shared<VideoShow>(std::move(onUserEarnedReward), std::move(onAdClosed));
        // The engine outlives every show: the overlay dies with it.
        provider->ShowVideoAds([show] { show->Earn(); }, [engine, show] { show->Close(*engine); });
        return;
    }
    // Neither callback runs in this case, so a caller must not wait for the close without checking
    // IsRewardVideoAdsReady first.
    LOG_INFO << "No rewarded video is ready; nothing is shown";
}

void AdsController::ShowVideoReward(engine::Component& target, std::function<void()> onUserEarnedReward,
                                    std::function<void()> onAdClosed)
{
    // Only the caller's callbacks depend on the target. The close itself is handled by VideoShow,
    // so the music resumes even when the target is gone.
    const engine::WeakRef<engine::Component> weak(&target);
    ShowVideoReward(ForTarget(weak, std::move(onUserEarnedReward)), ForTarget(weak, std::move(onAdClosed)));
}

void AdsController::OnWatchAdsCompleted(std::string_view adsName)
{
    FirebaseServiceController::TrackingAdsViewed(GetEngine(), std::string(adsName));
    PlacementRecord& record = Record(adsName);
    record.viewCount += 1;
    record.lastViewTime = Now();
    // Saved with each view, so restarting the game does not give the quota back.
    SaveAdsData();
}

void AdsController::ResetAdsCount(std::string_view adsName)
{
    // Only the count is cleared: the last view time stays, so the cooldown still applies. The
    // change is in memory until the next save.
    Record(adsName).viewCount = 0;
}

// This is more than a query: a refused pause, fail or win request advances its counter. Call it
// once per event, because asking twice for the same event brings the next interstitial closer.
bool AdsController::CanShowIntersAds(int chap, int Level, int type)
{
    if (!m_hasAdsFullCondition) {
        if (!m_missingPacingLogged) {
            m_missingPacingLogged = true;
            LOG_WARNING << "No interstitial pacing for this player; no interstitial is offered";
        }
        return false;
    }
    if (const DataController* store = DataController::Instance(GetEngine()); store && store->RemoveAds() == 1) {
        return false;
    }
    if (!CanShowAds(kNoInterstitialPlacement)) {
        return false;
    }
    if (const auto* settings = GetEngine().Service<services::SettingsStore>()) {
        const float iapValue = settings->GetFloat(PlayerClassifyController::kUserIapValueKey, 0.0f);
        const PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine());
        const std::vector<float> thresholds =
            classify ? classify->playerClassifyData().moneyThresholds : PlayerClassifyData{}.moneyThresholds;
        // A stored IAP value at or above the first threshold ends interstitials for the player. An
        // empty threshold list skips the test, and without a classification the built-in defaults
        // are used.
        if (!thresholds.empty() && iapValue >= thresholds.front()) {
            return false;
        }
    }
    // With Chap 1 and Level 5 in the condition, chapter 1 level 4 is refused, chapter 1 level 5
    // goes on, and chapter 2 goes on from its first level.
    if (m_adsFullCondition.Chap >= chap && Level < m_adsFullCondition.Level) {
        return false;
    }
    switch (type) {
    case kIntersPause:
        // With PauseCount 2 and the counter at 0, two requests are refused while it climbs to 2,
        // and the third goes on and restarts it. A PauseCount of -1 refuses pause interstitials
        // altogether.
        if (m_adsFullConditionPauseCount < m_adsFullCondition.PauseCount || m_adsFullCondition.PauseCount == -1) {
            ++m_adsFullConditionPauseCount;
            return false;
        }
        m_adsFullConditionPauseCount = 0;
        break;
    case kIntersFail:
        // Failures count in the same way but have no special -1 value; a FailCount of 0 lets the
        // request go on at once.
        if (m_adsFullConditionFailCount < m_adsFullCondition.FailCount) {
            ++m_adsFullConditionFailCount;
            return false;
        }
        m_adsFullConditionFailCount = 0;
        break;
    case kIntersWin:
        if (m_adsFullConditionWinCount < m_adsFullCondition.WinCount) {
            ++m_adsFullConditionWinCount;
            return false;
        }
        m_adsFullConditionWinCount = 0;
        break;
    // Other types have no counter and depend only on the time and provider tests below.
    default:
        break;
    }
    // Measured on the engine's clock, unlike the placement cooldowns, which use wall time. With a
    // stamp of 100 and a TimeCheck of 60, time 160 is still refused.
    if (GetEngine().Time().Time() - m_adsFullTimeStamp <= m_adsFullCondition.TimeCheck) {
        return false;
    }
    for (services::AdProvider* provider : Providers()) {
        if (provider->IsInterstitialAdsReady()) {
            return true;
        }
    }
    return false;
}

void AdsController::ShowInterstitial(std::function<void()> onIntersAdsClosed)
{
    // Callers wait for the continuation to go on (the win panel loads the menu in it): it always runs, once.
    std::function<void()> continuation = Once(std::move(onIntersAdsClosed));
    const double now = GetEngine().Time().Time();
    // The wait is tested again here, so a caller that skipped CanShowIntersAds cannot show two in
    // quick succession. The continuation runs at once in its place.
    if (now - m_adsFullTimeStamp <= m_adsFullCondition.TimeCheck) {
        if (continuation) {
            continuation();
        }
        return;
    }
    m_adsFullTimeStamp = now;
    for (services::AdProvider* provider : Providers()) {
        if (!provider->IsInterstitialAdsReady()) {
            LOG_INFO << "No Interestitial Ads to show on " << provider->Name();
            continue;
        }
        // A shown interstitial restarts all three counters, whichever event led to it, so the
        // other events must build up again as well.
        m_adsFullConditionPauseCount = 0;
        m_adsFullConditionWinCount = 0;
        m_adsFullConditionFailCount = 0;
        ++m_interstitialDisplayedCount;
        // The continuation is moved away here, so the loop has to end at once: another pass would
        // have nothing left to hand over.
        provider->ShowInterstitial(std::move(continuation));
        return;
    }
    // Reached when no provider was ready; without this call the caller would never go on.
    if (continuation) {
        continuation();
    }
}

void AdsController::ResetTimeStamp()
{
    // Starts the interstitial wait without an ad, so none is offered until TimeCheck has passed
    // from now.
    m_adsFullTimeStamp = GetEngine().Time().Time();
}

void AdsController::LoadAdsData()
{
    const auto* files = GetEngine().Service<services::Files>();
    if (!files || !m_file.IsBound()) {
        LOG_WARNING << "No data folder; the ad bookkeeping lives in memory only";
        return;
    }
    const SaveFile::LoadOutcome outcome = m_file.Load(*files, [this](const std::string& text) {
        const json::Json root = json::Json::parse(text);
        const json::Json& collection = root.at("adsCollection");
        if (!collection.is_array()) {
            throw std::runtime_error("adsCollection is not an array");
        }
        // Entries are gathered here first, so an exception partway through leaves m_placements
        // untouched. When a name appears twice, the later entry wins.
        std::map<std::string, PlacementRecord> loaded;
        for (const json::Json& entry : collection) {
            if (!entry.is_object() || !entry.value("adsName", json::Json()).is_string()) {
                LOG_WARNING << "An ad bookkeeping entry without a name is skipped";
                continue;
            }
            PlacementRecord record;
            const std::string name = entry["adsName"].get<std::string>();
            // The limits come from the current settings, not from the file, which stores only
            // name, count and time; changed settings therefore apply to old saves.
            const AdsSetting setting = SettingFor(name);
            record.adsQuota = setting.adsQuota;
            record.adsCooldown = setting.adsCooldown;
            const json::Json& stamp = entry.value("adsTimeStamp", json::Json(0.0));
            // Read as the save fields are: a count beyond an int saturates instead of overflowing the cast.
            int viewCount = 0;
            json::Read(entry, "adsCount", viewCount);
            // A negative count would grant extra views: -5 against a quota of 3 would allow eight
            // instead of three.
            record.viewCount = std::max(0, viewCount);
            // A stamp that is not a number becomes 0, the same value a fresh start uses.
            record.lastViewTime = stamp.is_number() ? stamp.get<double>() : 0.0;
            loaded[name] = record;
        }
        for (auto& [name, record] : loaded) {
            // Merged by name, so placements known from the settings but absent from the file keep
            // their records.
            m_placements[name] = record;
        }
    });
    if (outcome != SaveFile::LoadOutcome::Loaded) {
        // A missing or damaged file starts every placement afresh, as the settings name them.
        for (auto& [name, record] : m_placements) {
            record.viewCount = 0;
            record.lastViewTime = 0.0;
        }
        SaveAdsData();
    }
}

void AdsController::SaveAdsData()
{
    const auto* files = GetEngine().Service<services::Files>();
    // Without a bound file the counts still work for this session, but nothing is kept.
    if (!files || !m_file.IsBound()) {
        return;
    }
    json::Json collection = json::Json::array();
    for (const auto& [name, record] : m_placements) {
        json::Json entry;
        entry["adsName"] = name;
        entry["adsCount"] = record.viewCount;
        entry["adsTimeStamp"] = record.lastViewTime;
        collection.push_back(std::move(entry));
    }
    json::Json root;
    root["adsCollection"] = std::move(collection);
    m_file.Write(*files, root.dump());
}

}  // namespace game
