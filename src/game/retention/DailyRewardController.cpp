/*
 * Runs the login calendar popup from reward list to closing. Start loads the list, picks seven
 * entries by the saved week counter and makes a tile for each, passing the claim progress along.
 * The tiles do the claiming and write the settings keys; they come back here through CloseClaims
 * and the close callback. Closing happens once: it disables the tiles, pops the panel and destroys
 * the object after a short delay.
 */
#include "game/retention/DailyRewardController.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/AdsController.h"
#include "game/retention/DailyBtnController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// The valid entries of a reward list text; nullopt when the text is no list at all.
std::optional<std::vector<DailyReward>> ValidEntries(const std::optional<std::string>& text, std::string_view what)
{
    if (!text) {
        return std::nullopt;
    }
    const std::optional<json::Json> parsed = json::Parse(*text, what);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    DailyRewardObjects list;
    list.ReadJson(*parsed);
    std::vector<DailyReward> valid;
    for (const DailyReward& entry : list.DailyReward) {
        // A dropped entry pulls the later ones forward, so 28 entries with one invalid count as 27
        // and fail the whole-cycle test in LoadRewardList.
        if (entry.ItemID > 0 && entry.Quantity > 0) {
            valid.push_back(entry);
        }
    }
    return valid;
}

}  // namespace

void DailyReward::ReadJson(const json::Json& j)
{
    json::Read(j, "ItemID", ItemID);
    json::Read(j, "Quantity", Quantity);
}

void DailyReward::WriteJson(json::Json& j) const
{
    json::Write(j, "ItemID", ItemID);
    json::Write(j, "Quantity", Quantity);
}

void DailyRewardObjects::ReadJson(const json::Json& j)
{
    json::Read(j, "DailyReward", DailyReward);
}

void DailyRewardObjects::WriteJson(json::Json& j) const
{
    json::Write(j, "DailyReward", DailyReward);
}

DailyRewardObjects DailyRewardController::LoadRewardList(engine::Engine& engine)
{
    using Source = FirebaseServiceController::ConfigSource;
    DailyRewardObjects list;
    std::optional<std::vector<DailyReward>> entries =
        ValidEntries(FirebaseServiceController::GetDailyRewardData(engine, Source::Remote), "daily reward list");
    // A short list would shift or empty the later weeks; a whole cycle or the built-in one.
    if (!entries || static_cast<int>(entries->size()) < kCycleEntries) {
        LOG_WARNING << "The daily reward list has " << (entries ? entries->size() : 0) << " valid entries of "
                    << kCycleEntries << "; the built-in list is used";
        // The built-in list is not held to a full cycle. If it is short, Start makes fewer tiles,
        // and if it cannot be read the calendar has none.
        entries = ValidEntries(FirebaseServiceController::GetDailyRewardData(engine, Source::BuiltIn),
                               "built-in daily reward list");
    }
    if (entries) {
        list.DailyReward = std::move(*entries);
    }
    return list;
}

int DailyRewardController::Today(engine::Engine& engine)
{
    const auto* clock = engine.Service<services::WallClock>();
    return clock ? services::WallClock::DayOfYear(clock->Today()) : 0;
}

bool DailyRewardController::CanClaimReward(engine::Engine& engine)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    // Without settings the last claim is unknown, so no reward is offered.
    if (!settings) {
        return false;
    }
    return settings->GetInt(kLastReceivedDateKey, -1) != Today(engine);
}

void DailyRewardController::Start()
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    const DailyRewardObjects list = LoadRewardList(engine);
    weeklyRewardProgress = settings ? settings->GetInt(kWeeklyProgressKey, 0) : 0;
    const int progress = settings ? settings->GetInt(kReceivedProgressKey, 0) : 0;
    // Index of the week's first entry. Week counter 5 gives 1 * 7 = 7, so entries 7 to 13 are
    // shown. Adding kWeeksPerCycle before the second remainder keeps a negative counter in range:
    // -1 gives 3 * 7 = 21.
    const std::size_t first =
        static_cast<std::size_t>(((weeklyRewardProgress % kWeeksPerCycle) + kWeeksPerCycle) % kWeeksPerCycle) *
        kDaysPerWeek;
    dailyRewards.clear();
    for (std::size_t i = first; i < list.DailyReward.size() && dailyRewards.size() < kDaysPerWeek; ++i) {
        dailyRewards.push_back(list.DailyReward[i]);
    }
    AdsController* ads = AdsController::Instance(engine);
    const bool canDouble = ads && ads->CanShowAds(adsName);
    for (std::size_t i = 0; i < dailyRewards.size(); ++i) {
        // dailyRewards holds at most kDaysPerWeek entries, the size of spawnsPos, so the index
        // stays in range.
        engine::Object* anchor = spawnsPos[i].Get();
        engine::Object* tileObject = anchor ? engine.Instantiate(dailyRewardBtnTemplate, anchor) : nullptr;
        auto* tile = tileObject ? tileObject->GetComponent<DailyBtnController>() : nullptr;
        if (!tile) {
            LOG_WARNING << "Calendar tile " << i + 1 << " could not be made";
            // The day number comes from the loop index, so a tile that could not be made does not
            // shift the days after it.
            continue;
        }
        tileObject->SetName("DailyTile_" + std::to_string(i + 1));
        // Days count from 1 here, because Init compares them with the number of days received.
        tile->Init(dailyRewards[i].ItemID, dailyRewards[i].Quantity, static_cast<int>(i) + 1, progress, canDouble,
                   [this] { OnClickClose(); });
        m_tiles.emplace_back(tile);
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void DailyRewardController::CloseClaims()
{
    // Each tile holds its own claim flag, so closing the calendar means clearing it on every live
    // tile.
    for (const engine::WeakRef<DailyBtnController>& tile : m_tiles) {
        if (DailyBtnController* target = tile.Get()) {
            target->canClamed = false;
        }
    }
}

void DailyRewardController::OnClickClose()
{
    // Both a claim and OnHide lead here. The flag is never reset, as the object is about to be
    // destroyed, and it prevents a second pop and a second destroy.
    if (m_closing) {
        return;
    }
    m_closing = true;
    // The tiles remain on screen during the hide delay and must not accept a tap in that time.
    CloseClaims();
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEHide());
}

engine::Sequence DailyRewardController::IEHide()
{
    // The wait leaves time for the disappear animation. It also keeps the clicked tile alive,
    // since its OnClick goes on reading its amounts after the close callback returns.
    co_await engine::WaitSeconds(kHideDelay);
    GetObject().Destroy();
}

}  // namespace game
