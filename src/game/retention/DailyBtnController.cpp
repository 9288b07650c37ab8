/*
 * Fills one calendar tile and carries out its claim. Init sorts the reward into gold, rubies,
 * energy time or a booster, then works out from the saved progress and date whether the tile is
 * past, current or still to come. OnClick moves the saved progress on, closes the calendar through
 * the callback and hands the amounts to the reward popup. The order matters: the popup is looked
 * up before anything is saved, and the calendar closes before the popup is filled.
 */
#include "game/retention/DailyBtnController.h"

#include <array>
#include <utility>
#include <vector>

#include "game/menu/RewardPanelController.h"
#include "game/retention/DailyRewardController.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

struct BoosterIcon {
    int itemId;
    int icon;
};

// Maps booster ids to indexes into itemSprites. Both the icon choice and the payout check read
// this table, so a booster missing here shows gold and pays nothing. Icons must stay below
// kIconCount.
constexpr std::array<BoosterIcon, 9> kBoosterIcons{{
    {102000, 3},
    {101000, 4},
    {100000, 5},
    {110000, 6},
    {120000, 7},
    {130000, 8},
    {100100, 9},
    {100200, 10},
    {100300, 11},
}};

bool IsBooster(int itemId)
{
    for (const BoosterIcon& entry : kBoosterIcons) {
        if (entry.itemId == itemId) {
            return true;
        }
    }
    return false;
}

}  // namespace

int DailyBtnController::IconOf(int rewardId)
{
    if (rewardId == kRubyId) {
        return kRubyIcon;
    }
    if (rewardId == kUnlimitedEnergyId) {
        return kEnergyIcon;
    }
    for (const BoosterIcon& entry : kBoosterIcons) {
        if (entry.itemId == rewardId) {
            return entry.icon;
        }
    }
    return kGoldIcon;
}

void DailyBtnController::Init(int rewardId, int quantity, int date, int ReceivedProgress, bool canDouble,
                              std::function<void()> closeCallback)
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    const int last = settings ? settings->GetInt(DailyRewardController::kLastReceivedDateKey, 0) : 0;
    const int today = DailyRewardController::Today(engine);
    // 1 while today's reward is still unclaimed, otherwise 0; it moves the current tile one past
    // the claimed days.
    const int due = last != today ? 1 : 0;

    if (engine::Text* label = dayLabelText.Get()) {
        const auto* localization = engine.Service<services::Localization>();
        label->text = (localization ? localization->Get("daily_reward_day") : std::string("daily_reward_day")) +
                      std::to_string(date);
    }
    // Cleared first so that at most one kind of reward is filled, even if the tile is initialised
    // again.
    itemId = 0;
    itemQuantity = 0;
    goldQuantity = 0;
    rubyQuantity = 0;
    time = 0;
    if (rewardId == kGoldId) {
        goldQuantity = quantity;
    } else if (rewardId == kRubyId) {
        rubyQuantity = quantity;
    } else if (rewardId == kUnlimitedEnergyId) {
        time = quantity;
    } else if (IsBooster(rewardId)) {
        itemId = rewardId;
        itemQuantity = quantity;
    } else {
        LOG_WARNING << "Calendar reward " << rewardId << " is unknown; the tile shows gold and pays nothing";
    }
    int icon = IconOf(rewardId);

    // With 2 days received and today unclaimed, due is 1: tile 3 is current and claimable, tiles 1
    // and 2 are ticked. After the claim progress is 3 and due is 0, so tile 3 stays current but is
    // ticked and closed. After a seventh claim progress is 0, and no tile is current or ticked
    // until another day.
    m_current = date == ReceivedProgress + due;
    canClamed = m_current && due == 1;
    m_ticked = date < ReceivedProgress + due || (m_current && last == today);
    if (engine::Object* highlight = highlightSprite.Get()) {
        highlight->SetActive(m_current);
    }
    if (engine::Object* tick = tickIconSprite.Get()) {
        tick->SetActive(m_ticked);
    }
    const bool special = date == kSpecialDay;
    if (engine::Image* panel = panelSprite.Get()) {
        // In both sprite pairs index 0 is the current day and index 1 any other day.
        panel->sprite = (special ? specialDate : currentDate)[m_current ? 0 : 1];
    }
    if (special) {
        if (auto* rect = GetObject().GetComponent<engine::RectTransform>()) {
            rect->sizeDelta = kSpecialSize;
        }
        if (engine::Image* image = itemSprite.Get()) {
            if (auto* rect = image->GetObject().GetComponent<engine::RectTransform>()) {
                rect->sizeDelta = kSpecialIconSize;
            }
        }
        if (rewardId == kRubyId) {
            icon = kBigRubyIcon;
        }
    }
    if (engine::Image* image = itemSprite.Get()) {
        image->sprite = itemSprites[static_cast<std::size_t>(icon)];
    }
    if (engine::Text* label = quantityLabelText.Get()) {
        label->text = std::to_string(quantity);
    }
    onCloseCallback = std::move(closeCallback);
    canDoubleReward = canDouble;
}

void DailyBtnController::OnClick()
{
    if (!canClamed) {
        return;
    }
    engine::Engine& engine = GetEngine();
    auto* popup = engine.FindObjectOfType<RewardPanelController>();
    if (!popup) {
        // Nothing has been saved yet, so the day stays claimable.
        LOG_ERROR << "No reward popup in the scene; the calendar tile is not claimed";
        return;
    }
    // Every tile of this calendar goes quiet at once: a second tap in the same frame must not claim the next day.
    if (auto* calendar = GetObject().GetComponentInParent<DailyRewardController>()) {
        calendar->CloseClaims();
    }
    canClamed = false;
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        int progress = settings->GetInt(DailyRewardController::kReceivedProgressKey, 0) + 1;
        // The seventh claim takes progress from 6 to 7, which wraps to 0 and moves the weekly
        // counter on, so the next calendar shows the next block of rewards.
        if (progress % DailyRewardController::kDaysPerWeek == 0) {
            progress = 0;
            settings->SetInt(DailyRewardController::kWeeklyProgressKey,
                             settings->GetInt(DailyRewardController::kWeeklyProgressKey, 0) + 1);
        }
        settings->SetInt(DailyRewardController::kReceivedProgressKey, progress);
        settings->SetInt(DailyRewardController::kLastReceivedDateKey, DailyRewardController::Today(engine));
    }
    // The calendar leaves the panel stack before the reward popup goes on it, so each pops its own entry.
    if (onCloseCallback) {
        // Moved to a local and cleared before the call, so the callback runs at most once.
        std::function<void()> close = std::move(onCloseCallback);
        onCloseCallback = nullptr;
        close();
    }
    std::vector<int> ids;
    std::vector<int> amounts;
    // Gold, ruby and energy rewards leave itemId at 0 and pass empty lists; ids and amounts are
    // matched by position.
    if (itemId != 0) {
        ids.push_back(itemId);
        amounts.push_back(itemQuantity);
    }
    popup->Init(goldQuantity, rubyQuantity, time, ids, amounts, canDoubleReward, DailyRewardController::kAdsName,
                nullptr);
    if (RetentionMenuButtons* buttons = RetentionMenuButtons::Find(engine)) {
        buttons->RefreshDots();
    }
}

}  // namespace game
