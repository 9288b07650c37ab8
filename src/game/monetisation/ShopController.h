#pragma once

#include <functional>

#include "game/monetisation/OfferPopup.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

// The scene's shop. In a level only its ruby tab is reached, from the continue offer's purchase chain.
class ShopController : public OfferPopup {
public:
    engine::WeakRef<engine::Object> rubyTab;
    // Run once when the shop has closed, then cleared.
    std::function<void()> onShopClose;

    static ShopController* Find(engine::Engine& engine);

    // Opens the shop on its ruby tab; registers as UIShop on its first opening.
    void OnClickRubyPanel();
    // The rubies the player had when the shop was set up in the scene.
    int recordedRuby() const { return m_recordedRuby; }

protected:
    void Start() override;
    void OnClosedByButton() override;

private:
    int m_recordedRuby = 0;
};

}  // namespace game
