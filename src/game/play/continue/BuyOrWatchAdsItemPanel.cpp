/*
 * Runs one continue offer from Spawn to destruction. Spawn hands the item to Init, and
 * UpdateDisplay chooses between the use and buy buttons and decides whether a video is offered. An
 * owned unit, rubies and a video all end in Grant and then Close, whereas the close button and the
 * back key call Close and report a refusal to GameController. Each of these routes tests m_closing
 * first, and m_isTouch shuts out a second press during a ruby payment. Spawn stops the game clock,
 * and no method here starts it again.
 */
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"

#include <utility>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/ItemType.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/ChallengePackController.h"
#include "game/monetisation/FreeRubyPanelController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/StarterPackController.h"
#include "game/play/GameController.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// Each id selects texts and a sprite in Init and a reward in Grant, so a new item needs a case in
// both.
constexpr int kAddCustomersItem = 100100;
constexpr int kAddSecondsItem = 100200;
constexpr int kSecondChanceItem = 100300;

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

BuyOrWatchAdsItemPanel* BuyOrWatchAdsItemPanel::Find(engine::Engine& engine)
{
    for (BuyOrWatchAdsItemPanel* panel : engine.FindObjectsOfType<BuyOrWatchAdsItemPanel>()) {
        // An answered panel stays in the scene for the 0.2 seconds of kCloseDelay; without this
        // test it would still pass for an open offer.
        if (!panel->IsClosing()) {
            return panel;
        }
    }
    return nullptr;
}

BuyOrWatchAdsItemPanel* BuyOrWatchAdsItemPanel::Spawn(engine::Engine& engine, std::string_view templateName,
                                                      int itemId, engine::Object& parent)
{
    engine::Object* root = engine.Instantiate(templateName, &parent);
    BuyOrWatchAdsItemPanel* panel = root ? root->GetComponentInChildren<BuyOrWatchAdsItemPanel>(true) : nullptr;
    // Covers both failures: no object was made, or it has no panel component. Neither the registry
    // nor the clock has been touched yet, so destroying the object is all the cleanup needed.
    if (!panel) {
        LOG_ERROR << "Template \"" << templateName << "\" makes no continue offer panel";
        if (root) {
            root->Destroy();
        }
        return nullptr;
    }
    // Has to come before UpdateDisplay, which needs m_itemId for the stock and m_payPosition for
    // the layout.
    panel->Init(itemId);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIWatchAdsOrBuyItem(panel);
    }
    engine.Time().SetTimeScale(0.0f);
    return panel;
}

void BuyOrWatchAdsItemPanel::Init(int itemId)
{
    m_itemId = itemId;
    engine::Engine& engine = GetEngine();
    // Index into itemSprites; -1 leaves the icons as the template set them.
    int entry = -1;
    switch (itemId) {
    case kAddCustomersItem:
        SetText(tittle, UiKit::Localize(engine, "out_of_cus"));
        SetText(descriptionText, UiKit::Localize(engine, "gp_item_add3cus"));
        SetText(adsDescriptionText, UiKit::Localize(engine, "gp_item_add1cus"));
        entry = 0;
        break;
    case kAddSecondsItem:
        SetText(tittle, UiKit::Localize(engine, "time_out"));
        // These fixed texts have to agree with kOwnedAddSeconds and kVideoAddSeconds, the amounts
        // Grant hands out.
        SetText(descriptionText, "+30s");
        SetText(adsDescriptionText, "+10s");
        entry = 1;
        break;
    case kSecondChanceItem:
        SetText(tittle, UiKit::Localize(engine, "gp_item_second_chance"));
        SetText(descriptionText, UiKit::Localize(engine, "gp_item_second_chance_description"));
        SetText(adsDescriptionText, UiKit::Localize(engine, "gp_item_second_chance_description"));
        entry = 2;
        break;
    default:
        LOG_WARNING << "Continue offer for unknown item " << itemId << "; its texts stay empty";
        SetText(tittle, "");
        SetText(descriptionText, "");
        SetText(adsDescriptionText, "");
        break;
    }
    if (entry >= 0) {
        for (const auto& icon : {itemIcon, itemIconAds}) {
            if (engine::Image* image = icon.Get()) {
                image->sprite = itemSprites[static_cast<std::size_t>(entry)];
            }
        }
    }
    // Remembers the template's position before UpdateDisplay can move the group to the middle.
    // Calling Init again after such a move would record the middle as the group's own place.
    if (engine::Object* group = buyOrUseItem.Get()) {
        if (auto* rect = group->GetComponent<engine::RectTransform>()) {
            m_payPosition = rect->AnchoredPosition();
        }
    }
    UpdateRubyText();
}

void BuyOrWatchAdsItemPanel::Start()
{
    engine::Engine& engine = GetEngine();
    if (DataController* store = DataController::Instance(engine)) {
        // The handler captures this, so OnDestroy has to take it off the store again.
        store->onDataChange().Add(*this, [this] { UpdateRubyText(); });
    }
    if (GameController* flow = engine.FindObjectOfType<GameController>()) {
        flow->IsShowAds(true);
    }
    if (!popUpClip.empty()) {
        if (AudioController* audio = AudioController::Instance(engine)) {
            audio->PlaySfx(popUpClip);
        }
    }
    UpdateDisplay();
}

void BuyOrWatchAdsItemPanel::OnDestroy()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->onDataChange().Remove(*this);
    }
}

void BuyOrWatchAdsItemPanel::UpdateRubyText()
{
    if (const DataController* store = DataController::Instance(GetEngine())) {
        SetText(rubyText, std::to_string(store->Ruby()));
    }
}

void BuyOrWatchAdsItemPanel::UpdateDisplay()
{
    engine::Engine& engine = GetEngine();
    const DataController* store = DataController::Instance(engine);
    const int owned = store ? store->GetItemQuantity(m_itemId) : 0;
    // The two conditions are opposites, so one pay button is offered at a time: none owned gives
    // buy, one or more gives use.
    SetShown(buyItem, owned <= 0);
    SetShown(useItem, owned > 0);
    if (owned > 0) {
        SetText(itemQuantity, std::to_string(owned));
    }

    const EndGameItemPanel* launcher = EndGameItemPanel::Find(engine);
    AdsController* ads = AdsController::Instance(engine);
    // Without the launcher the once-per-level rule could not be kept, so no video is offered then.
    const bool offered = launcher && !launcher->hasWatchAds && ads && ads->IsRewardVideoAdsReady() &&
                         ads->CanShowAds(adsName);
    SetShown(freeItem, offered);
    if (offered) {
        // Sent on each refresh that finds a video on offer, so extra calls of UpdateDisplay add
        // extra show events.
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
    }
    if (engine::Object* group = buyOrUseItem.Get()) {
        if (auto* rect = group->GetComponent<engine::RectTransform>()) {
            // Alone, the pay buttons take the middle; beside the video they keep their place.
            rect->SetAnchoredPosition(offered ? m_payPosition : engine::Vec2{});
        }
    }
}

// The stock is not checked again here; the method relies on UpdateDisplay showing this button only
// when at least one unit is owned.
void BuyOrWatchAdsItemPanel::OnClickUseItem()
{
    if (m_closing || m_isTouch) {
        return;
    }
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->UseItem(m_itemId, 1);
        store->SaveData(true);
    }
    Grant(false);
    Close();
}

void BuyOrWatchAdsItemPanel::OnClickBuyAndUseItem()
{
    if (m_closing || m_isTouch) {
        return;
    }
    // Set before the payment begins so that a second press is refused. After a successful payment
    // it stays set, since the panel is about to be destroyed.
    m_isTouch = true;
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // With 39 rubies nothing is taken and the purchase offers open; with 40 the payment goes
    // through and leaves 0. Clearing m_isTouch lets the player get rubies and press again.
    if (!store || store->Ruby() < kRubyPrice) {
        m_isTouch = false;
        ShowPackEndGame(0);
        return;
    }
    FirebaseServiceController::TrackingSpendRuby(engine, "buy.item", kRubyPrice);
    store->SetRuby(store->Ruby() - kRubyPrice);
    store->SaveData(true);
    // No unit is bought: the use sends its bus message and the owned-unit grant follows.
    store->UseItem(m_itemId, 1);
    store->SaveData(true);
    Grant(false);
    Close();
}

void BuyOrWatchAdsItemPanel::OnClickWatchAds()
{
    if (m_closing || m_isTouch) {
        return;
    }
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads) {
        LOG_WARNING << "No ad broker runs; the video option does nothing";
        return;
    }
    // The video may end after the panel is gone, so both callbacks reach it through a weak
    // reference.
    engine::WeakRef<BuyOrWatchAdsItemPanel> self(this);
    ads->ShowVideoReward(
        [self] {
            if (BuyOrWatchAdsItemPanel* panel = self.Get()) {
                panel->OnEarnReward();
            }
        },
        [self] {
            if (BuyOrWatchAdsItemPanel* panel = self.Get()) {
                panel->OnCloseAds();
            }
        });
}

void BuyOrWatchAdsItemPanel::OnEarnReward()
{
    // The offer may have been paid or refused while the video was under way; the level then gets
    // no second answer.
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, "free_boost", {{"received", std::int64_t{1}}});
    if (EndGameItemPanel* launcher = EndGameItemPanel::Find(engine)) {
        // Kept on the launcher because this panel is destroyed once answered; the UpdateDisplay of
        // a later offer reads it and shows no video.
        launcher->hasWatchAds = true;
    }
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    // This route does not call UseItem, so owned units stay in stock, and it sends the item_used
    // event itself.
    Grant(true);
    const DataController* store = DataController::Instance(engine);
    FirebaseServiceController::LogEvent(engine, "item_used",
                                        {{"name", store ? store->GetItemName(m_itemId) : std::string()}});
    Close();
}

void BuyOrWatchAdsItemPanel::OnCloseAds()
{
    // A video closed early leaves the offer as it was.
}

void BuyOrWatchAdsItemPanel::OnClickBuyRuby()
{
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    // If the registry already holds a ruby popup, the press is ignored, so two do not pile up.
    if (UIController* registry = UIController::Instance(engine); registry && registry->UIBuyRuby()) {
        return;
    }
    // As a sibling the popup is not destroyed along with this panel; only a panel without a parent
    // takes it as its own child.
    engine::Object* parent = GetObject().Parent() ? GetObject().Parent() : &GetObject();
    GamePlayBuyRuby::Spawn(engine, rubyPopupTemplate, *parent);
}

void BuyOrWatchAdsItemPanel::OnClickClose()
{
    if (m_closing) {
        return;
    }
    // Closed before the refusal is reported, so Find already skips this panel when the level flow
    // reacts.
    Close();
    if (GameController* flow = GameController::Find(GetEngine())) {
        flow->OnPlayerCancelItemPanel();
    }
}

void BuyOrWatchAdsItemPanel::OnHide()
{
    OnClickClose();
}

// Turns the paid item into a call on the level flow. For 100200 an owned or ruby-paid unit gives
// 30 seconds and a video 10; for 100100 it is 3 customers against 1; 100300 is the same either
// way.
void BuyOrWatchAdsItemPanel::Grant(bool byVideo)
{
    GameController* flow = GameController::Find(GetEngine());
    if (!flow) {
        return;
    }
    switch (m_itemId) {
    case kSecondChanceItem:
        flow->OnClickSecondChance();
        break;
    case kAddSecondsItem:
        flow->OnClickAddSeconds(byVideo ? kVideoAddSeconds : kOwnedAddSeconds);
        break;
    case kAddCustomersItem:
        flow->OnClickAddCustomer(byVideo ? kVideoAddCustomers : kOwnedAddCustomers);
        break;
    default:
        // The flow waits for an answer; an item nobody can grant ends the level instead.
        LOG_ERROR << "Continue item " << m_itemId << " grants nothing; the offer counts as refused";
        flow->OnPlayerCancelItemPanel();
        break;
    }
}

// Callers test m_closing first, so the registry is popped once per panel. Setting the flag before
// anything else makes presses during the closing animation do nothing.
void BuyOrWatchAdsItemPanel::Close()
{
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    // The animation is optional: a template without an Animator just disappears after the same
    // delay.
    if (auto* animator = GetObject().GetComponentInChildren<engine::Animator>()) {
        animator->Play("Disappear");
    }
    StartSequence(IEDestroy());
}

engine::Sequence BuyOrWatchAdsItemPanel::IEDestroy()
{
    // Real time: after a refusal the clock stays stopped for the result panel, and the backdrop must not
    // linger over it.
    co_await engine::WaitRealSeconds(kCloseDelay);
    GetObject().Destroy();
}

// A step opens its offer and stops, or passes on to the next in the order 0, 2, 3, 5. If the
// starter pack cannot be shown but the challenge pack can, a call with 0 ends at step 2. A
// controller missing from the scene counts as an offer that cannot be shown.
void BuyOrWatchAdsItemPanel::ShowPackEndGame(int step)
{
    engine::Engine& engine = GetEngine();
    switch (step) {
    case 0:
        if (StarterPackController* starter = StarterPackController::Find(engine); starter && starter->CanDisplayPack()) {
            starter->OpenPackPanel();
            return;
        }
        ShowPackEndGame(2);
        return;
    case 2:
        // The limit is inclusive: a result equal to kChallengeSeconds still opens the pack. Step 3
        // compares in the same way.
        if (ChallengePackController* packs = ChallengePackController::Find(engine);
            packs && packs->CalculateTimeChallengePack() <= ChallengePackController::kChallengeSeconds) {
            packs->OnClickChallengeBtn();
            return;
        }
        ShowPackEndGame(3);
        return;
    case 3:
        if (ChallengePackController* packs = ChallengePackController::Find(engine);
            packs && packs->CalculateTimeUnlockResPack() <= ChallengePackController::kUnlockResSeconds) {
            packs->OnClickUnlockResBtn();
            return;
        }
        ShowPackEndGame(5);
        return;
    // The end of the chain: without a shop there is only the warning, and the continue offer stays
    // open as it was.
    case 5:
        if (ShopController* shop = ShopController::Find(engine)) {
            shop->OnClickRubyPanel();
        } else {
            LOG_WARNING << "The scene has no shop; the ruby offer is not shown";
        }
        return;
    // No other step leads here, so a caller has to ask for 6 itself. The upper bound is left out
    // of the draw, which makes the reward 2, 3 or 4.
    case 6:
        if (FreeRubyPanelController* freeRuby = FreeRubyPanelController::Find(engine)) {
            freeRuby->Init(engine.Rand().Range(kFreeRubyMin, kFreeRubyEnd));
        } else {
            LOG_WARNING << "The scene has no free-ruby popup";
        }
        return;
    default:
        return;
    }
}

}  // namespace game
