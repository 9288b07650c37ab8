/*
 * Shows a reward on up to three cards, optionally offers a video that doubles it, and pays it into
 * the progress store when it is claimed. Init copies the reward into the panel's fields, and
 * OnClickClaim later pays from those fields, either directly or through OnClickWatchAds and
 * IEEarned, which doubles them first. The claim launches the flying props, saves, hides the panel
 * and then calls back. Since the one panel is reused, m_opening numbers each Init, and delayed
 * steps compare it to notice that they belong to an earlier opening.
 */
#include "game/menu/RewardPanelController.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/AdsController.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {


void Show(const engine::WeakRef<engine::Button>& button, bool shown)
{
    if (engine::Button* target = button.Get()) {
        target->GetObject().SetActive(shown);
    }
}

}  // namespace

// The tweens move a prop in world space and call this for each new position, which lays the
// rectangle out over that point again.
void RewardItemProp::MoveTo(engine::Vec3 position)
{
    world = position;
    PlaceOverWorldPoint(GetObject(), position);
}

// The result indexes both itemIcons and itemProps, so it must stay below kIconCount. Entry 0
// serves unknown ids, and its icon also stands for the merged item card.
int RewardPanelController::GetItemIcon(int itemId)
{
    switch (itemId) {
    case 100000: return 1;
    case 110000: return 2;
    case 100200: return 3;
    case 100100: return 4;
    case 100300: return 5;
    case 101000: return 6;
    case 120000: return 7;
    case 130000: return 8;
    case 102000: return 9;
    default: return 0;
    }
}

// Each card count has slots of its own. An entry is null when its scene object is gone, so callers
// check it before use. A count of 0 also gets the three-card slots, which Init then leaves hidden.
std::vector<engine::Object*> RewardPanelController::GetRewardElements(int totalCard) const
{
    std::vector<int> slots;
    if (totalCard == 1) {
        slots = {0};
    } else if (totalCard == 2) {
        slots = {1, 2};
    } else {
        slots = {3, 4, 5};
    }
    std::vector<engine::Object*> cards;
    for (int slot : slots) {
        cards.push_back(rewardElements[static_cast<std::size_t>(slot)].Get());
    }
    return cards;
}

void RewardPanelController::Init(const RewardEntry& reward, bool canDouble, std::string_view placement,
                                 std::function<void()> closeCallBack)
{
    Init(reward.gold, reward.rubies, reward.unlimitedEnergyTime, reward.itemIds, reward.itemAmounts, canDouble,
         placement, std::move(closeCallBack));
}

void RewardPanelController::Init(int gold, int ruby, int unlimitEnergyTime, const std::vector<int>& ids,
                                 const std::vector<int>& amounts, bool canDouble, std::string_view placement,
                                 std::function<void()> closeCallBack)
{
    engine::Engine& engine = GetEngine();
    // From here on, an IEEarned or IEHide still waiting from the previous opening holds an old
    // number and ends without effect.
    ++m_opening;
    m_hiding = false;
    // Opens the claim for this opening; OnClickClaim and HidePopup clear it. A reward with nothing
    // to pay can be claimed too, and still runs the callback.
    canClaimReward = true;
    // Opened again before it left the stack: the entry it has stands for the new opening too.
    if (UIController* registry = UIController::Instance(engine); registry && !m_onStack) {
        registry->SetUIReward(this);
        m_onStack = true;
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }

    goldAmount = 0;
    rubyAmount = 0;
    // Negative minutes become 0 here, so the later tests for more than 0 skip them as they do
    // missing gold or rubies.
    unlimitedEnergyTime = std::max(0, unlimitEnergyTime);
    itemIds.clear();
    itemAmounts.clear();
    checkItemAmount = false;
    onCloseCallback = std::move(closeCallBack);
    // All slots are hidden first, because the previous opening may have used another card count
    // and so other slots.
    for (const engine::WeakRef<engine::Object>& slot : rewardElements) {
        if (engine::Object* card = slot.Get()) {
            card->SetActive(false);
        }
    }

    int count = 0;
    if (gold > 0) {
        goldAmount = gold;
        ++count;
    }
    if (ruby > 0) {
        rubyAmount = ruby;
        ++count;
    }
    if (unlimitedEnergyTime > 0) {
        ++count;
    }
    if (ids.size() != amounts.size()) {
        LOG_WARNING << "A reward lists " << ids.size() << " items with " << amounts.size()
                    << " amounts; only the paired ones are paid";
    }
    // Items of no amount get no card and no credit, like the currencies.
    for (std::size_t index = 0; index < std::min(ids.size(), amounts.size()); ++index) {
        // Ids and amounts are added together, so the two lists keep the same length and the claim
        // can walk them with one index.
        if (amounts[index] > 0) {
            itemIds.push_back(ids[index]);
            itemAmounts.push_back(amounts[index]);
        }
    }
    count += static_cast<int>(itemIds.size());
    // Gold, rubies and two items make four cards, one too many: the items then share one card and
    // the count becomes 3. Only the display is merged; itemIds and itemAmounts keep each item for
    // the claim.
    if (count > kMaxCards) {
        checkItemAmount = true;
        count = kMaxCards;
    }

    // Cards in order: gold, rubies, minutes, then the items (one merged card when they are too many).
    const std::vector<engine::Object*> cards = GetRewardElements(count);
    std::size_t next = 0;
    // `next` advances even when a card is missing, so the following entries still land in their
    // own slots.
    auto fill = [&](const engine::Sprite& icon, const std::string& label) {
        // A reward of gold, rubies, minutes and items leaves the merged item card without a slot.
        if (next < cards.size() && cards[next]) {
            FillCard(*cards[next], icon, label);
        }
        ++next;
    };
    if (goldAmount > 0) {
        fill(coinIcon, std::to_string(goldAmount));
    }
    if (rubyAmount > 0) {
        fill(rubyIcon, std::to_string(rubyAmount));
    }
    if (unlimitedEnergyTime > 0) {
        fill(energyIcon, std::to_string(unlimitedEnergyTime) + std::string(kMinutesSuffix));
    }
    if (checkItemAmount) {
        int total = 0;
        for (int amount : itemAmounts) {
            // Added up with the limit of the largest int, so the label can't wrap to a negative
            // number.
            total = RewardEntry::Added(total, amount);
        }
        fill(itemIcons[0], std::to_string(total));
    } else {
        for (std::size_t index = 0; index < itemIds.size(); ++index) {
            fill(itemIcons[static_cast<std::size_t>(GetItemIcon(itemIds[index]))], std::to_string(itemAmounts[index]));
        }
    }

    adsName = std::string(placement);
    AdsController* ads = AdsController::Instance(engine);
    // Decided once per opening: the caller must allow doubling, and an ad must be ready and
    // permitted for this placement. The buttons, the tracking and OnClickWatchAds all rely on this
    // stored answer.
    m_videoOffered = canDouble && ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName);
    Show(claim1Btn, m_videoOffered);
    Show(videoRewardBtn, m_videoOffered);
    // claimBtn stands alone when there is no video; claim1Btn is the plain claim shown beside the
    // video button.
    Show(claimBtn, !m_videoOffered);
    if (engine::Button* video = videoRewardBtn.Get()) {
        video->interactable = m_videoOffered;
    }

    if (engine::Object* root = rewardPanel.Get()) {
        root->SetActive(true);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (m_videoOffered) {
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
    }
}

void RewardPanelController::FillCard(engine::Object& card, const engine::Sprite& icon, const std::string& label)
{
    // Slots stay hidden until something is put on them, so this call is what makes a card visible.
    card.SetActive(true);
    if (engine::Object* first = card.ChildCount() > 0 ? card.Child(0) : nullptr) {
        if (auto* image = first->GetComponent<engine::Image>()) {
            image->sprite = icon;
        }
    }
    // The label is looked up anywhere below the card, unlike the image, which must sit on the
    // first child.
    if (auto* text = card.GetComponentInChildren<engine::Text>(true)) {
        text->text = label;
    }
}

void RewardPanelController::OnClickWatchAds()
{
    // Watching doesn't use up the claim: canClaimReward stays true while the video runs, and the
    // plain claim can still be taken.
    if (!canClaimReward || !m_videoOffered) {
        return;
    }
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads) {
        return;
    }
    // Copied now, because m_opening may have moved on by the time the video ends. The second
    // callback is empty, so without an earned reward the popup stays as it is.
    const std::uint64_t opening = m_opening;
    ads->ShowVideoReward(
        *this, [this, opening] { StartSequence(IEEarned(opening)); }, [] {});
}

// Doubles the stored reward and hands it to OnClickClaim, so a doubled reward is paid by the same
// code as a plain one.
engine::Sequence RewardPanelController::IEEarned(std::uint64_t opening)
{
    co_await engine::WaitSeconds(kEarnedDelay);
    // A video that ends after its opening was claimed, or after the popup was opened again, pays nothing.
    if (opening != m_opening || !canClaimReward) {
        co_return;
    }
    engine::Engine& engine = GetEngine();
    // Tracked before the doubling, so the amount reported is what the video adds: with 10 rubies
    // it reports 10, while the claim pays 20.
    if (rubyAmount > 0) {
        FirebaseServiceController::TrackingEarnRuby(engine, std::string(kDoubleRubySource), rubyAmount);
    }
    goldAmount = RewardEntry::Doubled(goldAmount);
    rubyAmount = RewardEntry::Doubled(rubyAmount);
    unlimitedEnergyTime = RewardEntry::Doubled(unlimitedEnergyTime);
    for (int& amount : itemAmounts) {
        amount = RewardEntry::Doubled(amount);
    }
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    OnClickClaim();
}

// Pays the fields as they stand. The fly-ins are only for show: a missing menu or prop doesn't
// stop the credit. Without a progress store nothing is credited, but the popup still closes and
// calls back.
void RewardPanelController::OnClickClaim()
{
    if (!canClaimReward) {
        return;
    }
    // Cleared before anything is paid, so a second tap, the back key or a late video can't pay the
    // same opening again.
    canClaimReward = false;
    engine::Engine& engine = GetEngine();
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(rewardClip);
    }
    const engine::Object* root = rewardPanel.Get();
    // The props and the menu's fly-ins all start from the reward panel, or from this object when
    // the panel is gone.
    const engine::Vec3 from = RewardProp::WorldPointOf(root ? *root : GetObject());
    MainMenuController* menu = engine.FindObjectOfType<MainMenuController>();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; the reward is not paid";
    }
    if (goldAmount > 0) {
        if (menu) {
            menu->IncreaseCoin(from.x, from.y, from.z, goldAmount);
        }
        if (store) {
            // The balance stops at the largest int instead of wrapping to a negative one.
            store->SetGold(RewardEntry::Added(store->Gold(), goldAmount));
        }
    }
    if (rubyAmount > 0) {
        if (menu) {
            menu->IncreaseGem(from.x, from.y, from.z, rubyAmount);
        }
        if (store) {
            store->SetRuby(RewardEntry::Added(store->Ruby(), rubyAmount));
        }
    }
    if (unlimitedEnergyTime > 0 && store) {
        store->AddUnlimitedEnergy(unlimitedEnergyTime);
    }
    for (std::size_t index = 0; index < itemIds.size(); ++index) {
        LaunchItemProps(itemIds[index], itemAmounts[index], from);
    }
    if (store) {
        for (std::size_t index = 0; index < itemIds.size(); ++index) {
            store->AddItem(itemIds[index], itemAmounts[index]);
        }
        // Saved once after everything is credited, so the save holds the whole reward.
        store->SaveData(true);
    }
    // Must come before the callback. If the callback opens the popup again, hiding afterwards
    // would close the new opening.
    Hide();
    if (onCloseCallback) {
        // The callback may open the popup again: it gets a fresh opening, so take this one's first.
        std::function<void()> callback = std::move(onCloseCallback);
        onCloseCallback = nullptr;
        callback();
    }
}

// Purely visual; OnClickClaim credits the items itself. Each prop first scatters around the start
// point, then flies to its icon and is destroyed there.
void RewardPanelController::LaunchItemProps(int itemId, int amount, engine::Vec3 from)
{
    engine::Engine& engine = GetEngine();
    const std::string& templateName = itemProps[static_cast<std::size_t>(GetItemIcon(itemId))];
    engine::Object* parent = GetObject().Parent();
    // An item kind without a prop template simply shows no flight.
    if (templateName.empty() || !parent) {
        return;
    }
    engine::WeakRef<engine::Object> target = shopIcon;
    // Ice cream flies to its own icon when the scene has one, everything else to the shop icon.
    if (itemId == kIceCreamItemId && iceCreamIcon.Get()) {
        target = iceCreamIcon;
    }
    // An amount of 3 launches three props, an amount of 25 only ten.
    const int count = std::min(kMaxItemProps, amount);
    for (int index = 0; index < count; ++index) {
        engine::Object* object = engine.Instantiate(templateName, parent);
        if (!object) {
            LOG_WARNING << "No item prop \"" << templateName << "\" to fly";
            return;
        }
        auto* prop = object->GetComponent<RewardItemProp>();
        // The template may come without the component; it is added then, since the tweens move the
        // prop through it.
        if (!prop) {
            prop = object->AddComponent<RewardItemProp>();
        }
        prop->itemId = itemId;
        const engine::Vec3 start{from.x, from.y, from.z - kPropDepth};
        prop->MoveTo(start);
        const engine::Vec3 scattered = start + engine::Vec3{engine.Rand().Range(-kPropScatter, kPropScatter),
                                                            engine.Rand().Range(-kPropScatter, kPropScatter), 0.0f};
        // Both legs last this long, so the props arrive one after another: the first takes 0.5 s
        // per leg and lands after 1 s, the tenth takes 0.5 + 9 * 0.06 = 1.04 s per leg and lands
        // after 2.08 s.
        const float time = kPropTime + kPropInterval * static_cast<float>(index);
        // The callbacks hold a weak reference, so a step that runs after the prop was destroyed
        // does nothing.
        engine::WeakRef<RewardItemProp> flying(prop);
        auto move = [flying](engine::Vec3 position) {
            if (RewardItemProp* live = flying.Get()) {
                live->MoveTo(position);
            }
        };
        auto land = [flying] {
            if (RewardItemProp* live = flying.Get()) {
                live->GetEngine().Destroy(live->GetObject());
            }
        };
        // Item id, index and current time together keep the keys apart between the props of one
        // claim and those of a later one. The second leg adds "_home" so that it doesn't share the
        // key of the first.
        const std::string key = "item" + std::to_string(itemId) + "_" + std::to_string(index) + "_" +
                                std::to_string(engine.Time().Time());
        engine::TweenRef scatter = engine.Tweens()
                                       .Vector3(*prop, start, scattered, time, move)
                                       .SetEase(engine::Ease::OutQuint)
                                       .SetKey(key);
        if (const engine::Object* aim = target.Get()) {
            // Only x and y come from the icon; the prop keeps its starting depth for the whole
            // flight.
            const engine::Vec3 point = RewardProp::WorldPointOf(*aim);
            engine::TweenRef homing = engine.Tweens()
                                          .Vector3(*prop, scattered, {point.x, point.y, start.z}, time, move)
                                          .SetEase(engine::Ease::InQuad)
                                          .SetKey(key + "_home")
                                          .OnComplete(land);
            scatter.Then(homing);
        } else {
            // A scene without a shop button: the props scatter and go.
            scatter.OnComplete(land);
        }
    }
}

// Takes the popup off the stack and starts the closing animation; the panel object itself is
// switched off later by IEHide. Neither pays nor calls back, which is left to OnClickClaim.
void RewardPanelController::Hide()
{
    // Set until the next Init, so a claim followed by the back key plays the closing animation
    // once.
    if (m_hiding) {
        return;
    }
    m_hiding = true;
    if (m_onStack) {
        // Cleared before the pop, so the entry is given back once even if the pop leads back into
        // this panel. Init reads the flag to decide whether it must register again.
        m_onStack = false;
        if (UIController* registry = UIController::Instance(GetEngine())) {
            registry->PopUiOutStack();
        }
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEHide(m_opening));
}

engine::Sequence RewardPanelController::IEHide(std::uint64_t opening)
{
    // Leaves the closing animation time to play before the panel is switched off.
    co_await engine::WaitSeconds(kHideDelay);
    // Opened again meanwhile: the new opening keeps the panel.
    if (opening != m_opening) {
        co_return;
    }
    if (engine::Object* root = rewardPanel.Get()) {
        root->SetActive(false);
    }
}

void RewardPanelController::OnHide()
{
    // The claim ends in Hide as well, so both branches close the popup; this one also pays and
    // calls back.
    if (canClaimReward) {
        OnClickClaim();
    } else {
        Hide();
    }
}

void RewardPanelController::HidePopup()
{
    // Gives the reward up: a video still running then pays nothing, and the back key can't claim
    // it any more. The close callback isn't run.
    canClaimReward = false;
    Hide();
}

}  // namespace game
