/*
 * Freezes the clock while a tutorial panel is up and runs it again when the panel is tapped away,
 * then lets the last step start the level.
 */
#include "game/tutorials/TutorialStepKit.h"

#include "game/play/GameController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game::tutorial_steps {

bool ShowPanel(engine::Engine& engine, const engine::WeakRef<engine::Object>& panel)
{
    engine::Object* object = panel.Get();
    // Refused before the clock is touched: with no panel there would be no tap to run it again.
    if (!object || object->IsDestroying()) {
        return false;
    }
    object->SetActive(true);
    engine.Time().SetTimeScale(0.0f);
    return true;
}

bool TakePanel(engine::Engine& engine, const engine::WeakRef<engine::Object>& panel)
{
    engine::Object* object = panel.Get();
    // A panel already tapped may still be reachable while it is being destroyed, so that state is
    // refused too, as is a panel not yet shown.
    if (!object || object->IsDestroying() || !object->ActiveSelf()) {
        return false;
    }
    engine.Time().SetTimeScale(1.0f);
    object->Destroy();
    return true;
}

void StartGameLoop(engine::Engine& engine)
{
    if (GameController* flow = engine.FindObjectOfType<GameController>()) {
        flow->ManualStartGameLoop();
    } else {
        LOG_ERROR << "A level tutorial found no level flow; the level cannot start";
    }
}

void CheckField(const engine::Component& owner, bool present, std::string_view field)
{
    if (!present) {
        LOG_WARNING << "Tutorial " << owner.GetObject().Path() << " has no " << field << "; its step is skipped";
    }
}

}  // namespace game::tutorial_steps
