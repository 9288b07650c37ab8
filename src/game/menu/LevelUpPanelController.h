#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

// The level-up popup: the new player level and its ruby reward. Claiming (its button or the back
// key) pays the rubies with the ruby fly-in, once, and hands back to the menu's start sequence.
class LevelUpPanelController : public UIView {
public:
    static constexpr std::string_view kLevelUpEvent = "level_up";
    static constexpr double kCloseDelay = 1.0;
    static constexpr float kTapEffectLife = 1.0f;

    std::string popUpClip{"popup_open"};
    engine::WeakRef<engine::Text> levelText;
    engine::WeakRef<engine::Text> rewardText;
    std::string tapEffect;
    engine::WeakRef<engine::Animator> anim;
    int rewards = 0;

    // Creates the popup under `parent`, fills it and registers it (LevelUpPanel on the stack).
    static LevelUpPanelController* Spawn(engine::Engine& engine, std::string_view templateName, int level,
                                         int rewards, engine::Object* parent);
    void Init(int level, int rewards);
    void OnClickClaim();
    void OnHide() override { OnClickClaim(); }
    using UIView::OnShow;
    bool HasClaimed() const { return m_claimed; }

private:
    engine::Sequence IEClose();

    bool m_claimed = false;
};

}  // namespace game
