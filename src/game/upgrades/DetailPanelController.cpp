/*
 * Runs a menu panel with three tabs for the store's current chapter. Opening and closing each come
 * in two halves: a direct call flips m_open and m_closing and updates the UI stack, then a
 * sequence does the delayed work. Opening stops running sequences first, so a reopen cancels a
 * close that is still pending. Upgrade tabs are spawned from per-chapter templates and hidden
 * again on a switch, while the levels tab is one lasting controller that is initialised anew. The
 * close sequence ends by refreshing quests or by offering coins, depending on the chapter.
 */
#include "game/upgrades/DetailPanelController.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/menu/LevelSelectorController.h"
#include "game/monetisation/AdsController.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Scene references are weak and may be unset, so a missing object is skipped and callers need no
// check of their own.
void Show(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

bool Contains(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Chapters count from 1 and the list from 0: chapter 3 reads entry 2, and chapter 0 gives entry -1
// and so null. The pointer refers into the list itself and holds only while that list is
// unchanged.
const std::string* TemplateOf(const std::vector<std::string>& templates, int chapter)
{
    const int entry = chapter - 1;
    return entry >= 0 && entry < static_cast<int>(templates.size()) ? &templates[static_cast<std::size_t>(entry)]
                                                                     : nullptr;
}

}  // namespace

// Without a store this gives 0, which matches no template and sends IEClose down its quest branch.
int DetailPanelController::Chapter() const
{
    const DataController* store = DataController::Instance(GetEngine());
    return store ? store->currentChapter : 0;
}

// False from the moment OnHide accepts a close, although the panel object stays active until
// IEClose switches it off.
bool DetailPanelController::IsShown() const
{
    const engine::Object* panel = Panel.Get();
    return panel && panel->ActiveSelf() && !m_closing;
}

void DetailPanelController::OpenDetailPanel(int panelIndex)
{
    engine::Engine& engine = GetEngine();
    // A pending IEClose would otherwise hide the panel shortly after it was opened again. A
    // pending IEOpen is dropped too, so the latest tab request wins.
    StopAllSequences();
    // Opened again while open: one entry on the panel stack is enough.
    if (UIController* registry = UIController::Instance(engine); registry && !m_open) {
        registry->SetUISeleclLevel(this);
    }
    m_open = true;
    m_closing = false;
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    if (store) {
        // A reference to the store's own list: the ids pushed below land in the store directly.
        std::vector<int>& tutorials = store->GetTutorialData();
        // A guide already marked in the settings is copied into the tutorial list first, so the
        // check that follows does not start it again.
        if (settings && settings->GetInt(kLevel62GuideKey, 0) == 1 && !Contains(tutorials, kLevel62Guide)) {
            tutorials.push_back(kLevel62Guide);
        }
        // All of these must hold at once. The 6 in kLevel62GuideChapter is compared with the focus
        // key level of chapter 1, and level 6 there must stand at exactly state 1; at 0 or 2 no
        // guide starts.
        if (store->currentChapter == 1 && !Contains(tutorials, kLevel62Guide) &&
            store->GetFocusKeyLevel(1) == kLevel62GuideChapter && store->GetLevelState(1, 6) == 1 &&
            openLevel62Guide) {
            if (UIController* registry = UIController::Instance(engine)) {
                registry->SetCanBack(false);
            }
            openLevel62Guide();
            // Recorded when the guide starts, not when it ends, so opening the panel again does
            // not start it a second time.
            tutorials.push_back(kLevel62Guide);
        }
    }
    StartSequence(IEOpen(panelIndex));
}

// The panel object is switched on before its contents are filled. The name, the dots and the tab
// are all set before the appear animation starts.
engine::Sequence DetailPanelController::IEOpen(int panelIndex)
{
    co_await engine::WaitSeconds(kOpenDelay);
    engine::Engine& engine = GetEngine();
    Show(Panel, true);
    const int chapter = Chapter();
    if (engine::Text* label = restaurantName.Get()) {
        const std::string key = std::string(kNamePrefix) + std::to_string(chapter);
        const auto* localization = engine.Service<services::Localization>();
        // Chapter 3 looks up "res_name_3". A missing key and an empty translation both fall back
        // to the name in the restaurant data, and without that the label is blank.
        std::string name = localization && localization->HasKey(key) ? localization->Get(key) : std::string();
        if (name.empty()) {
            const DataController* store = DataController::Instance(engine);
            const RestaurantData* restaurant = store ? store->GetRestaurantById(chapter) : nullptr;
            name = restaurant ? restaurant->restaurantName : std::string();
        }
        label->text = name;
    }
    // Runs before the tab is opened, so the temporary tabs it spawns in the same area are hidden
    // before the real one is created.
    UpdateNotiIcon();
    // An index that is neither the ingredient nor the levels tab opens the machine tab, so an
    // unknown value still shows something.
    if (panelIndex == kIngredientTab) {
        OnClickIngredientUpgrade();
    } else if (panelIndex == kLevelsTab) {
        OnClickLevelSelect();
    } else {
        OnClickMachineUpgrade();
    }
    if (engine::Animator* anim = animator.Get()) {
        anim->Play(engine::PanelAnimations::kAppear);
    }
    if (AudioController* audio = AudioController::Instance(engine); audio && !popUpClip.empty()) {
        audio->PlaySfx(popUpClip);
    }
}

void DetailPanelController::DestroyUpgradeTabs()
{
    if (MachineUpgradeController* tab = activeMachineUpgrade.Get()) {
        tab->HidePanel();
    }
    if (IngredientUpgradeController* tab = activeIngredientUpgrade.Get()) {
        tab->HidePanel();
    }
    // Cleared right after hiding, so the ActiveMachineUpgrade and ActiveIngredientUpgrade getters
    // return null until another tab is spawned.
    activeMachineUpgrade = nullptr;
    activeIngredientUpgrade = nullptr;
}

void DetailPanelController::EndLevelsTabGuides()
{
    if (ToolPanelTutorial* guide = m_toolGuide.Get()) {
        guide->End();
    }
    m_toolGuide = nullptr;
    // No reference to this tip is kept here, so it is looked up in the scene; the tool guide is
    // reached through m_toolGuide.
    if (auto* tip = GetEngine().FindObjectOfType<PlayBtnTutorialPanel>()) {
        tip->Dismiss();
    }
}

// Clears the other tabs before checking the template. A chapter without a machine template
// therefore ends with an empty tab area and a warning, not with the previous tab left in place.
void DetailPanelController::OnClickMachineUpgrade()
{
    EndLevelsTabGuides();
    if (LevelSelectorController* levels = levelSelectorController.Get()) {
        levels->HidePanel();
    }
    DestroyUpgradeTabs();
    engine::Object* area = tabArea.Get();
    const std::string* name = TemplateOf(machineUpgrades, Chapter());
    if (!area || !name) {
        LOG_WARNING << "Restaurant " << Chapter() << " has no machine tab";
        return;
    }
    activeMachineUpgrade = UpgradeTabController::Spawn<MachineUpgradeController>(GetEngine(), *name, *area);
}

// Follows the same order as OnClickMachineUpgrade: guides, levels and old tabs go first, then the
// template is checked.
void DetailPanelController::OnClickIngredientUpgrade()
{
    EndLevelsTabGuides();
    if (LevelSelectorController* levels = levelSelectorController.Get()) {
        levels->HidePanel();
    }
    DestroyUpgradeTabs();
    engine::Object* area = tabArea.Get();
    const std::string* name = TemplateOf(ingredientUpgrades, Chapter());
    if (!area || !name) {
        LOG_WARNING << "Restaurant " << Chapter() << " has no ingredient tab";
        return;
    }
    activeIngredientUpgrade = UpgradeTabController::Spawn<IngredientUpgradeController>(GetEngine(), *name, *area);
}

void DetailPanelController::OnClickLevelSelect()
{
    DestroyUpgradeTabs();
    if (LevelSelectorController* levels = levelSelectorController.Get()) {
        // Called on each click with the chapter read afresh, so the list follows a change of
        // restaurant.
        levels->Init(Chapter());
    }
    engine::Engine& engine = GetEngine();
    // The check on m_toolGuide keeps a second click on this tab from spawning another pointer
    // while the first still exists.
    if (!toolPanelTutorial.empty() && !m_toolGuide.Get() && ToolPanelTutorial::IsDue(engine)) {
        m_toolGuide = ToolPanelTutorial::Spawn(engine, toolPanelTutorial);
    }
}

// Asks the upgrade tabs themselves, so the dots follow the same rules as the tabs. The temporary
// tabs are never stored in activeMachineUpgrade or activeIngredientUpgrade, so a tab that is
// already open keeps its reference.
void DetailPanelController::UpdateNotiIcon()
{
    engine::Engine& engine = GetEngine();
    engine::Object* area = tabArea.Get();
    const int chapter = Chapter();
    const std::string* machines = TemplateOf(machineUpgrades, chapter);
    const std::string* ingredients = TemplateOf(ingredientUpgrades, chapter);
    // The dots are read from a tab built off screen and thrown away at once.
    bool machineUp = false, machineClaim = false, ingredientUp = false, ingredientClaim = false;
    if (area && machines) {
        if (auto* tab = UpgradeTabController::Spawn<MachineUpgradeController>(engine, *machines, *area)) {
            // Switched off before it is queried, so it does not show over the panel; HidePanel
            // then disposes of it.
            tab->GetObject().SetActive(false);
            machineUp = tab->IsMachineUpgradeAvailable();
            machineClaim = tab->DisplayUpgrading();
            tab->HidePanel();
        }
    }
    if (area && ingredients) {
        if (auto* tab = UpgradeTabController::Spawn<IngredientUpgradeController>(engine, *ingredients, *area)) {
            tab->GetObject().SetActive(false);
            ingredientUp = tab->IsIngredientUpgradeAvailable();
            ingredientClaim = tab->DisplayUpgrading();
            tab->HidePanel();
        }
    }
    // The flags start as false, so a chapter without a template, or a panel without a tab area,
    // hides its dots and does not keep those of the previous restaurant.
    Show(machineNotiIcon, machineUp);
    Show(ingredientNotiIcon, ingredientUp);
    Show(machineClaimNoti, machineClaim);
    Show(ingrdedientClaimNoti, ingredientClaim);
}

void DetailPanelController::OnHide()
{
    // A second call during the close, or a call before IEOpen has shown the panel, must not pop
    // the stack: each accepted close pops once.
    if (m_closing || !Panel.Get() || !Panel->ActiveSelf()) {
        return;
    }
    m_closing = true;
    m_open = false;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    EndLevelsTabGuides();
    if (engine::Animator* anim = animator.Get()) {
        anim->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEClose());
}

// The delay gives the disappear animation time to play before the panel goes inactive.
engine::Sequence DetailPanelController::IEClose()
{
    co_await engine::WaitSeconds(kCloseDelay);
    Show(Panel, false);
    if (LevelSelectorController* levels = levelSelectorController.Get()) {
        levels->HidePanel();
    }
    DestroyUpgradeTabs();
    // Reset only after the panel is inactive, so IsShown stays false throughout the close and
    // OnHide is ignored until then.
    m_closing = false;
    if (Chapter() < 1) {
        if (refreshQuests) {
            refreshQuests();
        }
    } else if (!hasShowFreeCoin && ShouldOfferFreeCoin()) {
        // With no popup to show, no offer is made and none is used up.
        if (openFreeCoinPanel) {
            openFreeCoinPanel(DrawFreeCoinAmount(GetEngine().Rand()));
            hasShowFreeCoin = true;
        }
    }
}

// Shows the panel at once, with no delay, and leaves the tabs, the stack and m_open as they are.
// The developer button is decided anew on each call.
void DetailPanelController::OnShow()
{
    Show(Panel, true);
    engine::Engine& engine = GetEngine();
    const DataController* store = DataController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    bool developer = false;
    if (store) {
        // Either the stored user id or the device's own identifier is enough; without a store the
        // button stays hidden.
        developer = store->deviceIdData.CheckDeviceId(store->gameData.userID) ||
                    (device && store->deviceIdData.CheckDeviceId(device->UniqueIdentifier()));
    }
    Show(cheatKeyBtn, developer);
    if (engine::Animator* anim = animator.Get()) {
        anim->Play(engine::PanelAnimations::kAppear);
    }
}

#ifdef GAME_DEVELOPER
void DetailPanelController::CheatKey()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue || !catalogue->currentLevel) {
        return;
    }
    const LevelData& level = *catalogue->currentLevel;
    const int stages = store->GetLevelState(level.chapter, level.id);
    // 0 becomes 1, 1 becomes 2, and 2 or more becomes 3, so repeated presses stop at 3.
    const int raised = stages >= 2 ? 3 : stages + 1;
    LOG_INFO << "Developer key: level " << level.chapter << "-" << level.id << " set to " << raised << " stages";
    store->SetLevelState(level.chapter, level.id, raised);
    if (LevelSelectorController* levels = levelSelectorController.Get()) {
        // Initialises the level list again so that it is built from the new state.
        levels->Init(Chapter());
    }
}
#endif

// Has a side effect, so call it once per close. An offer needs a reason (nothing to upgrade, or
// the ruby flag), a selected level that is not the last one, a ready video and a connection.
bool DetailPanelController::ShouldOfferFreeCoin()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store) {
        return false;
    }
    auto* settings = engine.Service<services::SettingsStore>();
    bool afterRubyCover = false;
    if (settings && settings->GetInt(kCloseRubyUpgradeKey, 0) == 1) {
        afterRubyCover = true;
        // Cleared before the later checks, so the flag counts for one close only, even when a
        // missing video then refuses the offer.
        settings->SetInt(kCloseRubyUpgradeKey, 0);
    }
    const bool nothingAffordable =
        store->GetAllUpgradeableMachines().empty() && store->GetAllUpgradeableIngredients().empty();
    if (!nothingAffordable && !afterRubyCover) {
        return false;
    }
    const RestaurantData* restaurant = store->GetRestaurantById(store->currentChapter);
    const int segments = restaurant ? static_cast<int>(restaurant->levelProgressLock.size()) : 0;
    // The number of progress locks serves as the id of the last level: with 40 entries, a selected
    // level 40 gets no offer.
    if (catalogue && catalogue->currentLevel && catalogue->currentLevel->id == segments) {
        return false;
    }
    AdsController* ads = AdsController::Instance(engine);
    if (!ads || !ads->IsRewardVideoAdsReady() || !ads->CanShowAds(kFreeCoinPlacement)) {
        return false;
    }
    const auto* device = engine.Service<services::Device>();
    return device && device->IsInternetReachable();
}

int DetailPanelController::DrawFreeCoinAmount(engine::Random& random)
{
    const float roll = random.Range(0.0f, 100.0f);
    // The roll picks a band and the second draw an amount inside it. A roll of 92 passes 70 and 90
    // but is below 98, so low is 300 and the amount is drawn from 300 up to 400.
    const int low = roll < 70.0f ? 100 : roll < 90.0f ? 200 : roll < 98.0f ? 300 : 400;
    return random.Range(low, low + 100);
}

}  // namespace game
