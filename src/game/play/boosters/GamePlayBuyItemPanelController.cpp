/*
 * Sells one booster from a popup that lives from Spawn to DelayClose. Spawn clones the template,
 * stores the callback, runs Init and then registers the popup with UIController. Both buy buttons
 * lead to Buy, which opens the ruby popup when funds are short, or else takes the rubies, adds the
 * units, saves and closes. Buy and OnHide close through OnClickClose, whose m_closing flag is not
 * reset because the object is destroyed.
 */
#include "game/play/boosters/GamePlayBuyItemPanelController.h"

#include <utility>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/play/boosters/BoosterCommon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

constexpr double kCloseDelay = 0.2;

// The order is that of itemSprites, not of the ids: 101000 gives 3 while 130000 gives 4. Ids
// without a picture, such as 102000, give -1, and Init then leaves the icon as the template has
// it.
int SpriteIndexOf(int itemId)
{
    switch (itemId) {
    case boosters::kAntiOverCook: return 0;
    case boosters::kDoubleCoin: return 1;
    case boosters::kInstantCook: return 2;
    case boosters::kPudding: return 3;
    case boosters::kAutoServe: return 4;
    default: return -1;
    }
}

}  // namespace

GamePlayBuyItemPanelController* GamePlayBuyItemPanelController::Spawn(int itemId, engine::Object& parent)
{
    return Spawn(itemId, parent, nullptr);
}

GamePlayBuyItemPanelController* GamePlayBuyItemPanelController::Spawn(int itemId, engine::Object& parent,
                                                                     std::function<void()> callback)
{
    engine::Engine& engine = parent.GetEngine();
    engine::Object* object = engine.Instantiate(kTemplateName, &parent);
    auto* popup = object ? object->GetComponentInChildren<GamePlayBuyItemPanelController>(true) : nullptr;
    if (!popup) {
        LOG_ERROR << "No buy popup template \"" << kTemplateName << "\"; booster " << itemId << " is not offered";
        // A clone that lacks the popup component would stay in the scene with nothing to drive it,
        // so it is removed.
        if (object) {
            object->Destroy();
        }
        return nullptr;
    }
    popup->closeCallBack = std::move(callback);
    popup->Init(itemId);
    if (UIController* ui = UIController::Instance(engine)) {
        ui->SetUIBuyItem(popup);
    }
    return popup;
}

void GamePlayBuyItemPanelController::Awake()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        // The lambda holds a bare this; OnDestroy removes the entry under the same key so that a
        // later change does not reach a dead popup.
        store->onDataChange().Add(*this, [this] { UpdateRubyText(); });
    }
}

void GamePlayBuyItemPanelController::OnDestroy()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->onDataChange().Remove(*this);
    }
}

void GamePlayBuyItemPanelController::Init(int id)
{
    engine::Engine& engine = GetEngine();
    boosters::PlaySfx(engine, popUpClip);
    // Set before the price is asked for, since CanBuy reads itemId.
    itemId = id;
    UpdateRubyText();
    DataController* store = DataController::Instance(engine);
    if (engine::Text* title = tittle.Get()) {
        title->text = store ? store->GetItemName(itemId) : std::string();
    }
    // CanBuy is false without a store, which is what makes the store access in the true branch
    // valid.
    if (engine::Text* cost = costText.Get()) {
        // An unpriced booster shows no price: it is not for sale.
        cost->text = CanBuy() ? std::to_string(store->GetItemCost(itemId)) : std::string("-");
    }
    if (engine::Button* buy = buyButton.Get()) {
        buy->interactable = CanBuy();
    }
    if (const int index = SpriteIndexOf(itemId); index >= 0) {
        if (engine::Image* icon = itemIcon.Get()) {
            icon->sprite = itemSprites[static_cast<std::size_t>(index)];
        }
    }
    if (engine::Animator* anim = animator.Get(); anim && anim->HasState(engine::PanelAnimations::kAppear)) {
        anim->Play(engine::PanelAnimations::kAppear);
    }
}

bool GamePlayBuyItemPanelController::CanBuy() const
{
    DataController* store = DataController::Instance(GetEngine());
    return store && store->GetItemCost(itemId) > 0;
}

void GamePlayBuyItemPanelController::OnClickBuy()
{
    Buy();
}

void GamePlayBuyItemPanelController::OnClickBuyAndUse()
{
    // Uses nothing itself: the pudding button spends its unit once the popup has closed.
    Buy();
}

void GamePlayBuyItemPanelController::Buy()
{
    // Keeps a second press during the closing wait from charging again.
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_WARNING << "No progress store; booster " << itemId << " cannot be bought";
        return;
    }
    const int cost = store->GetItemCost(itemId);
    // A free or unknown price (0 or -1) would hand out boosters for nothing.
    if (cost <= 0) {
        LOG_WARNING << "Booster " << itemId << " has no positive price (" << cost << "); not sold";
        return;
    }
    // This popup stays open, so buy can be pressed again once rubies have been added; a balance
    // equal to the price is enough.
    if (store->Ruby() < cost) {
        OnClickBuyRuby();
        return;
    }
    FirebaseServiceController::LogEvent(engine, "spend_ruby",
                                        {{"source", std::string("buy_item")}, {"amount", std::int64_t{cost}}});
    // With 50 rubies and a price of 20, the store is left with 30 rubies and 3 more units before
    // it is saved.
    store->SetRuby(store->Ruby() - cost);
    store->AddItem(itemId, kUnitsPerPurchase);
    store->SaveData(true);
    OnClickClose();
}

void GamePlayBuyItemPanelController::OnClickBuyRuby()
{
    if (m_closing) {
        return;
    }
    engine::Engine& engine = GetEngine();
    UIController* ui = UIController::Instance(engine);
    // One ruby popup at a time, however often the buy button is pressed.
    if (ui && ui->UIBuyRuby()) {
        return;
    }
    // The ruby popup becomes a sibling of this one where possible, which keeps it out of the
    // subtree that DelayClose destroys.
    engine::Object* parent = GetObject().Parent();
    if (!GamePlayBuyRuby::Spawn(engine, rubyPopupTemplate, parent ? *parent : GetObject())) {
        LOG_WARNING << "No ruby pack popup \"" << rubyPopupTemplate << "\"; nothing opened";
    }
}

void GamePlayBuyItemPanelController::OnClickClose()
{
    if (m_closing) {
        return;
    }
    // Set before the pop: should that lead back into OnHide, the repeated call returns at once and
    // the stack is popped a single time.
    m_closing = true;
    if (UIController* ui = UIController::Instance(GetEngine())) {
        ui->PopUiOutStack();
    }
    StartSequence(DelayClose());
}

void GamePlayBuyItemPanelController::OnHide()
{
    OnClickClose();
}

engine::Sequence GamePlayBuyItemPanelController::DelayClose()
{
    if (engine::Animator* anim = animator.Get(); anim && anim->HasState(engine::PanelAnimations::kDisappear)) {
        anim->Play(engine::PanelAnimations::kDisappear);
    }
    // Real time, because the popup can be open while the boost panel holds the game clock at zero.
    co_await engine::WaitRealSeconds(kCloseDelay);
    // Taken out first: the callback may open the next popup or use the bought booster.
    std::function<void()> callback = std::move(closeCallBack);
    closeCallBack = nullptr;
    GetObject().Destroy();
    // Only the local function is used from here on, since the popup has already been told to
    // destroy itself.
    if (callback) {
        callback();
    }
}

void GamePlayBuyItemPanelController::UpdateRubyText()
{
    DataController* store = DataController::Instance(GetEngine());
    if (engine::Text* text = rubyText.Get()) {
        text->text = std::to_string(store ? store->Ruby() : 0);
    }
}

}  // namespace game
