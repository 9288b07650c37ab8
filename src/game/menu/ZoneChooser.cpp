/*
 * Drives the zone picker and reloads the menu in the zone the player enters. The island panel
 * shares one context with its islands: they read the selected index from it and report taps
 * through its callback, which leads to SelectCell. Selecting another island snaps the carousel,
 * and its page events update the layout and the selection; selecting the current island again
 * starts a short exit and then the reload. A separate component shows and hides the panel around
 * it.
 */
#include "game/menu/ZoneChooser.h"

#include <cmath>

#include "game/data/DataController.h"
#include "game/menu/MainMenuController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Carousel.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

int TotalKeys(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    return store ? store->GetTotalKeyGranted() : 0;
}

// The fallback lets each caller choose what no stored zone means: -1 for the panel's first
// selection, 0 for an island's own check.
int ZoneShown(engine::Engine& engine, int fallback)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    return settings ? settings->GetInt(MainMenuController::ZONE_INDEX, fallback) : fallback;
}

}  // namespace

// --- IslandPanelController ---

void IslandPanelController::Awake()
{
    // Set in Awake so the callback is in place before Start hands the context to the islands.
    context->OnCellClicked = [this](int index) { SelectCell(index); };
}

void IslandPanelController::Start()
{
    isQuit = false;
    if (engine::Animator* animator = rootZone.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (engine::Carousel* carousel = scroller.Get()) {
        carousel->snapDuration = kSelectSeconds;
        carousel->snapEase = engine::Ease::OutCubic;
        // A swipe reaches the selection only through this event, so SelectedIndex follows the
        // island in the middle.
        carousel->onPageChanged.AddListener(*this, [this](int page) {
            UpdatePosition(static_cast<float>(page));
            UpdateSelection(page);
        });
    }
    for (const engine::WeakRef<IslandElement>& reference : pool) {
        if (IslandElement* island = reference.Get()) {
            island->SetupContext(context);
        }
    }
    // SelectedIndex begins at -1, so this first call takes the selecting path and does not enter
    // the zone it opens on.
    const int zone = ZoneShown(GetEngine(), -1);
    SelectCell(zone < 0 ? 0 : zone);
}

void IslandPanelController::Update()
{
    if (!isQuit && GetEngine().GetInput().BackKeyReleasedThisFrame()) {
        isQuit = true;
        MainMenuController::ReloadMenu(GetEngine(), std::nullopt);
    }
}

void IslandPanelController::SelectCell(int index)
{
    if (index < 0 || index >= static_cast<int>(pool.size())) {
        return;
    }
    // The selection is updated before the snap, so a page event for the same index finds nothing
    // left to change in UpdateSelection.
    if (index != context->SelectedIndex) {
        UpdateSelection(index);
        if (engine::Carousel* carousel = scroller.Get()) {
            carousel->SnapTo(index);
        }
        return;
    }
    const int keys = TotalKeys(GetEngine());
    // The comparison is strict: island 1 refuses 204 keys and opens at 205, island 2 opens at 325,
    // and the others have no key limit here.
    const bool enterable = index == 2 ? keys > kZoneTwoEnterKeys : index == 1 ? keys > kZoneOneEnterKeys : true;
    if (enterable && !m_entering) {
        // Stays set once entry begins, so further taps during the exit cannot start a second
        // reload.
        m_entering = true;
        StartSequence(EnterSelectedZone());
    }
}

engine::Sequence IslandPanelController::EnterSelectedZone()
{
    if (engine::Animator* animator = rootZone.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    co_await engine::WaitSeconds(kEnterDelay);
    MainMenuController::ReloadMenu(GetEngine(), context->SelectedIndex);
}

void IslandPanelController::UpdatePosition(float position)
{
    currentPosition = position;
    // Finds the first cell at or after the left edge, so that the cell at `position` lands on
    // scrollOffset. With position 1, offset 0.5 and interval 0.2, p is -1.5 and the first index is
    // -1, placed at 0.1; cell 1 is two steps further, at 0.5. cellInterval must not be 0.
    const float p = position - scrollOffset / cellInterval;
    const float first = std::ceil(p);
    UpdateCells((first - p) * cellInterval, static_cast<int>(first));
}

void IslandPanelController::Refresh()
{
    UpdatePosition(currentPosition);
}

void IslandPanelController::UpdateCells(float firstPosition, int firstIndex, bool forceRefresh)
{
    const int size = static_cast<int>(pool.size());
    for (int i = 0; i < size; ++i) {
        int index = firstIndex + i;
        // One pass covers as many consecutive indices as the pool has slots, so the wrapped index
        // reaches each slot exactly once.
        IslandElement* island = pool[static_cast<std::size_t>(CircularIndex(index, size))].Get();
        if (!island) {
            continue;
        }
        // In a pool of three, index -1 uses slot 2 either way; with loop on the island is also
        // numbered 2, otherwise it keeps -1.
        if (loop) {
            index = CircularIndex(index, size);
        }
        if (forceRefresh || island->Index != index || !island->IsVisible()) {
            island->Index = index;
            island->SetVisible(true);
        }
        island->UpdatePosition(cellInterval * static_cast<float>(i) + firstPosition);
    }
}

int IslandPanelController::CircularIndex(int i, int size)
{
    if (size <= 0) {
        return 0;
    }
    // The remainder of a negative number is not positive in C++, so negatives are counted back
    // from the last slot. With size 3, -1 gives 2, -3 gives 0 and -4 gives 2 again.
    return i >= 0 ? i % size : size - 1 + ((i + 1) % size);
}

void IslandPanelController::UpdateSelection(int index)
{
    if (context->SelectedIndex == index) {
        return;
    }
    context->SelectedIndex = index;
    Refresh();
}

// --- IslandElement ---

void IslandElement::Start()
{
    if (engine::Button* tap = button.Get()) {
        // The first tap brings the island to the middle, a tap on the island in the middle enters it.
        tap->onClick.AddListener(*this, [this] {
            // zoneIndex is handed over as a cell index, so zones have to be numbered in carousel
            // order from 0. An island without a context goes straight to OnClick.
            if (context && context->SelectedIndex != zoneIndex && context->OnCellClicked) {
                context->OnCellClicked(zoneIndex);
                return;
            }
            OnClick();
        });
    }
    totalKeyGranted = TotalKeys(GetEngine());
    StartSequence(ShowLook());
}

engine::Sequence IslandElement::ShowLook()
{
    co_await engine::WaitSeconds(kLookDelay);
    if (engine::Text* label = keyCount.Get()) {
        label->GetObject().SetActive(unlockKeyThreshold >= totalKeyGranted);
        label->text = std::to_string(totalKeyGranted) + "/" + std::to_string(unlockKeyThreshold);
    }
    // With a threshold of 200, 150 keys pick the locked colour and 200 the open one. A colour list
    // too short for the entry leaves the images untouched.
    const std::size_t entry = totalKeyGranted < unlockKeyThreshold ? 1 : 0;
    if (entry < islandMats.size()) {
        for (const engine::WeakRef<engine::Image>& reference : imageElements) {
            if (engine::Image* image = reference.Get()) {
                image->color = islandMats[entry];
            }
        }
    }
}

void IslandElement::OnClick()
{
    engine::Engine& engine = GetEngine();
    const int keys = TotalKeys(engine);
    // Tapping the zone already on show does nothing; with no stored zone, zone 0 counts as the one
    // on show.
    if (keys < unlockKeyThreshold || ZoneShown(engine, 0) == zoneIndex) {
        return;
    }
    if (auto* panel = engine.FindObjectOfType<ZoneSwitchPanelControler>()) {
        panel->OnHidePanel();
    }
    MainMenuController::ReloadMenu(engine, zoneIndex);
}

void IslandElement::SetupContext(std::shared_ptr<IslandPanelController::Context> shared)
{
    context = std::move(shared);
}

void IslandElement::SetVisible(bool visible)
{
    GetObject().SetActive(visible);
}

bool IslandElement::IsVisible() const
{
    return GetObject().ActiveSelf();
}

// --- ZoneSwitchPanelControler ---

void ZoneSwitchPanelControler::OnShowPanel()
{
    if (engine::Object* shown = panel.Get()) {
        shown->SetActive(true);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void ZoneSwitchPanelControler::OnHidePanel()
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    if (engine::Object* shown = panel.Get()) {
        const engine::WeakRef<engine::Object> target = shown;
        // The reference is passed as a parameter because a coroutine copies its parameters into
        // its frame. A capture would live in the temporary lambda, which is gone by the time the
        // wait ends.
        StartSequence([](engine::WeakRef<engine::Object> object) -> engine::Sequence {
            co_await engine::WaitSeconds(kHideSeconds);
            // Looked up again after the wait, since the panel may have been destroyed meanwhile.
            if (engine::Object* hidden = object.Get()) {
                hidden->SetActive(false);
            }
        }(target));
    }
}

}  // namespace game
