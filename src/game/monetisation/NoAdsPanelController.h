#pragma once

#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Button;
class Engine;
class Object;
}  // namespace engine

namespace game {

// The no-ads popup: a video that suspends interstitials for as long as its placement allows no further video,
// or the purchase of ad removal.
class NoAdsPanelController : public UIView {
public:
    static constexpr std::string_view kTemplateName = "NoAdsPanel";
    static constexpr std::string_view kVideoStampKey = "noads_video";
    static constexpr std::string_view kPanelStampKey = "noads_panel_timestamp";
    static constexpr double kVideoGap = 86400.0;
    static constexpr double kPanelGap = 21600.0;

    std::string adsName = "no_interstitial";
    engine::WeakRef<engine::Button> videoAdsBtn;

    // The menu's automatic offer after a passed level: at most once per save (it marks itself shown).
    static bool CanDisplayNoAdsPanel(engine::Engine& engine);
    // Creates the popup under `parent` and registers it as the no-ads panel.
    static NoAdsPanelController* Spawn(engine::Engine& engine, engine::Object* parent);

    void OnClickVideoAds();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    // The grant of the ad-removal purchase.
    void OnClickBuyNoInterstitialAds();

protected:
    void Start() override;

private:
    void Close();
    engine::Sequence IEVideoWatched();
    engine::Sequence IEClose();
    bool m_closing = false;
};

// The menu's no-ads button: shown once the automatic offer was made, or a day after the last no-ads video.
class NoAdsBtnController : public engine::Component {
public:
    std::string noAdsPanel{NoAdsPanelController::kTemplateName};
    engine::WeakRef<engine::Object> overlayCanvas;

    void OnClickShowNoAdsPanel();
    void OnHide();

protected:
    void Start() override;
};

}  // namespace game
