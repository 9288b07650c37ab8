/*
 * Runs the level-up popup from creation to removal. Spawn builds it from a template, fills it
 * through Init and registers it with the UI controller. The claim press takes it off the UI stack,
 * pays the rubies into the progress store and starts the closing sequence, which brings the menu
 * panel back and destroys the popup. The reward set in Init is the amount paid later, so Init has
 * to come before a claim.
 */
#include "game/menu/LevelUpPanelController.h"

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"

namespace game {

// Returns null, with a warning, when the template yields no object or the object lacks this
// component; callers have to check for it.
LevelUpPanelController* LevelUpPanelController::Spawn(engine::Engine& engine, std::string_view templateName,
                                                      int level, int rewards, engine::Object* parent)
{
    engine::Object* object = engine.Instantiate(templateName, parent);
    auto* panel = object ? object->GetComponent<LevelUpPanelController>() : nullptr;
    if (!panel) {
        LOG_WARNING << "No level-up popup to open from \"" << templateName << "\"";
        return nullptr;
    }
    panel->Init(level, rewards);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUILevelUp(panel);
    }
    return panel;
}

// The amount is kept in the field as well as shown, because the claim pays from the field and not
// from the label. Sound, labels and animator are each optional.
void LevelUpPanelController::Init(int level, int rewardRubies)
{
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx(popUpClip);
    }
    rewards = rewardRubies;
    if (engine::Text* label = levelText.Get()) {
        label->text = std::to_string(level);
    }
    if (engine::Text* label = rewardText.Get()) {
        label->text = std::to_string(rewards);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void LevelUpPanelController::OnClickClaim()
{
    // Once: a second press (or the back key during the closing) pays and pops nothing.
    if (m_claimed) {
        return;
    }
    // Set before any other call, so a claim that re-enters from one of them stops at the check
    // above.
    m_claimed = true;
    engine::Engine& engine = GetEngine();
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PopUiOutStack();
    }
    FirebaseServiceController::LogEvent(engine, kLevelUpEvent);
    // The gems start at the reward label, or at the popup's own position when there is no label.
    engine::Vec3 from = GetObject().Position();
    if (engine::Text* label = rewardText.Get()) {
        from = RewardProp::WorldPointOf(label->GetObject());
    }
    DataController* store = DataController::Instance(engine);
    if (MainMenuController* menu = engine.FindObjectOfType<MainMenuController>()) {
        menu->IncreaseGem(from.x, from.y, from.z, rewards);
    }
    if (store) {
        // The reward is added to the current balance, then saved: 120 rubies and a reward of 5
        // store 125. This does not depend on a menu being found.
        store->SetRuby(store->Ruby() + rewards);
        store->SaveData(true);
    } else {
        LOG_ERROR << "The progress store is gone; the level-up rubies are not paid";
    }
    if (!tapEffect.empty()) {
        if (engine::Object* effect = engine.Instantiate(tapEffect, from)) {
            engine.Destroy(*effect, kTapEffectLife);
        }
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEClose());
}

engine::Sequence LevelUpPanelController::IEClose()
{
    co_await engine::WaitSeconds(kCloseDelay);
    // The menu is looked up after the wait, since one found earlier could be gone by now.
    // Destroying the popup comes last because this sequence uses its object until then.
    engine::Engine& engine = GetEngine();
    if (MainMenuController* menu = engine.FindObjectOfType<MainMenuController>()) {
        menu->DisplayMenuPanel();
    }
    engine.Destroy(GetObject());
}

}  // namespace game
