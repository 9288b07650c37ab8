#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/monetisation/OfferPopup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// A starter offer popup: the 80 % pack or the 90 % pack, with its countdown to the end of its window.
class StarterPackPanel : public OfferPopup {
public:
    static constexpr std::string_view kDefaultPackId = "com.pellbright.morvabell.saletest";

    std::string packId{kDefaultPackId};
    std::string oldPackId = "com.pellbright.morvabell.ruby3";
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Text> NewPriceText;
    engine::WeakRef<engine::Text> OldPriceText;
    double packLifeTime = 0.0;
    double packTimeStamp = 0.0;

    void Show();
    // The purchase's grant: the starter offer, then the popup closes without handing on.
    void OnClickBuy();

protected:
    void Update() override;
    void OnClosedByButton() override;
    void OnPurchased() override { OnClickBuy(); }

private:
    void RefreshCountdown();
    // The opener writes the offer's start right after opening: it is read in the next frame.
    bool m_readPending = false;
    double m_nextTick = 0.0;
};

// The starter offer: started when level 1-6 is passed a second time (the menu writes "starter_pack"), then an
// 80 % window of the catalogue's starter lifetime and, for players who paid less than 0.1, a 90 % window of
// the starter-90 lifetime after it. One purchase ends it for good. In the menu it also keeps its button.
class StarterPackController : public engine::Component {
public:
    static constexpr std::string_view STARTER_PACK_HASH = "starter_pack";
    static constexpr std::string_view STARTER_PACK_OPEN_TIMESTAMP = "starter_pack_timestamp";
    static constexpr std::string_view kBoughtKey = "has_buy_starter_pack";
    static constexpr std::string_view kSpentKey = "user_iap_value";
    static constexpr std::string_view kStarterId = "com.pellbright.morvabell.starterpack";
    static constexpr std::string_view kStarter90Id = "com.pellbright.morvabell.starterpack90";
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 6;
    static constexpr int kEnergyMinutes = 120;
    static constexpr int kBoosterUnits = 3;
    static constexpr double kTapGap = 0.5;

    // Menu only.
    engine::WeakRef<engine::Object> starterPackBtn;
    engine::WeakRef<engine::Text> starterPackCountdown;
    engine::WeakRef<engine::Text> saleTag;
    // [0] the 80 % popup, [1] the 90 % popup.
    std::vector<engine::WeakRef<StarterPackPanel>> starterPackPanels;
    int rubyAmount = 200;
    double packLifeTime = 0.0;
    double packTimeStamp = 0.0;

    static StarterPackController* Find(engine::Engine& engine);

    bool CanDisplayPack() const;
    bool ShouldOffer90PercentSale() const;
    // Opens the 90 % popup in its window, else the 80 % one; no availability test.
    void OpenPackPanel();
    // The menu button: taps closer than half a second are ignored.
    void OnClickOpenPanel();
    void CalculateTimeAndDisplay();
    void ShowIcon() { CalculateTimeAndDisplay(); }
    void OnClickBuyPack();
    // Any of the starter popups is showing.
    bool IsOpen() const;
    double Lifetime80() const;
    double Lifetime90() const;

protected:
    void Start() override;
    void Update() override;

private:
    bool m_inMenu = false;
    double m_clickTimeStamp = -1.0e9;
};

}  // namespace game
