/*
 * Drives one booster toggle. OnEnable gives it one of three looks: already active, unlocked or
 * locked; only the unlocked one starts UpdateDisplay, which rereads the stock and the
 * recommendation each second. OnClick flips the tick of an unlocked booster and mirrors it into
 * BuyBoostController's pending list, where the unit is spent later on commit. A press with none
 * owned calls onClickBuy, if set, instead of ticking.
 */
#include "game/play/boosters/GamePlayItemBtn.h"

#include "game/core/ItemMessagePanel.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/play/boosters/BoosterCommon.h"
#include "game/play/boosters/BuyBoostController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

constexpr double kRefreshPeriod = 1.0;
constexpr std::string_view kPlusText = "+";

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

void GamePlayItemBtn::OnEnable()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    activeFromMenu = catalogue && catalogue->CheckItemActive(itemId);
    isActive = false;
    SetShown(tick, false);
    quatity = store ? store->GetItemQuantity(itemId) : 0;

    // An already active booster has nothing to count or sell, so the refresh sequence is not
    // started and OnClick ignores presses.
    if (activeFromMenu) {
        SetShown(tick, true);
        SetShown(plusIcon, false);
        SetShown(recommendTag, false);
        SetBadgeShown(false);
        return;
    }
    if (store && store->IsItemUnlocked(itemId)) {
        if (engine::Image* image = boosterImage.Get()) {
            image->sprite = boostSprites[1];
        }
        SetBadgeShown(true);
        if (quatity > 0) {
            if (engine::Text* count = itemCount.Get()) {
                count->text = boosters::CountText(quatity);
            }
            SetShown(plusIcon, false);
        } else {
            SetShown(plusIcon, true);
        }
        SetRecommendTag();
        StartSequence(UpdateDisplay());
        return;
    }
    if (engine::Image* image = boosterImage.Get()) {
        image->sprite = boostSprites[0];
    }
    SetBadgeShown(false);
    SetShown(plusIcon, false);
    SetShown(recommendTag, false);
}

engine::Sequence GamePlayItemBtn::UpdateDisplay()
{
    // Real time: the panels that hold the toggles stop the game clock.
    while (true) {
        // OnClick relies on the count stored here, which may be up to a second old; OnContinue
        // checks the stock again before spending.
        DataController* store = DataController::Instance(GetEngine());
        quatity = store ? store->GetItemQuantity(itemId) : 0;
        engine::Text* count = itemCount.Get();
        if (quatity <= 0) {
            if (count) {
                count->text = std::string(kPlusText);
            }
            SetShown(plusIcon, true);
        } else {
            if (count) {
                count->text = boosters::CountText(quatity);
            }
            SetShown(plusIcon, false);
        }
        SetRecommendTag();
        co_await engine::WaitRealSeconds(kRefreshPeriod);
    }
}

void GamePlayItemBtn::OnClick()
{
    if (activeFromMenu) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // A locked booster only explains how to unlock it; its tick state stays as it was.
    if (!store || !store->IsItemUnlocked(itemId)) {
        if (ItemMessagePanel* toast = engine.FindObjectOfType<ItemMessagePanel>(true)) {
            toast->Show(store ? store->GetItemUnlockMessage(itemId) : std::string());
        }
        return;
    }
    // With 2 owned, repeated presses give on, off, on; with 0 the result is off whatever it was
    // before.
    isActive = quatity > 0 ? !isActive : false;
    SetShown(tick, isActive);
    BuyBoostController* boost = BuyBoostController::Find(engine);
    if (isActive) {
        if (boost) {
            boost->AddItem(itemId);
        }
        // The tick stands in for the badge; UpdateDisplay does not switch the badge, so it stays
        // hidden while ticked.
        SetBadgeShown(false);
        return;
    }
    // Unticking an owned booster also gets here, so the stock check keeps that press from opening
    // the shop.
    if (quatity <= 0 && onClickBuy) {
        onClickBuy(itemId);
    }
    // Also drops a tick left from when the booster was still owned.
    if (boost) {
        boost->RemoveItem(itemId);
    }
    SetBadgeShown(true);
}

void GamePlayItemBtn::SetBadgeShown(bool shown)
{
    // The text's own object is passed because the helper switches its parent; without a text
    // nothing changes.
    engine::Text* count = itemCount.Get();
    boosters::SetBadgeShown(count ? &count->GetObject() : nullptr, shown);
}

void GamePlayItemBtn::SetRecommendTag()
{
    LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    SetShown(recommendTag, catalogue && catalogue->GetRecommendItemId() == itemId);
}

}  // namespace game
