#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Button;
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The energy refill popup: a full refill for 40 rubies, or one unit for a rewarded video. The menu's
// energy display opens it with a callback that shows the new energy; a level's lose panel opens it
// without one, and then too few rubies lead to the level's ruby popup instead of the shop.
class EnergyPanelController : public UIView {
public:
    static constexpr std::string_view kTemplateName = "EnergyPanel";
    static constexpr int kRefillRubyPrice = 40;
    static constexpr std::string_view kDefaultPlacement = "energy";
    static constexpr std::string_view kSpendSource = "buy.energy";
    // Real seconds: a level's lose panel opens the popup with the game clock frozen.
    static constexpr double kRewardDelay = 0.1;
    static constexpr double kCloseDelay = 0.2;
    // Where the refill button sits when no video is offered.
    static constexpr float kLoneRefillY = -112.0f;

    std::string adsName{kDefaultPlacement};
    std::string popUpClip;
    engine::WeakRef<engine::Button> videoRewardBtn;
    engine::WeakRef<engine::Button> refillBtn;
    engine::WeakRef<engine::Animator> buyEnergyAnim;
    std::string endgameRubyPanelTemplate{"GamePlayBuyRuby"};
    std::function<void()> onBuyCompleted;
    engine::WeakRef<engine::Text> energyText;

    // Marks a running level as showing ads, sends "energy" (click = 1), creates the popup from its template
    // under `parent`, keeps the callback (may be empty) and registers the popup as UIEnergy. Null (log line)
    // when the template makes no popup.
    static EnergyPanelController* Spawn(engine::Engine& engine, engine::Object& parent,
                                        std::function<void()> onBuyCallback,
                                        std::string_view templateName = kTemplateName);

    void OnClickBuyEnergy();
    void OnClickShowVideo();
    void OnClickCloseEnergyPanel();
    void OnHide() override { OnClickCloseEnergyPanel(); }
    void OnEarnReward();
    void OnCloseAds() {}
    void UpdateDisplay();
    bool IsClosing() const { return m_closing; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Init();
    engine::Sequence EarnReward();
    engine::Sequence Close();

    bool m_closing = false;
    bool m_rewarded = false;
};

}  // namespace game
