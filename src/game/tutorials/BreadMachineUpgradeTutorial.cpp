/*
 * Runs guides that lead the player through upgrades on the menu screen, one panel at a time.
 * ShowStep makes a step current, TakeTap accepts a single tap for it, and the tap handlers then
 * hide the panel, pass the action on to the real screen controller and, where more follows, show
 * the next step, often from a timed sequence. The back key is held while a guide runs, so a way
 * out must release it or leave that duty to whatever comes next. The first guide can hand over to
 * the plate guide; the last one speeds up a delivery already under way.
 */
#include "game/tutorials/BreadMachineUpgradeTutorial.h"

#include <algorithm>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/tutorials/GuideHole.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

// Puts a copy of the template under the parent and returns its T, or null after a warning. A copy
// that turns out to hold no T is destroyed, so no overlay without a guide to close it stays on the
// menu.
template <typename T>
T* Copy(engine::Engine& engine, std::string_view templateName, engine::Object& parent)
{
    if (templateName.empty() || !engine.Templates().Has(templateName)) {
        LOG_WARNING << "No menu guide to build from \"" << templateName << "\"";
        return nullptr;
    }
    engine::Object* object = engine.Instantiate(templateName, &parent);
    T* guide = object ? object->GetComponentInChildren<T>(true) : nullptr;
    if (object && !guide) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no menu guide of its kind";
        engine.Destroy(*object);
    }
    return guide;
}

void LogUpgrade(engine::Engine& engine, int machineId)
{
    // The id goes out as the parameter's name, not its value: machine 12 is logged as "12" with
    // the value 1.
    FirebaseServiceController::LogEvent(engine, "tut_tool_upgrade", {{std::to_string(machineId), std::int64_t{1}}});
}

}  // namespace

// --- MenuGuide ---

void MenuGuide::End()
{
    // A second call does nothing, so the key is released and the object destroyed once. Code that
    // sets m_ended itself skips End's release of the key.
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_current = nullptr;
    if (givesBackKey) {
        SetCanBack(true);
    }
    GetEngine().Destroy(GetObject());
}

bool MenuGuide::ShowStep(Step& step)
{
    if (m_ended) {
        return false;
    }
    engine::Object* panel = step.panel.Get();
    // The first shown of the names the step lists ("A|B"): a control may come in one of two looks.
    engine::Object* target = nullptr;
    // For "A|B" the first pass tries "A" and moves on to position 2. There no bar is left, min
    // turns the failed search into the length 3, and "B" is tried; the next start, 4, ends the
    // loop. An empty target skips the loop.
    for (std::size_t from = 0; !step.target.empty() && from <= step.target.size() && !target;) {
        const std::size_t bar = std::min(step.target.find('|', from), step.target.size());
        target = GetEngine().FindObject(std::string_view(step.target).substr(from, bar - from));
        from = bar + 1;
    }
    // A step that names no target may show its panel alone, but a named target that is not found
    // ends the guide, as does a lost panel.
    if (!panel || (!step.target.empty() && !target)) {
        // The screen moved on under the guide: it lets the player go rather than point at nothing.
        LOG_WARNING << "Menu guide " << GetObject().Name() << ": nothing to point at (\"" << step.target
                    << "\"); the guide ends";
        End();
        return false;
    }
    panel->SetActive(true);
    if (target) {
        for (GuideHole* hole : panel->GetComponentsInChildren<GuideHole>(true)) {
            hole->FitOver(*target);
        }
    }
    // Only the address is kept and TakeTap compares it, so steps must be members of the guide and
    // not temporaries.
    m_current = &step;
    return true;
}

bool MenuGuide::TakeTap(const Step& step)
{
    // The first tap clears m_current, so a double tap, or a tap meant for a step that is not
    // showing, gets false and its handler does nothing.
    if (m_ended || m_current != &step) {
        return false;
    }
    m_current = nullptr;
    return true;
}

void MenuGuide::HideStep(Step& step)
{
    if (engine::Object* panel = step.panel.Get()) {
        panel->SetActive(false);
    }
}

void MenuGuide::PlayClip()
{
    if (AudioController* audio = AudioController::Instance(GetEngine()); audio && !popUpClip.empty()) {
        audio->PlaySfx(popUpClip);
    }
}

void MenuGuide::SetCanBack(bool canBack)
{
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->SetCanBack(canBack);
    }
}

MachineUpgradeController* MenuGuide::Tab() const
{
    // Looked up anew on each call instead of being kept, as the tab may come or go between two
    // steps; callers test for null.
    return GetEngine().FindObjectOfType<MachineUpgradeController>();
}

// --- BreadMachineUpgradeTutorial ---

BreadMachineUpgradeTutorial* BreadMachineUpgradeTutorial::Spawn(engine::Engine& engine, std::string_view templateName,
                                                                engine::Vec3 upgradeBtnPos, engine::Object& parent,
                                                                bool canSpawnPlateTut)
{
    auto* guide = Copy<BreadMachineUpgradeTutorial>(engine, templateName, parent);
    if (guide) {
        // Held while it runs: the back key would close the panel under the guide's pointer.
        guide->SetCanBack(false);
        guide->Init(upgradeBtnPos, canSpawnPlateTut);
    }
    return guide;
}

void BreadMachineUpgradeTutorial::Init(engine::Vec3 buttonPosition, bool chainPlate)
{
    // Both values are kept for the end of the guide, where DelayClickOpen uses them to decide
    // whether the plate guide follows and what position it gets.
    canSpawnPlateTut = chainPlate;
    upgradeBtnPos = buttonPosition;
    PlayClip();
    ShowStep(clickMachinePanel);
}

void BreadMachineUpgradeTutorial::OnClickMachine()
{
    if (!TakeTap(clickMachinePanel)) {
        return;
    }
    HideStep(clickMachinePanel);
    // The guide selects the machine itself, so the tab is on the right item before the next panel
    // points at its upgrade button.
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnSelectMachine(MachineId());
    }
    ShowStep(upgradePanel);
}

void BreadMachineUpgradeTutorial::OnClickUpgrade()
{
    if (!TakeTap(upgradePanel)) {
        return;
    }
    // Logged only after TakeTap has accepted the tap, so a repeated tap is not counted as another
    // upgrade.
    LogUpgrade(GetEngine(), MachineId());
    HideStep(upgradePanel);
    // The step's button lies over the tab's own: this is the one purchase of the tap.
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnClickUpgrade();
    }
    StartSequence(DelayClaimPanel());
}

engine::Sequence BreadMachineUpgradeTutorial::DelayClaimPanel()
{
    // The finish button is pressed on the player's behalf before the wait, which leaves the tab
    // ClaimWait seconds until the claim panel needs its target.
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnClickFinishBtn();
    }
    co_await engine::WaitSeconds(ClaimWait());
    ShowStep(claimPanel);
}

void BreadMachineUpgradeTutorial::OnClickClaim()
{
    if (!TakeTap(claimPanel)) {
        return;
    }
    HideStep(claimPanel);
    StartSequence(DelayOpenPanel());
}

engine::Sequence BreadMachineUpgradeTutorial::DelayOpenPanel()
{
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnClickClaim();
    }
    // The pause matters because ShowStep ends the guide when its target is not there yet.
    co_await engine::WaitSeconds(kOpenWait);
    ShowStep(openPanel);
}

void BreadMachineUpgradeTutorial::OnClickOpen()
{
    if (!TakeTap(openPanel)) {
        return;
    }
    HideStep(openPanel);
    StartSequence(DelayClickOpen());
}

engine::Sequence BreadMachineUpgradeTutorial::DelayClickOpen()
{
    if (auto* box = GetEngine().FindObjectOfType<ItemDeliveredPanelController>()) {
        box->OnClickOpen();
    }
    co_await engine::WaitSeconds(kChainWait);
    if (canSpawnPlateTut) {
        // What the plate guide needs is copied into locals first, because the members belong to
        // the object destroyed a few lines below.
        engine::Object* parent = GetObject().Parent();
        const std::string plate = plateUpgradeTut;
        const engine::Vec3 position = upgradeBtnPos;
        engine::Engine& engine = GetEngine();
        // Set by hand instead of calling End, which could release the back key just as the plate
        // guide is about to need it held.
        m_ended = true;
        engine.Destroy(GetObject());
        // A failed Spawn releases the key itself, but without a parent it is not called at all, so
        // the release here covers both cases.
        if (!parent || !PlateUpgradeTutorial::Spawn(engine, plate, position, *parent)) {
            SetCanBack(true);
        }
        co_return;
    }
    // Without a plate guide to follow, this wait comes on top of kChainWait before the lobby step
    // shows.
    co_await engine::WaitSeconds(kLobbyWait);
    ShowStep(lobbyPanel);
}

void BreadMachineUpgradeTutorial::OnClickLobby()
{
    if (!TakeTap(lobbyPanel)) {
        return;
    }
    if (auto* panel = GetEngine().FindObjectOfType<DetailPanelController>()) {
        panel->OnClickLevelSelect();
    }
    End();
}

// --- PlateUpgradeTutorial ---

PlateUpgradeTutorial* PlateUpgradeTutorial::Spawn(engine::Engine& engine, std::string_view templateName,
                                                  engine::Vec3 upgradeBtnPos, engine::Object& parent)
{
    // Held before the copy is made, so the key stays held across the handover from the first
    // guide.
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetCanBack(false);
    }
    auto* guide = Copy<PlateUpgradeTutorial>(engine, templateName, parent);
    if (!guide) {
        // With no guide there is nobody to release the key later, so it is released on the spot.
        if (UIController* registry = UIController::Instance(engine)) {
            registry->SetCanBack(true);
        }
        return nullptr;
    }
    guide->Init(upgradeBtnPos);
    return guide;
}

void PlateUpgradeTutorial::Init(engine::Vec3 buttonPosition)
{
    upgradeBtnPos = buttonPosition;
    PlayClip();
    // The template may come with this panel switched on; it stays hidden until DelayActive shows
    // it.
    HideStep(clickMachinePanel);
    StartSequence(DelayActive());
}

engine::Sequence PlateUpgradeTutorial::DelayActive()
{
    // Counted in real seconds, unlike the other waits here, so the game's own clock does not
    // decide when the first step appears.
    co_await engine::WaitRealSeconds(kShowDelay);
    // On false the guide has already ended, so the tab's selection is left as it is.
    if (!ShowStep(clickMachinePanel)) {
        co_return;
    }
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnSelectMachine(kPlateId);
    }
}

void PlateUpgradeTutorial::OnClickClaim()
{
    if (!TakeTap(claimPanel)) {
        return;
    }
    if (MachineUpgradeController* tab = Tab()) {
        tab->OnClickClaim();
    }
    // The box is left open for the player; opening it gives the back key back.
    m_ended = true;
    GetEngine().Destroy(GetObject());
}

// --- DeliveredTimeTutorialPanel ---

void DeliveredTimeTutorialPanel::Init(MachineUpgradeController& tab, int machineId)
{
    m_tab = &tab;
    m_machineId = machineId;
}

void DeliveredTimeTutorialPanel::Start()
{
    // Held from the start, before the panel shows, so the player cannot back out during the delay.
    SetCanBack(false);
    HideStep(panel);
    StartSequence(StartStep());
}

engine::Sequence DeliveredTimeTutorialPanel::StartStep()
{
    co_await engine::WaitSeconds(kShowDelay);
    ShowStep(panel);
}

void DeliveredTimeTutorialPanel::OnClickFinishBtn()
{
    if (!TakeTap(panel)) {
        return;
    }
    MachineUpgradeController* tab = m_tab.Get();
    const DataController* store = DataController::Instance(GetEngine());
    // Ended ahead of the checks, so the player is let go even when the delivery has finished
    // meanwhile and nothing is left to speed up.
    End();
    // Only the delivery the guide was opened for, and only while it runs.
    if (!tab || !store || m_machineId < 0 || !store->IsMachineUpgrading(m_machineId)) {
        return;
    }
    // The free finish takes no id, so this machine must be the tab's selection first; the player
    // may have picked another one since the guide opened.
    if (tab->selectedId != m_machineId) {
        tab->OnSelectMachine(m_machineId);
    }
    tab->OnClickFreeFinishBtn();
}

}  // namespace game
