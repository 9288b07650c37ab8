/*
 * Runs two ruby popups, one that sells an upgrade for rubies and one that leads to the shop for
 * more. Init shows a popup and raises its opening counter; the button handlers act only while it
 * is open, and Hide plays the exit and starts a delayed sequence that switches the panel off. The
 * counter ties that sequence to the opening that started it. Payment goes through the progress
 * store: the balances are changed and saved, the popup hides, then the callback given to Init
 * runs.
 */
#include "game/menu/RubyPopups.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

// Panel parts are held by weak references, so a part that is unset or already destroyed is skipped
// and the rest of the popup still works.
void Play(const engine::WeakRef<engine::Animator>& anim, std::string_view state)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(state);
    }
}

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

bool OpenRubyShop(engine::Engine& engine, engine::Object* parent)
{
    if (ShopController* shop = ShopController::Find(engine)) {
        shop->OpenShopPanel(ShopController::kRubyTab);
        return true;
    }
    // The menu has no shop of its own yet: the levels' ruby pack popup stands in for its ruby tab.
    if (parent && engine.Templates().Has(GamePlayBuyRuby::kTemplateName)) {
        return GamePlayBuyRuby::Spawn(engine, GamePlayBuyRuby::kTemplateName, *parent) != nullptr;
    }
    LOG_WARNING << "No shop to open on its ruby tab";
    return false;
}

// --- Pay missing gold with rubies ---

int UpgradeWithRubyPanel::RubiesFor(int upgradeGold, int gold)
{
    // Integer division drops the remainder: 500 needed with 130 held lacks 370, and 370 / 20 gives
    // 18. A gap of 10 gives 0 and a surplus gives 0 or less, which the lower bound lifts to 1.
    return std::max(1, (upgradeGold - gold) / kGoldPerRuby);
}

void UpgradeWithRubyPanel::Init(int upgradeGold, std::function<void()> callback, std::string_view upgradeDes)
{
    engine::Engine& engine = GetEngine();
    ++m_opening;
    m_open = true;
    // A second Init on an open popup must not register it again, because Hide pops the stack only
    // once.
    if (UIController* registry = UIController::Instance(engine); registry && !m_onStack) {
        registry->SetUIUpgradeWithRuby(this);
        m_onStack = true;
    }
    upgradeDestination = std::string(upgradeDes);
    PlayClip(engine, popUpClip);
    SetShown(panel, true);
    Play(anim, engine::PanelAnimations::kAppear);
    const DataController* store = DataController::Instance(engine);
    const int gold = store ? store->Gold() : 0;
    SetText(goldAmount, std::to_string(gold) + "/" + std::to_string(upgradeGold));
    ruby = RubiesFor(upgradeGold, gold);
    SetText(rubyAmount, std::to_string(ruby));
    aUpgradeUsingRuby = std::move(callback);
}

void UpgradeWithRubyPanel::OnClickUpgrade()
{
    if (!m_open) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; the upgrade is not paid";
        return;
    }
    // The balance is read at the press, not at Init. The popup stays open and keeps its callback
    // here, so the player can buy rubies and press again.
    if (store->Ruby() < ruby) {
        OpenRubyShop(engine, GetObject().Parent());
        return;
    }
    // Read before the balance is cleared, because the tracking call at the end reports it.
    const int heldGold = store->Gold();
    store->SetRuby(store->Ruby() - ruby);
    store->SetGold(0);
    store->SaveData(true);
    // Closed before the upgrade runs, so a second press of the same opening finds it closed.
    Hide();
    if (aUpgradeUsingRuby) {
        // The member is emptied before the call, so a callback that opens this popup again can
        // store a new one without it being wiped afterwards.
        std::function<void()> upgrade = std::move(aUpgradeUsingRuby);
        aUpgradeUsingRuby = nullptr;
        upgrade();
    }
    FirebaseServiceController::TrackingSpendGold(engine, upgradeDestination, heldGold);
    FirebaseServiceController::TrackingSpendRuby(engine, upgradeDestination, ruby);
}

void UpgradeWithRubyPanel::OnClickClose()
{
    if (!m_open) {
        return;
    }
    // OnHide lands here too, so closing through the view interface is noted just like the button.
    // A payment calls Hide directly and leaves no note.
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(kClosedKey, 1);
    }
    Hide();
}

void UpgradeWithRubyPanel::Hide()
{
    // Cleared before the pop, so an OnHide that comes back from the stack returns at once in
    // OnClickClose.
    m_open = false;
    if (m_onStack) {
        m_onStack = false;
        if (UIController* registry = UIController::Instance(GetEngine())) {
            registry->PopUiOutStack();
        }
    }
    Play(anim, engine::PanelAnimations::kDisappear);
    StartSequence(IEHide(m_opening));
}

engine::Sequence UpgradeWithRubyPanel::IEHide(std::uint64_t opening)
{
    co_await engine::WaitSeconds(kHideDelay);
    // If opening 3 is closed and Init runs again within the delay, the counter is 4; 3 no longer
    // matches, so the old sequence leaves the new popup on screen.
    if (opening == m_opening) {
        SetShown(panel, false);
    }
}

// --- Not enough rubies ---

void NeedRubyPanel::Init(int upgradeRuby)
{
    engine::Engine& engine = GetEngine();
    ++m_opening;
    m_open = true;
    isTouch = false;
    PlayClip(engine, popUpClip);
    ruby = upgradeRuby;
    SetShown(panel, true);
    Play(anim, engine::PanelAnimations::kAppear);
    SetText(rubyAmount, std::to_string(ruby));
}

void NeedRubyPanel::OnClickBuy()
{
    if (isTouch || !m_open) {
        return;
    }
    isTouch = true;
    Hide();
    OpenRubyShop(GetEngine(), GetObject().Parent());
}

void NeedRubyPanel::OnClickClose()
{
    if (m_open) {
        Hide();
    }
}

void NeedRubyPanel::Hide()
{
    m_open = false;
    Play(anim, engine::PanelAnimations::kDisappear);
    StartSequence(IEHide(m_opening));
}

engine::Sequence NeedRubyPanel::IEHide(std::uint64_t opening)
{
    co_await engine::WaitSeconds(kHideDelay);
    if (opening == m_opening) {
        SetShown(panel, false);
    }
}

}  // namespace game
