#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The energy refill popup: energy for rubies, or one unit for a video.
class EnergyPanelController : public UIView {
public:
    static constexpr std::string_view kTemplateName = "EnergyPanel";
    static constexpr int kRefillRubyPrice = 10;
    static constexpr std::string_view kDefaultPlacement = "energy";

    std::string adsName{kDefaultPlacement};
    engine::WeakRef<engine::Text> energyText;
    engine::WeakRef<engine::Object> videoButton;

    // Marks a running level as showing ads, sends "energy" (click = 1), creates the popup from its template
    // under `parent`, keeps the callback (may be empty; called after every refill) and registers the popup
    // as UIEnergy. Null (log line) when the template is unknown.
    static EnergyPanelController* Spawn(engine::Engine& engine, engine::Object& parent,
                                        std::function<void()> onBuyCallback,
                                        std::string_view templateName = kTemplateName);

    // Fills energy to full for rubies; too few rubies changes nothing.
    void OnClickBuyWithRuby();
    void OnClickWatchAds();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    void UpdateDisplay();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEarnReward();
    void Refilled();

    std::function<void()> m_onBuyCallback;
    bool m_watching = false;
    bool m_closing = false;
};

}  // namespace game
