#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Image;
class Object;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class GameController;

// The lose panel of a regular level: how far the objective got, which condition broke, and a replay
// for one energy or a return to the main menu. Each of the two acts once; a replay without energy
// opens the energy popup and leaves the panel waiting. The controller's own object stays active;
// `panelRoot` is what shows.
class LosePanelController : public UIView {
public:
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr std::string_view kFocusState = "LoseBtnFocus";
    // Anchored x of the objective group while the broken condition shows beside it; centred otherwise.
    static constexpr float kObjectiveAsideX = -170.0f;

    // What shows and hides: the backdrop with the panel box.
    engine::WeakRef<engine::Object> panelRoot;
    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    engine::WeakRef<engine::Object> endPanelFrame;
    // By objective type - 1: gold, hearts, dishes.
    std::array<engine::Sprite, 3> objectiveSprites;
    // By condition type - 1: nothing burned, nothing thrown, no customer unserved.
    std::array<engine::Sprite, 3> conditionSprites;
    engine::WeakRef<engine::Text> objectiveProgressText;
    engine::WeakRef<engine::Image> objectiveIcon;
    // The objective's label, icon and progress together.
    engine::WeakRef<engine::Object> objectiveGroup;
    engine::WeakRef<engine::Image> conditionIcon;
    engine::WeakRef<engine::Object> replayBtn;
    engine::WeakRef<engine::Object> upgradeBtn;
    engine::WeakRef<GameController> gameController;
    bool isOnclickUpgrade = false;

    // Opens the panel: objective type 1..3, the "reached/objective" text, whether the condition
    // broke and the condition type minus 1.
    void Init(int objectiveType, std::string objectiveProgress, bool isConditionViolate, int conditionType);
    // Spends one energy (unless unlimited) and plays the level again, once; without energy the
    // energy popup opens instead.
    virtual void OnClickReplay();
    // Leaves for the main menu (after an interstitial when allowed), once.
    void OnClickUpgrade();
    void OnHide() override;

    bool IsOpen() const { return m_opened; }
    bool IsReplaying() const { return m_replaying; }

protected:
    void ShowPanel();
    // The energy rule of a replay: true when the replay may go on (one energy taken unless
    // unlimited); false when the energy popup was opened instead or a replay already runs.
    bool SpendReplayEnergy();
    // Reloads `sceneName`, saving first.
    void ReloadScene(const std::string& sceneName);

    bool m_opened = false;

private:
    engine::Sequence Reveal(bool focusLeave);

    bool m_replaying = false;
    bool m_spentEnergy = false;
};

}  // namespace game
