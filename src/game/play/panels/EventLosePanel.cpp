/*
 * Runs the lose panel of an event level on top of the regular one: Init opens it and draws the
 * level group, while replay and leaving reuse the base class's energy rule, scene reload and menu
 * exit. The base's flags are shared, so a replay under way blocks leaving and a chosen exit blocks
 * a replay.
 */
#include "game/play/panels/EventLosePanel.h"

#include "game/core/UIController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/play/panels/PanelCommon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/PanelAnimations.h"

namespace game {

void EventLosePanel::Init()
{
    if (m_opened) {
        LOG_WARNING << "The event lose panel " << DebugName() << " is already open; a second opening is ignored";
        return;
    }
    engine::Engine& engine = GetEngine();
    m_opened = true;
    isOnclickUpgrade = false;
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEventLosePanel(this);
    }
    ShowPanel();
    panels::PlayState(anim, engine::PanelAnimations::kAppear);
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    // The panel is already open and registered here, so a missing level costs only the group
    // drawing; the buttons still work.
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current event level; the lose panel shows no level group";
        return;
    }
    DrawLevelGroup(engine, catalogue->currentLevel->chapter, catalogue->currentLevel->id);
}

void EventLosePanel::OnClickReplay()
{
    engine::Engine& engine = GetEngine();
    EventDataController* events = EventDataController::Instance(engine);
    const RestaurantData* restaurant = events ? events->GetRestaurantById(events->currentChapter) : nullptr;
    // The restaurant is looked up before any energy is spent, so a missing one costs the player
    // nothing.
    if (!restaurant) {
        LOG_WARNING << "No event restaurant is chosen; the replay is ignored";
        return;
    }
    const std::string sceneName = restaurant->sceneName;
    if (!SpendReplayEnergy()) {
        return;
    }
    ReloadScene(sceneName);
}

void EventLosePanel::OnHide()
{
    // Repeats the conditions under which OnClickUpgrade refuses, because the stack must not be
    // popped for a request that will then be ignored.
    if (!m_opened || isOnclickUpgrade || IsReplaying()) {
        return;
    }
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    OnClickUpgrade();
}

}  // namespace game
