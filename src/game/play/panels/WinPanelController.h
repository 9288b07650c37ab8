#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Button;
class Object;
class ParticleSystem;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class GameController;

// The win panel of a regular level: it reveals the rewards one by one on the game clock, offers a
// rewarded video that doubles the gold handed to the menu (`collectedGold`) once, and returns to the
// main menu. It credits nothing itself: the menu does after the scene change. The controller's own
// object stays active; `panelRoot` is what shows.
class WinPanelController : public UIView {
public:
    static constexpr std::string_view kAdsName = "x2Win";
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    // Anchored position of Continue when it stands alone.
    static constexpr float kContinueAloneY = 18.0f;

    WinPanelController();

    std::string adsName;
    // What shows and hides: the backdrop with the panel box.
    engine::WeakRef<engine::Object> panelRoot;
    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    engine::WeakRef<engine::Object> endPanelFrame;
    engine::WeakRef<engine::Text> keyText;
    engine::WeakRef<engine::Text> rubyText;
    engine::WeakRef<engine::Text> goldText;
    engine::WeakRef<engine::Text> expText;
    engine::WeakRef<engine::Text> x2CoinText;
    engine::WeakRef<engine::Text> comboGoldText;
    // The lit star of each of the level's three stages; the ones the level holds once this win is
    // credited show.
    std::array<engine::WeakRef<engine::Object>, 3> starIcons;
    engine::WeakRef<engine::ParticleSystem> confettiBlast;
    engine::WeakRef<engine::ParticleSystem> confettiDrop;
    engine::WeakRef<engine::Button> videoRewardBtn;
    engine::WeakRef<engine::Button> continueBtn;
    // Template name of the floating gold text (ComboTextController).
    std::string floatingTextTemplate;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::Object> keyReward;
    engine::WeakRef<engine::Object> rubyExpGoldReward;
    engine::WeakRef<engine::Object> comboBonus;
    engine::WeakRef<engine::Animator> keyAnim;
    engine::WeakRef<engine::Animator> rubyAnim;
    engine::WeakRef<engine::Animator> expAnim;
    engine::WeakRef<engine::Animator> goldAnim;
    engine::WeakRef<GameController> gameController;
    bool isOnClickContinue = false;
    bool haveCombo = false;

    // Opens the panel with the values the level flow computed; once per panel.
    void Init(int rubyReward, int goldCollected, int xpReward, int comboGold);
    // Starts the doubling video; the button stops reacting at once.
    void OnClickShowRewardedVideo();
    // Leaves for the main menu (after an interstitial when allowed), once.
    void OnClickContinue();
    void OnHide() override;
    // Video callbacks: the reward doubles the gold once; closing does nothing.
    void OnEarnReward();
    void OnCloseAds();

    bool IsOpen() const { return m_opened; }
    bool HasDoubled() const { return m_doubled; }

protected:
    // Shows the panel root.
    void ShowPanel();

    bool m_opened = false;

private:
    engine::Sequence Reveal(bool withKey);
    engine::Sequence DoubleGold();
    void ShowButtons();

    bool m_videoPressed = false;
    bool m_doubled = false;
};

}  // namespace game
