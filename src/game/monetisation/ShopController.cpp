/*
 * Runs the shop window, sells boosters for rubies and credits what was bought with money.
 * ShopController opens and closes the window, switches its tabs and keeps the ruby label in step
 * with DataController, which holds the balance, boosters and claims the other classes change. A
 * booster tile takes rubies and adds units, while the grant handlers for rubies, bundles and ad
 * removal only add. Sales and grants change the store and save it first; the props that then fly
 * to the icons are pure display and appear only in the menu. FlyProp moves them, and an arrival
 * can leave a time stamp that makes an icon pulse.
 */
#include "game/monetisation/ShopController.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "game/core/AudioController.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/ItemData.h"
#include "game/data/LevelDataController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RubyPopups.h"
#include "game/monetisation/AdsController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/scenes/UiKit.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"

namespace game {

// [SECTION] Shared pieces
namespace {

// Props flown for a ruby or bundle grant, whatever the amount of rubies.
constexpr int kShopProps = 5;
// The furthest a prop drifts from its start on x and on y, in either direction, before it heads
// for its icon.
constexpr float kScatter = 1.5f;

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

// Tells the menu from a level by whether a MainMenuController exists. Prop flights, the tap
// animation and the missing-rubies popup depend on it.
bool InMenu(engine::Engine& engine)
{
    return engine.FindObjectOfType<MainMenuController>() != nullptr;
}

// A snapshot: the callers ask once at their start, so a video that becomes ready later does not
// change what they set up.
bool VideoOffered(engine::Engine& engine, std::string_view placement)
{
    AdsController* ads = AdsController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    return ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(placement) && device &&
           device->IsInternetReachable();
}

// The pulse of an icon after a unit arrived: from 1.25 down to 1 over the first 0.1 s, then left at 1.
void Pulse(const engine::WeakRef<engine::Object>& icon, float timeStamp, double now)
{
    engine::Object* target = icon.Get();
    // A negative stamp switches the pulse off.
    if (!target || timeStamp < 0.0f) {
        return;
    }
    const double t = now - timeStamp;
    if (t < 0.1) {
        // The square root makes the scale drop fast and then settle: after 0.025 s k is about 0.53
        // and the scale about 1.12. At 0.09 s the product slightly exceeds 1, which the clamp cuts
        // off.
        const float k = std::clamp(3.34f * std::sqrt(static_cast<float>(t)), 0.0f, 1.0f);
        const float s = 1.25f + (1.0f - 1.25f) * k;
        target->SetLocalScale({s, s, 1.0f});
    } else if (t < 0.2) {
        // The last frame of the shrink may stop short of 1, so the next 0.1 s sets it exactly.
        // After that the scale is no longer written here.
        target->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Settings of one two-part flight. The scatter is relative to the start, and targetOffset is added
// to wherever the target is when the second part begins.
struct Flight {
    engine::Vec3 start;
    engine::Vec3 scatter;
    float outSeconds = 0.5f;
    float inSeconds = 0.25f;
    engine::Vec3 targetOffset;
};

// One prop showing a grant: made from `templateName` under `parent` at the start, it moves out by the
// scatter (quintic ease out), then to the target (quadratic ease in), where `onArrive` runs and it is removed.
void FlyProp(engine::Engine& engine, const std::string& templateName, engine::Object* parent, const Flight& flight,
             engine::WeakRef<engine::Object> target, std::function<void()> onArrive)
{
    // Without a template nothing flies and onArrive does not run, so it may carry display work
    // only. Callers have stored the grant before they start a flight.
    if (templateName.empty() || !engine.Templates().Has(templateName)) {
        return;
    }
    engine::Object* prop = engine.Instantiate(templateName, flight.start, parent);
    if (!prop) {
        return;
    }
    // The prop can be destroyed while it flies, for instance along with its parent, so the steps
    // below reach it through a weak reference.
    engine::WeakRef<engine::Object> weak(prop);
    auto move = [weak](engine::Vec3 position) {
        if (engine::Object* object = weak.Get()) {
            object->SetPosition(position);
        }
    };
    const engine::Vec3 out = flight.start + flight.scatter;
    const float inSeconds = flight.inSeconds;
    const engine::Vec3 offset = flight.targetOffset;
    engine.Tweens()
        .Vector3(*prop, flight.start, out, flight.outSeconds, move)
        .SetEase(engine::Ease::OutQuint)
        .OnComplete([&engine, weak, out, inSeconds, offset, target, move, onArrive] {
            engine::Object* object = weak.Get();
            // A prop that is gone ends the flight here, without onArrive.
            if (!object) {
                return;
            }
            // The target is read once, at the turn, and its later movement is not followed. If it
            // is gone, the prop waits where it is for the second part's time, and onArrive still
            // runs.
            const engine::Object* home = target.Get();
            const engine::Vec3 end = home ? home->Position() + offset : out;
            engine.Tweens()
                .Vector3(*object, out, end, inSeconds, move)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([weak, onArrive] {
                    // Callers that need no reaction pass an empty function, which would throw if
                    // it were called.
                    if (onArrive) {
                        onArrive();
                    }
                    if (engine::Object* arrived = weak.Get()) {
                        arrived->Destroy();
                    }
                });
        });
}

// Props are parented two levels above the icon, outside the object that Pulse scales. If the icon
// has just one ancestor that one is used, and without any the result is null.
engine::Object* GrandParent(const engine::WeakRef<engine::Object>& icon)
{
    engine::Object* target = icon.Get();
    engine::Object* parent = target ? target->Parent() : nullptr;
    return parent && parent->Parent() ? parent->Parent() : parent;
}

// Draws x and y separately, so the offsets fill a square of 3 by 3 around the start; z is passed
// through unchanged.
engine::Vec3 RandomScatter(engine::Engine& engine, float z)
{
    return {engine.Rand().Range(-kScatter, kScatter), engine.Rand().Range(-kScatter, kScatter), z};
}

}  // namespace

// [SECTION] ShopController

ShopController* ShopController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<ShopController>(true);
}

void ShopController::Start()
{
    engine::Engine& engine = GetEngine();
    isInMenu = InMenu(engine);
    if (const DataController* store = DataController::Instance(engine)) {
        // OnClickClose compares the balance with this one to tell whether rubies came or went.
        tmpRuby = store->Ruby();
    }
    if (isInMenu && VideoOffered(engine, kRewardPlacement)) {
        StartSequence(IEUpdateNotification());
    }
}

engine::Sequence ShopController::IEUpdateNotification()
{
    while (true) {
        if (const DataController* store = DataController::Instance(GetEngine())) {
            SetShown(adsNotification, store->VideoRewardDuration() <= 0);
        }
        // Outside the store check on purpose: with no store the loop would otherwise spin without
        // ever yielding.
        co_await engine::WaitRealSeconds(kNotificationInterval);
    }
}

void ShopController::OpenShopPanel(int panelIndex)
{
    engine::Engine& engine = GetEngine();
    SetShown(shopPanel, true);
    if (AudioController* audio = AudioController::Instance(engine); audio && !popUpClip.empty()) {
        audio->PlaySfx(popUpClip);
    }
    if (engine::Animator* animator = shopAnimator.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    Init(panelIndex);
}

// Serves both the opening and a change of tab, so whatever it does must bear repeating while the
// window is already open.
void ShopController::Init(int panelIndex)
{
    engine::Engine& engine = GetEngine();
    SetShown(shopPanel, true);
    UpdateRubyText();
    DataController* store = DataController::Instance(engine);
    if (store) {
        // Removed first, so switching tabs keeps a single listener.
        store->onDataChange().Remove(*this);
        store->onDataChange().Add(*this, [this] { UpdateRubyText(); });
    }
    // Entered once per opening, so the registration with UIController is matched by the single
    // PopUiOutStack in OnClickClose.
    if (!isOpened) {
        isOpened = true;
        // Over the popups made later in the scene (the level's continue offer).
        GetObject().SetAsLastSibling();
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetUIShop(this);
        }
    }
    SetShown(itemPanel, panelIndex == kItemTab);
    // The ruby tab is built when first shown and then just switched on and off. IEClose destroys
    // it, so the next opening starts again from the first template.
    if (engine::Object* content = rubyPanel.Get()) {
        content->SetActive(panelIndex == kRubyTab);
    } else if (panelIndex == kRubyTab) {
        if (rubyPanelTemplates.empty()) {
            LOG_WARNING << "The shop has no ruby tab template";
            return;
        }
        rubyPanel = engine.Instantiate(rubyPanelTemplates.front(), rubyPanelTransform.Get());
    }
}

// Swaps the ruby tab's content for the full list. Init afterwards only toggles that list, so it
// stays until the window closes. With no full template the tab is left empty, and Init builds the
// first template when the tab is chosen again.
void ShopController::OnClickMore()
{
    engine::Engine& engine = GetEngine();
    if (engine::Object* content = rubyPanel.Get()) {
        content->Destroy();
    }
    rubyPanel = rubyPanelFull.empty() ? nullptr : engine.Instantiate(rubyPanelFull, rubyPanelTransform.Get());
}

void ShopController::UpdateRubyText()
{
    if (engine::Text* label = txtRuby.Get()) {
        const DataController* store = DataController::Instance(GetEngine());
        label->text = std::to_string(store ? store->Ruby() : 0);
    }
}

void ShopController::OnClickClose()
{
    // A second tap during the closing animation stops here; it would otherwise take another entry
    // off the UI stack.
    if (!isOpened) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PopUiOutStack();
    }
    StartSequence(IEClose());
    // IEClose reads this flag only after its wait, so it is cleared in time. A new opening within
    // the wait sets it again through Init.
    isOpened = false;
    DataController* store = DataController::Instance(engine);
    if (store) {
        store->onDataChange().Remove(*this);
    }
    if (onShopClose) {
        // Moved out and cleared before the call, so the callback runs once and may set a new
        // onShopClose, or open the shop again, without having it wiped afterwards.
        std::function<void()> callback = std::move(onShopClose);
        onShopClose = nullptr;
        callback();
    }
    // Left without buying: one last, free way to rubies.
    BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(engine);
    // Any difference, whether rubies were spent or gained, suppresses the offer.
    if (offer && store && store->Ruby() == tmpRuby) {
        offer->UpdateDisplay();
        offer->ShowPackEndGame(6);
    }
}

engine::Sequence ShopController::IEClose()
{
    if (engine::Animator* animator = shopAnimator.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    co_await engine::WaitRealSeconds(kCloseSeconds);
    // Opened again meanwhile: it stays.
    if (isOpened) {
        co_return;
    }
    SetShown(shopPanel, false);
    SetShown(itemPanel, false);
    if (engine::Object* content = rubyPanel.Get()) {
        content->Destroy();
    }
    rubyPanel.Reset();
}

// [SECTION] ShopItemBtnController

void ShopItemBtnController::OnEnable()
{
    // The buy animation in OnClickBuy returns the tile to this scale.
    originScale = GetObject().LocalScale();
    Refresh();
}

void ShopItemBtnController::OnDisable()
{
    // The tab or the shop closed under the pointer: it has nothing left to point at.
    if (FreeItemTutorialPanel* guide = m_freeGuide.Get()) {
        guide->End();
    }
    m_freeGuide = nullptr;
}

void ShopItemBtnController::OpenFreeItemGuide(DataController& store)
{
    engine::Engine& engine = GetEngine();
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    const ItemData* item = store.GetItemDataById(itemId);
    const engine::Button* button = buyBtn.Get();
    // A guide that is still open is not doubled, and without the level, the item or the button
    // there is nothing to check or point at.
    if (m_freeGuide.Get() || freeItemTutorialPanel.empty() || !catalogue || !catalogue->currentLevel || !item ||
        !button) {
        return;
    }
    const std::optional<ItemUnlockCondition> unlock = item->GetUnlockCondition();
    // The guide belongs to the very level that unlocks the booster: one unlocked at chapter 1,
    // level 8 gets it there and no longer at level 9.
    if (!unlock || unlock->chapter != catalogue->currentLevel->chapter || unlock->level != catalogue->currentLevel->id) {
        return;
    }
    engine::WeakRef<ShopItemBtnController> self(this);
    // A tap on the guide runs the normal purchase, so the free claim is recorded by the same code
    // as a paid sale. The weak reference covers a tile destroyed before the tap.
    m_freeGuide = FreeItemTutorialPanel::Spawn(engine, freeItemTutorialPanel, itemId, button->GetObject().Name(), [self] {
        if (ShopItemBtnController* tile = self.Get()) {
            tile->OnClickBuy();
        }
    });
}

// Puts the tile into one of three states: locked, for sale at its ruby price, or free for the
// first claim. It reads everything from the store, so it can be called again at any time.
void ShopItemBtnController::Refresh()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return;
    }
    currentItemQuantity = store->GetItemQuantity(itemId);
    if (engine::Text* count = itemCount.Get()) {
        count->text = std::to_string(currentItemQuantity);
    }
    engine::Image* icon = itemIcon.Get() ? itemIcon.Get()->GetComponent<engine::Image>() : nullptr;
    engine::Button* button = buyBtn.Get();
    if (!store->IsItemUnlocked(itemId)) {
        if (button) {
            button->interactable = false;
        }
        if (icon) {
            // Entry 0 is the locked picture and entry 1 the unlocked one, so itemSprites needs at
            // least two entries.
            icon->sprite = itemSprites[0];
        }
        return;
    }
    if (button) {
        button->interactable = true;
    }
    if (icon) {
        icon->sprite = itemSprites[1];
    }
    engine::Text* cost = costText.Get();
    // OnClickBuy decides with the opposite of this test whether the unit is free. The two must
    // change together, or the label would promise a different cost from the one taken.
    if (store->HasClaimFree(itemId) || !canClaimFree) {
        if (cost) {
            cost->text = std::to_string(store->GetItemCost(itemId));
        }
        return;
    }
    if (cost) {
        cost->text = UiKit::Localize(engine, "common_free");
        if (auto* rect = cost->GetObject().GetComponent<engine::RectTransform>()) {
            // The label shifts because the ruby icon beside it is hidden below; OnClickBuy
            // restores both once the free unit is taken.
            rect->SetAnchoredPosition({-6.0f, 3.0f});
        }
    }
    SetShown(rubyIcon, false);
    OpenFreeItemGuide(*store);
}

void ShopItemBtnController::OnClickItemIcon()
{
    DataController* store = DataController::Instance(GetEngine());
    // Only a locked booster answers a tap on its icon, with the message on how to unlock it.
    if (!store || store->IsItemUnlocked(itemId)) {
        return;
    }
    if (ItemMessagePanel* toast = GetEngine().FindObjectOfType<ItemMessagePanel>(true)) {
        toast->GetObject().SetAsLastSibling();
        toast->Show(store->GetItemUnlockMessage(itemId));
    }
}

void ShopItemBtnController::OnClickInfo()
{
    // The level list has no tooltip of its own: the description shows in the message toast.
    engine::Engine& engine = GetEngine();
    const DataController* store = DataController::Instance(engine);
    const ItemData* item = store ? store->GetItemDataById(itemId) : nullptr;
    const auto* localization = engine.Service<services::Localization>();
    if (!item || !localization) {
        return;
    }
    if (ItemMessagePanel* toast = engine.FindObjectOfType<ItemMessagePanel>(true)) {
        toast->GetObject().SetAsLastSibling();
        toast->Show(item->GetDisplayName(*localization) + "\n" + item->GetDescription(*localization));
    }
}

// Sells one purchase in a fixed order: price check, balance check, payment, units, save, display.
// Nothing in the store changes until the balance check has passed.
void ShopItemBtnController::OnClickBuy()
{
    // The sale completes within one call, so the flag stops a nested call, such as one made by a
    // listener during the sale. The exits after it is set clear it again.
    if (isOnclicked) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; booster " << itemId << " is not sold";
        return;
    }
    const int price = store->GetItemCost(itemId);
    if (price < 0) {
        // An unknown booster has no price, and a negative one would pay the player.
        LOG_WARNING << "Booster " << itemId << " has no ruby price (" << price << "); it is not sold";
        return;
    }
    isOnclicked = true;
    const bool inMenu = InMenu(engine);
    if (inMenu) {
        engine::WeakRef<engine::Object> self(&GetObject());
        const engine::Vec3 origin = originScale;
        const engine::Vec3 scale = GetObject().LocalScale();
        auto apply = [self](engine::Vec3 value) {
            if (engine::Object* object = self.Get()) {
                object->SetLocalScale(value);
            }
        };
        // The return tween is made first so that the shrink can be chained to it. It ends at
        // originScale, not at the scale found at the tap: a tile tapped at 0.9 shrinks to 0.765
        // and still comes back to its full size.
        engine::TweenRef back = engine.Tweens().Vector3(GetObject(), scale * 0.85f, origin, 0.1f, apply);
        back.SetEase(engine::Ease::InQuint);
        engine.Tweens().Vector3(GetObject(), scale, scale * 0.85f, 0.03f, apply).SetEase(engine::Ease::OutQuint).Then(back);
    }
    const bool free = !store->HasClaimFree(itemId) && canClaimFree;
    const int cost = free ? 0 : price;
    // With a price of 30 and 12 rubies the menu popup is told that 18 are missing. In a level the
    // shop's ruby tab opens instead.
    if (store->Ruby() < cost) {
        if (inMenu) {
            if (NeedRubyPanel* need = engine.FindObjectOfType<NeedRubyPanel>(true)) {
                need->Init(cost - store->Ruby());
            }
        } else if (ShopController* shop = ShopController::Find(engine)) {
            shop->OnClickRubyPanel();
        }
        isOnclicked = false;
        return;
    }
    FirebaseServiceController::LogEvent(engine, "shop_boost", {{"buy", static_cast<std::int64_t>(itemId)}});
    store->SetRuby(store->Ruby() - cost);
    // Read before AddItem, because the label counts up from the old number as the props land.
    const int before = store->GetItemQuantity(itemId);
    currentItemQuantity = before;
    if (cost > 0) {
        FirebaseServiceController::TrackingSpendRuby(engine, "buy.item", cost);
    } else {
        // Marked before the save below, so the free unit and its used claim are stored together.
        store->ClaimFree(itemId);
    }
    store->AddItem(itemId, kUnitsPerPurchase);
    store->SaveData(true);
    if (inMenu) {
        FlyUnits(before);
    } else if (engine::Text* count = itemCount.Get()) {
        count->text = std::to_string(before + kUnitsPerPurchase);
    }
    if (engine::Text* label = costText.Get()) {
        // Shows the regular price again, undoing the free look that Refresh may have set.
        label->text = std::to_string(price);
        if (auto* rect = label->GetObject().GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({-25.0f, 2.75f});
        }
    }
    SetShown(rubyIcon, true);
    FirebaseServiceController::TrackingSpendRuby(engine, "buy_item", cost);
    isOnclicked = false;
}

// Makes the label count up one by one while the store already holds the final number. Starting
// from 4, the first arrival shows 5.
void ShopItemBtnController::FlyUnits(int from)
{
    engine::Engine& engine = GetEngine();
    currentItemQuantity = from;
    engine::WeakRef<ShopItemBtnController> self(this);
    for (int i = 0; i < kUnitsPerPurchase; ++i) {
        Flight flight;
        flight.start = GetObject().Position() + engine::Vec3{0.0f, 0.0f, -0.1f};
        flight.scatter = RandomScatter(engine, 0.0f);
        flight.outSeconds = 0.75f;
        // The outward part is equally long for all units and the return grows by 0.06 s, so they
        // land one after another, at 1.00 s, 1.06 s and so on.
        flight.inSeconds = 0.25f + 0.06f * static_cast<float>(i);
        FlyProp(engine, itemProp, &GetObject(), flight, itemIcon, [self] {
            if (ShopItemBtnController* button = self.Get()) {
                ++button->currentItemQuantity;
                if (engine::Text* count = button->itemCount.Get()) {
                    count->text = std::to_string(button->currentItemQuantity);
                }
                // Update passes this time to Pulse, so each arrival restarts the icon's pulse.
                button->timeStamp = static_cast<float>(button->GetEngine().Time().Time());
            }
        });
    }
}

void ShopItemBtnController::Update()
{
    Pulse(itemIcon, timeStamp, GetEngine().Time().Time());
}

// [SECTION] Grant handlers

void ShopRubyBtnController::OnClickBuyRuby()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; " << rubyAmount << " bought rubies are not credited";
        return;
    }
    store->SetRuby(store->Ruby() + rubyAmount);
    // Saved before any display, so the rubies are kept even if the scene closes during the flight.
    store->SaveData(true);
    FirebaseServiceController::TrackingEarnRuby(engine, "buy.iap", rubyAmount);
    if (!InMenu(engine)) {
        return;
    }
    engine::WeakRef<ShopRubyBtnController> self(this);
    for (int i = 0; i < kShopProps; ++i) {
        Flight flight;
        flight.start = GetObject().Position() + engine::Vec3{0.0f, 0.0f, -0.1f};
        flight.scatter = RandomScatter(engine, 0.0f);
        // Both parts grow with the index: the first prop lands after 0.75 s, the fifth after 0.74
        // + 0.49 = 1.23 s.
        flight.outSeconds = 0.5f + 0.06f * static_cast<float>(i);
        flight.inSeconds = 0.25f + 0.06f * static_cast<float>(i);
        FlyProp(engine, rubyPropTemplate, GrandParent(rubyIcon), flight, rubyIcon, [self] {
            if (ShopRubyBtnController* handler = self.Get()) {
                handler->timeStamp = static_cast<float>(handler->GetEngine().Time().Time());
            }
        });
    }
}

void ShopRubyBtnController::Update()
{
    Pulse(rubyIcon, timeStamp, GetEngine().Time().Time());
}

// Credits a bundle of rubies, boosters and unlimited energy, with one save after all parts are
// added. The flights that follow in the menu change no amounts.
void ShopPackController::OnClickBuy()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; the bought bundle is not credited";
        return;
    }
    store->SetRuby(store->Ruby() + rubyAmount);
    if (itemIds.size() != itemCounts.size()) {
        LOG_WARNING << "Bundle " << GetObject().Name() << " has " << itemIds.size() << " boosters and "
                    << itemCounts.size() << " counts; the pairs it has are granted";
    }
    // The shorter list sets the limit: three boosters with two counts grant the first two, and
    // neither list is read past its end.
    const std::size_t pairs = std::min(itemIds.size(), itemCounts.size());
    for (std::size_t k = 0; k < pairs; ++k) {
        if (itemCounts[k] > 0) {
            store->AddItem(itemIds[k], itemCounts[k]);
        }
    }
    if (unlimitedEnergyTime > 0) {
        store->AddUnlimitedEnergy(unlimitedEnergyTime);
        EnergyController::PlayUnlimitedEnergyEffectIn(engine);
    }
    store->SaveData(true);
    FirebaseServiceController::TrackingEarnRuby(engine, "buy.iap", rubyAmount);
    if (!InMenu(engine)) {
        return;
    }
    for (int i = 0; i < kShopProps; ++i) {
        Flight flight;
        flight.start = GetObject().Position() + engine::Vec3{0.0f, 0.0f, -0.1f};
        flight.scatter = RandomScatter(engine, 0.0f);
        flight.outSeconds = 0.5f + 0.06f * static_cast<float>(i);
        flight.inSeconds = 0.25f + 0.06f * static_cast<float>(i);
        flight.targetOffset = {0.0f, 0.0f, 1.0f};
        // With no arrival function the icon does not pulse for a bundle.
        FlyProp(engine, rubyPropTemplate, GrandParent(rubyIcon), flight, rubyIcon, {});
    }
    // One prop per booster unit, summed over the pairs in use: counts of 2 and 1 give three props,
    // landing after 1.00, 1.06 and 1.12 s.
    const int units = std::accumulate(itemCounts.begin(), itemCounts.begin() + static_cast<std::ptrdiff_t>(pairs), 0);
    for (int i = 0; i < units; ++i) {
        Flight flight;
        flight.start = GetObject().Position() + engine::Vec3{0.0f, 0.0f, -0.1f};
        flight.scatter = RandomScatter(engine, -1.0f);
        flight.outSeconds = 0.75f;
        flight.inSeconds = 0.25f + 0.06f * static_cast<float>(i);
        flight.targetOffset = {0.0f, 0.0f, 1.0f};
        FlyProp(engine, itemPropTemplate, GrandParent(itemIcon), flight, itemIcon, {});
    }
}

// Hides the entry on load when ad removal is already owned.
void ShopRemoveAds::Start()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (store && store->RemoveAds() != 0) {
        GetObject().SetActive(false);
    }
}

void ShopRemoveAds::OnBtnBuyClick()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; the bought ad removal is not kept";
        return;
    }
    store->SetRemoveAds(1);
    store->SaveData(true);
    engine::WeakRef<engine::Object> self(&GetObject());
    // The purchase is saved by now; the entry merely stays visible for kHideDelay. The weak
    // reference covers an entry destroyed before then.
    engine.Tweens().DelayedCall(GetObject(), static_cast<float>(kHideDelay), [self] {
        if (engine::Object* entry = self.Get()) {
            entry->SetActive(false);
        }
    });
}

// [SECTION] RubyPanelController

void RubyPanelController::Start()
{
    // Decided once when the tab is built: either the video entry or the last item is shown, not
    // both.
    const bool video = VideoOffered(GetEngine(), adsName);
    SetShown(videoAdsItem, video);
    SetShown(lastItem, !video);
}

void RubyPanelController::OnClickMore()
{
    // Taken before Destroy, so the rest of the method uses the engine without going through this
    // component again.
    engine::Engine& engine = GetEngine();
    GetObject().Destroy();
    if (ShopController* shop = ShopController::Find(engine)) {
        shop->OnClickMore();
    }
}

}  // namespace game
