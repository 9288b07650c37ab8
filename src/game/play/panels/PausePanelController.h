#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class Text;
}  // namespace engine

namespace game {

// The level's pause panel: it stops the game clock, holds the booster toggles and either resumes
// play or, through the quit question, leaves for the main menu. The controller's own object stays
// active; `pausePanel` and `quitPanel` are what show and hide. It can open any number of times in a
// level; while it closes (0.2 s of real time after Continue) further presses are ignored, and Quit
// acts once.
class PausePanelController : public UIView {
public:
    // Real seconds before the pause interstitial may come.
    static constexpr double kInterstitialDelay = 1.0;
    // Real seconds "Disappear" plays before the pages hide and the clock runs again.
    static constexpr double kCloseDelay = 0.2;
    static constexpr std::string_view kMainMenuScene = "MainMenu";
    static constexpr std::string_view kQuitEvent = "pause_panel";
    static constexpr std::string_view kQuitParameter = "quit_level";
    static constexpr std::string_view kEventLogPath = "/api/user/event";
    static constexpr std::string_view kTitleKey = "pause_panel_level";

    std::string popUpClip;
    engine::WeakRef<engine::Object> pausePanel;
    engine::WeakRef<engine::Object> quitPanel;
    // Template name of the booster buy popup (GamePlayBuyItemPanelController).
    std::string buyItemPanelController;
    engine::WeakRef<engine::Text> message;
    engine::WeakRef<engine::Animator> pauseAnim;
    engine::WeakRef<engine::Animator> quitAnim;

    // Opens the pause page and stops the clock; ignored while it is open or closing.
    void Init();
    // Resumes play (also from the quit question); ignored unless open.
    void OnClickContinue();
    // The back key resumes.
    void OnHide() override;
    // Shows the quit question.
    void OnClickExit();
    // Leaves the level for the main menu, once.
    void OnClickQuit();
    // The toggles' buy request: the buy popup for that booster under the panel's parent.
    void OnClickOpenBuyItemPanel(int itemId);

    bool IsOpen() const { return m_open; }
    bool IsClosing() const { return m_closing; }
    bool IsQuestionShown() const;

private:
    engine::Sequence DelayInterstitial();
    engine::Sequence IEClose();
    void CancelInterstitial();
    void PostQuitRecord();

    bool m_open = false;
    bool m_closing = false;
    bool m_quitting = false;
    engine::SequenceId m_interstitial = 0;
};

}  // namespace game
