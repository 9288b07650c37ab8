/*
 * Runs the in-level boost panel from opening to commit. Toggles fill activeItems through AddItem
 * and RemoveItem while Init holds the game clock at zero; Continue spends the ticked boosters in
 * OnContinue, then ClosePanel restarts the clock and refreshes the heads-up icons. The m_closing
 * flag spans that closing time and keeps Init and OnClickContinue out until the panel is hidden.
 * LevelStart runs from Start and empties the ticks before its first wait.
 */
#include "game/play/boosters/BuyBoostController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/play/boosters/BoosterCommon.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {

namespace {

constexpr double kBoostButtonDelay = 4.0;
constexpr double kBoostClipDelay = 0.33;
constexpr double kCloseDelay = 0.2;
// The boost button gives way once every booster it sells is active.
constexpr int kMaxShownBoosters = 4;
constexpr std::string_view kBoostBtnAppear = "BoostBtnAppear";

// A null animator, or one without the state, is skipped, so the panel and button also work without
// these animations.
void PlayState(engine::Animator* animator, std::string_view state)
{
    if (animator && animator->HasState(state)) {
        animator->Play(state);
    }
}

engine::Sequence LevelStart(BuyBoostController& self)
{
    self.activeItems.clear();
    // The waits in this sequence are in game time, unlike the one in ClosePanel, so stopping the
    // clock holds them up.
    co_await engine::WaitSeconds(kBoostButtonDelay);
    self.DisplayActiveIcon();
    engine::Engine& engine = self.GetEngine();
    DataController* store = DataController::Instance(engine);
    // After the icon refresh on purpose: an unlocked booster brings the button back.
    if (engine::Object* button = self.boostBtn.Get()) {
        const bool unlocked = store && store->IsItemUnlocked(boosters::kAntiOverCook);
        button->SetActive(unlocked);
        PlayState(button->GetComponent<engine::Animator>(), kBoostBtnAppear);
    }
    co_await engine::WaitSeconds(kBoostClipDelay);
    boosters::PlaySfx(engine, self.boostClip);
}

// The flag is a reference to the controller's own m_closing, so this sequence must not outlive the
// controller.
engine::Sequence ClosePanel(BuyBoostController& self, bool& closing)
{
    self.GetEngine().Time().SetTimeScale(1.0f);
    PlayState(self.pauseAnim.Get(), engine::PanelAnimations::kDisappear);
    // Gives the disappear animation 0.2 real seconds before the panel is switched off.
    co_await engine::WaitRealSeconds(kCloseDelay);
    self.DisplayActiveIcon();
    if (engine::Object* panel = self.buyBoostPanel.Get()) {
        panel->SetActive(false);
    }
    // Cleared last: from here on the panel may be opened again.
    closing = false;
}

}  // namespace

BuyBoostController* BuyBoostController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<BuyBoostController>(true);
}

void BuyBoostController::Start()
{
    StartSequence(LevelStart(*this));
}

void BuyBoostController::Init()
{
    engine::Object* panel = buyBoostPanel.Get();
    // Opening during the closing wait would stop the clock, and ClosePanel would then hide the
    // panel with the game still frozen.
    if (m_closing || !panel) {
        return;
    }
    panel->SetActive(true);
    if (engine::Text* title = message.Get()) {
        const LevelData* level = boosters::CurrentLevel(GetEngine());
        // Without a current level the title falls back to id 1, which reads "Level 1" when there
        // is no localization either.
        const std::string id = std::to_string(level ? level->id : 1);
        const services::Localization* localization = GetEngine().Service<services::Localization>();
        title->text = localization ? localization->Format("boost_panel_title", {id}) : "Level " + id;
    }
    PlayState(pauseAnim.Get(), engine::PanelAnimations::kAppear);
    GetEngine().Time().SetTimeScale(0.0f);
}

void BuyBoostController::OnClickContinue()
{
    engine::Object* panel = buyBoostPanel.Get();
    // A closing panel ignores further presses: the commit happens once.
    if (m_closing || !panel || !panel->ActiveInHierarchy()) {
        return;
    }
    // The commit comes before ClosePanel so that the icon refresh there runs after the new
    // boosters have been added.
    OnContinue();
    m_closing = true;
    StartSequence(ClosePanel(*this, m_closing));
}

void BuyBoostController::OnContinue()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        LOG_WARNING << "No progress store or level catalogue; " << activeItems.size()
                    << " ticked boosters are dropped by " << GetObject().Path();
        activeItems.clear();
        return;
    }
    // Taken first so that nothing the commit triggers can spend the same ticks again.
    const std::vector<int> pending = std::move(activeItems);
    activeItems.clear();
    for (int id : pending) {
        // A booster must be paid for with a unit; a tick whose unit is gone meanwhile grants nothing.
        if (store->GetItemQuantity(id) <= 0) {
            LOG_WARNING << "Booster " << id << " was ticked but none is owned any more; not activated";
            continue;
        }
        FirebaseServiceController::LogEvent(engine, "pause_panel", {{"boost", std::int64_t{id}}});
        // Each id costs one unit: 3 owned become 2, and the change is saved before the next id is
        // handled.
        catalogue->AddItem(id);
        store->UseItem(id, 1);
        store->SaveData(true);
        FirebaseServiceController::LogEvent(engine, "item_used", {{"name", store->GetItemName(id)}});
        if (id == boosters::kAntiOverCook) {
            MachineClockController::HideAllInRedFire(engine);
        }
    }
}

void BuyBoostController::DisplayActiveIcon()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue) {
        return;
    }
    int shown = 0;
    for (const BoosterItem& item : boosterItems) {
        if (!catalogue->CheckItemActive(item.id)) {
            continue;
        }
        // Icons are only switched on here; an inactive booster's icon is left as it was.
        if (engine::Object* icon = item.booster.Get()) {
            icon->SetActive(true);
        }
        // Equality makes the button go off once, at the fourth active booster; with three active
        // it is left as it was.
        if (++shown == kMaxShownBoosters) {
            if (engine::Object* button = boostBtn.Get()) {
                button->SetActive(false);
            }
        }
        FirebaseServiceController::LogEvent(engine, "item_used",
                                            {{"name", store ? store->GetItemName(item.id) : std::string()}});
    }
}

void BuyBoostController::AddItem(int itemId)
{
    // An id listed twice would spend two units in OnContinue.
    if (std::find(activeItems.begin(), activeItems.end(), itemId) == activeItems.end()) {
        activeItems.push_back(itemId);
    }
}

void BuyBoostController::RemoveItem(int itemId)
{
    // An id that is not ticked is ignored; the toggles rely on this when they are pressed with
    // none owned.
    if (auto it = std::find(activeItems.begin(), activeItems.end(), itemId); it != activeItems.end()) {
        activeItems.erase(it);
    }
}

void BuyBoostController::OnClickOpenBuyItemPanel(int itemId)
{
    engine::Object* parent = GetObject().Parent();
    // A controller without a parent object hosts the popup itself.
    if (!parent) {
        parent = &GetObject();
    }
    GamePlayBuyItemPanelController::Spawn(itemId, *parent);
}

}  // namespace game
