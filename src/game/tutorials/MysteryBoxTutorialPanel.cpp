/*
 * Guides the player through menu controls one tap at a time. The Spawn functions copy a template
 * and fill in its guide; Start() then hides the pointers and begins a timed sequence that shows
 * the first one. A click handler goes on only when TakeTap() accepts the tap for its step, and
 * then shows the next pointer or calls End() and passes the click to the real controller. Target,
 * delay and action must be set before Start() and its sequence read them.
 */
#include "game/tutorials/MysteryBoxTutorialPanel.h"

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/IceCreamController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTree.h"

namespace game {
namespace {

constexpr std::string_view kPointerTemplate = "PointerTutorialPanel";
constexpr std::string_view kLevelSixButton = "LevelButton_1_6";
constexpr std::string_view kPlayButton = "PlayButton";

void HoldBackKey(engine::Engine& engine, bool canBack)
{
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetCanBack(canBack);
    }
}

template <typename T>
T* CopyAtTop(engine::Engine& engine, std::string_view templateName)
{
    if (!engine.Templates().Has(templateName)) {
        LOG_WARNING << "No menu guide to build from \"" << templateName << "\"";
        return nullptr;
    }
    engine::Object* object = engine.Instantiate(templateName);
    T* guide = object ? object->GetComponentInChildren<T>(true) : nullptr;
    // A copy without the wanted component has no guide code to close it, so it is destroyed rather
    // than left lying over the menu.
    if (object && !guide) {
        engine.Destroy(*object);
    }
    return guide;
}

}  // namespace

// --- PointerGuide ---

PointerGuide* PointerGuide::Spawn(engine::Engine& engine, std::string_view templateName, std::string target,
                                  std::function<void()> onTap, double showDelay)
{
    auto* guide = CopyAtTop<PointerGuide>(engine, templateName);
    if (!guide) {
        return nullptr;
    }
    // Held only once a guide exists: End() is what gives the key back, and after a failed copy
    // nobody would call it.
    HoldBackKey(engine, false);
    guide->pointer.target = std::move(target);
    guide->onTap = std::move(onTap);
    guide->showDelay = showDelay;
    return guide;
}

void PointerGuide::Start()
{
    // Hidden first, or a pointer the template leaves visible would show during the delay. The clip
    // does not wait for that delay.
    HideStep(pointer);
    PlayClip();
    StartSequence(StartStep());
}

engine::Sequence PointerGuide::StartStep()
{
    if (showDelay > 0.0) {
        co_await engine::WaitSeconds(showDelay);
    }
    ShowStep(pointer);
}

void PointerGuide::OnClick()
{
    if (!TakeTap(pointer)) {
        return;
    }
    // Moved to a local because End() closes the guide that owns it. The action runs last, so it
    // may open a panel or another guide.
    std::function<void()> action = std::move(onTap);
    End();
    if (action) {
        action();
    }
}

// --- The one-tap pointers ---

PointerGuide* MysteryBoxTutorialPanel::Spawn(engine::Engine& engine, engine::Vec3 /*position*/)
{
    auto* box = engine.FindObjectOfType<KeyBoxBtnController>();
    const std::string target = box ? box->GetObject().Name() : std::string();
    engine::WeakRef<KeyBoxBtnController> boxRef(box);
    engine::Engine* running = &engine;
    return PointerGuide::Spawn(engine, kTemplate, target, [boxRef, running] {
        FirebaseServiceController::LogEvent(*running, "tut_mystery_key_box");
        // The box seen at spawn time may be gone by the tap, so a dead reference falls back to a
        // fresh search. If that fails too, the tap only logs its event.
        if (KeyBoxBtnController* found = boxRef.Get() ? boxRef.Get() : running->FindObjectOfType<KeyBoxBtnController>()) {
            found->OnClickBox();
        }
    }, 0.0);
}

PointerGuide* ItemSelectTutorialPanel::Spawn(engine::Engine& engine, std::string_view templateName, std::string target,
                                             std::function<void()> callback)
{
    return PointerGuide::Spawn(engine, templateName, std::move(target), std::move(callback), kShowDelay);
}

FreeItemTutorialPanel* FreeItemTutorialPanel::Spawn(engine::Engine& engine, std::string_view templateName, int itemId,
                                                   std::string target, std::function<void()> callback)
{
    auto* guide = CopyAtTop<FreeItemTutorialPanel>(engine, templateName);
    if (!guide) {
        return nullptr;
    }
    // This path skips PointerGuide::Spawn() and so does not hold the back key. The flag keeps
    // End() from releasing a key this guide never took.
    guide->givesBackKey = false;
    guide->itemId = itemId;
    guide->pointer.target = std::move(target);
    guide->showDelay = kShowDelay;
    engine::Engine* running = &engine;
    // Captures the engine and the id, not the guide, because OnClick() ends the guide before
    // running this. The purchase comes first, while the batch is still unmarked.
    guide->onTap = [running, itemId, buy = std::move(callback)] {
        if (buy) {
            buy();
        }
        if (DataController* store = DataController::Instance(*running)) {
            store->ClaimFree(itemId);
        }
    };
    return guide;
}

// --- ToolPanelTutorial ---

bool ToolPanelTutorial::IsDue(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    if (!store || store->GetNextLevel(UpgradeTabController::kGuideChapter) != UpgradeTabController::kGuideNextLevel) {
        return false;
    }
    for (const int machine : {UpgradeTabController::kPlateId, UpgradeTabController::kBreadId}) {
        // Both tests must pass for the same machine, and the price must be strictly lower: at a
        // cost of 100, 100 gold is not enough and 101 is.
        if (store->GetMachineUpgradeCost(machine) < store->Gold() && store->GetMachineLevel(machine) <= 1) {
            return true;
        }
    }
    return false;
}

ToolPanelTutorial* ToolPanelTutorial::Spawn(engine::Engine& engine, std::string_view templateName)
{
    return CopyAtTop<ToolPanelTutorial>(engine, templateName);
}

void ToolPanelTutorial::Start()
{
    PlayClip();
    // Spawn() does not check this, so the guide asks for itself. This exit bypasses End(), which
    // is why m_ended is set by hand before the object goes.
    if (!IsDue(GetEngine())) {
        m_ended = true;
        GetEngine().Destroy(GetObject());
        return;
    }
    HideStep(pointer);
    StartSequence(DelayActive());
}

// Two things block the pointer: another guide that has not ended, and something other than the tab
// button being hit at the button's own screen point.
bool ToolPanelTutorial::TargetClear()
{
    engine::Engine& engine = GetEngine();
    for (const MenuGuide* other : engine.FindObjectsOfType<MenuGuide>()) {
        if (other != this && !other->Ended()) {
            return false;
        }
    }
    // A popup over the tab (the shop, a reward) keeps the pointer waiting.
    const engine::Object* target = engine.FindObject(pointer.target);
    engine::Vec2 screen;
    // A target that is missing or has no screen point counts as clear; otherwise DelayActive()
    // would go on polling for it.
    if (!target || !engine.GetInput().ScreenPointOf(*target, screen)) {
        return true;
    }
    const engine::Graphic* hit = engine::UiTree::Raycast(engine, screen);
    // A hit on a label inside the button climbs to the target and gives true. A hit on a popup
    // climbs to its root without meeting the target and gives false, as does no hit at all.
    for (const engine::Object* on = hit ? &hit->GetObject() : nullptr; on; on = on->Parent()) {
        if (on == target) {
            return true;
        }
    }
    return false;
}

engine::Sequence ToolPanelTutorial::DelayActive()
{
    co_await engine::WaitSeconds(kClickDelay);
    // Rechecked every 0.1 s with no upper limit, so the pointer appears about one step after the
    // last blocker goes.
    while (!TargetClear()) {
        co_await engine::WaitSeconds(kWaitStep);
    }
    ShowStep(pointer);
}

void ToolPanelTutorial::OnClick()
{
    if (!TakeTap(pointer)) {
        return;
    }
    engine::Engine& engine = GetEngine();
    End();
    if (auto* panel = engine.FindObjectOfType<DetailPanelController>()) {
        panel->OnClickMachineUpgrade();
    }
}

// --- Level6_2TutorialPanel ---

Level6_2TutorialPanel* Level6_2TutorialPanel::Spawn(engine::Engine& engine)
{
    return CopyAtTop<Level6_2TutorialPanel>(engine, kTemplate);
}

void Level6_2TutorialPanel::Start()
{
    HideStep(levelPointer);
    HideStep(playPointer);
    StartSequence(StartStep());
}

engine::Sequence Level6_2TutorialPanel::StartStep()
{
    co_await engine::WaitSeconds(kStartDelay);
    PlayClip();
    ShowStep(levelPointer);
}

void Level6_2TutorialPanel::OnClickLevelBtnTut()
{
    if (!TakeTap(levelPointer)) {
        return;
    }
    HideStep(levelPointer);
    if (engine::Object* button = GetEngine().FindObject(kLevelSixButton)) {
        if (auto* level = button->GetComponent<LevelBtnController>()) {
            level->OnSelectLevel();
        }
    }
    // Reached even when the level button was not found, so the player still gets the Play pointer
    // and with it a way to End().
    ShowStep(playPointer);
}

void Level6_2TutorialPanel::OnClickPlay()
{
    if (!TakeTap(playPointer)) {
        return;
    }
    engine::Engine& engine = GetEngine();
    LevelSelectorController* levels = engine.FindObjectOfType<LevelSelectorController>();
    FirebaseServiceController::LogEvent(engine, "tutorial_complete");
    // Its last step gives the back key back, also when the list refuses to start the level.
    End();
    if (levels) {
        levels->OnClickPlay();
    }
}

// --- IceCreamClaimTutorial ---

void IceCreamClaimTutorial::Start()
{
    SetCanBack(false);
    for (Step* step : {&Tut1, &Tut2, &Tut3, &Tut4, &Tut5}) {
        HideStep(*step);
    }
    StartSequence(StartStep());
}

engine::Sequence IceCreamClaimTutorial::StartStep()
{
    co_await engine::WaitSeconds(kStartDelay);
    ShowStep(Tut1);
}

// The step is held by reference across the wait, so pass only one that lives as long as the guide,
// such as its own fields. A local would be gone on resume.
engine::Sequence IceCreamClaimTutorial::ShowAfter(Step& step, double seconds)
{
    co_await engine::WaitSeconds(seconds);
    ShowStep(step);
}

void IceCreamClaimTutorial::OnClickTut1()
{
    if (TakeTap(Tut1)) {
        HideStep(Tut1);
        ShowStep(Tut2);
    }
}

void IceCreamClaimTutorial::OnClickTut2()
{
    if (TakeTap(Tut2)) {
        HideStep(Tut2);
        ShowStep(Tut3);
    }
}

void IceCreamClaimTutorial::OnClickTut3()
{
    if (!TakeTap(Tut3)) {
        return;
    }
    if (auto* truck = GetEngine().FindObjectOfType<IceCreamController>()) {
        truck->OnBtnClaimClick();
    }
    HideStep(Tut3);
    StartSequence(ShowAfter(Tut4, kAfterClaim));
}

void IceCreamClaimTutorial::OnClickTut4()
{
    if (!TakeTap(Tut4)) {
        return;
    }
    HideStep(Tut4);
    StartSequence(ShowAfter(Tut5, kAfterUpgrade));
}

void IceCreamClaimTutorial::OnClickTut5()
{
    if (!TakeTap(Tut5)) {
        return;
    }
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, "tut_icecream_claim");
    // The guide ends first, then the popup closes, then the current restaurant is selected.
    // Without a store there is no chapter to select and that last part is left out.
    End();
    if (auto* truck = engine.FindObjectOfType<IceCreamController>()) {
        truck->OnHidePanel();
    }
    const DataController* store = DataController::Instance(engine);
    if (auto* menu = engine.FindObjectOfType<MainMenuController>(); menu && store) {
        menu->OnSelectRestaurant(store->currentChapter);
    }
}

// --- The menu start's guides ---

bool SceneMenuPopups::TryOpenFirstRestaurantGuide()
{
    const std::string target = std::string(MainMenuController::kRestaurantButtonPrefix) + "1";
    // Refusing here keeps a guide from holding the back key while pointing at a button that is not
    // there.
    if (!m_engine.FindObject(target)) {
        return false;
    }
    engine::Engine* running = &m_engine;
    return PointerGuide::Spawn(m_engine, kPointerTemplate, target, [running] {
        FirebaseServiceController::LogEvent(*running, "tut_res1_click");
        if (auto* menu = running->FindObjectOfType<MainMenuController>()) {
            menu->OnSelectRestaurant(1);
        }
    }, 0.0) != nullptr;
}

bool SceneMenuPopups::TryOpenIceCreamTruckGuide()
{
    auto* truck = m_engine.FindObjectOfType<IceCreamController>(true);
    if (!truck || !m_engine.FindObject("IceCreamTruckBtn")) {
        return false;
    }
    engine::WeakRef<IceCreamController> truckRef(truck);
    engine::Engine* running = &m_engine;
    return PointerGuide::Spawn(m_engine, kPointerTemplate, "IceCreamTruckBtn", [truckRef, running] {
        FirebaseServiceController::LogEvent(*running, "tut_icecream_truck");
        // Unlike the key box there is no second search: if the truck is gone, the tap logs its
        // event and the guide just closes.
        if (IceCreamController* found = truckRef.Get()) {
            found->OnBtnIceCreamCarClick();
        }
    }, 0.0) != nullptr;
}

}  // namespace game
