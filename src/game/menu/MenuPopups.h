#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The popups the menu's start sequence may open that belong to screens of their own. Each Try
// answers whether it opened something; a screen the game does not have yet answers false, and the
// sequence goes on as if its test had failed.
class MenuPopups {
public:
    virtual ~MenuPopups() = default;

    // --- Without a passed level ---
    virtual bool TryOpenAccountAlert(bool /*guest*/) { return false; }
    // Both may open in one start, the second above the first.
    virtual bool TryOpenEventIntroduction(int /*eventIndex*/) { return false; }
    virtual bool TryOpenDetailPanel(int /*tab*/) { return false; }
    // --- After a credited win ---
    virtual bool TryOpenLoginReward() { return false; }
    virtual bool TryOpenLoginOffer() { return false; }
    virtual bool TryOpenNoAdsOffer() { return false; }
    virtual bool TryOpenFirstRestaurantGuide() { return false; }
    virtual bool TryOpenRateUs() { return false; }
    virtual bool CanDisplayStarterPack() { return false; }
    virtual bool TryOpenStarterPack() { return false; }
    virtual bool TryOpenIceCreamTruckGuide() { return false; }
    virtual bool TryOpenBoosterUnlock(int /*boosterId*/) { return false; }
    // The one passive social sign-in of a run.
    virtual void PassiveSocialLogin() {}
};

// What the menu has today: the starter and no-ads offers, the booster unlock popup and the restaurant detail
// panel when the scene holds them.
class SceneMenuPopups : public MenuPopups {
public:
    explicit SceneMenuPopups(engine::Engine& engine) : m_engine(engine) {}

    bool TryOpenDetailPanel(int tab) override;
    bool CanDisplayStarterPack() override;
    bool TryOpenStarterPack() override;
    // The booster unlock popup on the menu's overlay.
    bool TryOpenBoosterUnlock(int boosterId) override;
    bool TryOpenNoAdsOffer() override;
    // The event restaurant's introduction on the menu's overlay, once per cycle.
    bool TryOpenEventIntroduction(int eventIndex) override;
    // With the token kept from the last login, when there is one.
    void PassiveSocialLogin() override;

private:
    engine::Engine& m_engine;
};

}  // namespace game
