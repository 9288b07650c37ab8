/*
 * Opens the win panel of an event level, records the pass and draws the level's group. Init copies
 * the current level, publishes it as the latest passed one, stores its state and only then draws.
 * Hiding the panel pops the interface stack and continues as the base class does.
 */
#include "game/play/panels/EventWinPanelController.h"

#include "game/core/UIController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/play/panels/PanelCommon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/PanelAnimations.h"

namespace game {

void EventWinPanelController::Init()
{
    if (m_opened) {
        LOG_WARNING << "The event win panel " << DebugName() << " is already open; a second opening is ignored";
        return;
    }
    engine::Engine& engine = GetEngine();
    m_opened = true;
    isOnClickContinue = false;
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEventWinPanel(this);
    }
    ShowPanel();
    panels::PlayState(anim, engine::PanelAnimations::kAppear);

    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current event level; the win panel shows no level group";
        return;
    }
    const LevelData level = *catalogue->currentLevel;
    catalogue->lastestPassedLevel = level;
    // The pass is stored before the drawing below, which reads level states from the same store;
    // the other way round the level just won would be drawn without its tick.
    if (EventDataController* events = EventDataController::Instance(engine)) {
        events->SetLevelState(level.chapter, level.id, 1);
    }
    DrawLevelGroup(engine, level.chapter, level.id);
}

void EventWinPanelController::OnHide()
{
    // Checked before the pop, so a hide that comes after Continue was chosen does not take a
    // further entry off the stack.
    if (!m_opened || isOnClickContinue) {
        return;
    }
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    OnClickContinue();
}

}  // namespace game
