#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class BuyOrWatchAdsItemPanel;

// The launcher of the continue offer, one per level scene. The level flow calls Init when play stops without
// a win; the launcher gives the item's one-time gift and opens the offer panel. It also remembers whether a
// video already paid a continue in this level, which keeps the video away from every later offer.
class EndGameItemPanel : public engine::Component {
public:
    static constexpr int kGiftUnits = 3;
    static constexpr std::string_view kDefaultPanelTemplate = "BuyOrWatchAdsItemPanel";

    // The offer panel's template.
    std::string offerPanelTemplate{kDefaultPanelTemplate};
    // A continue was paid with a video in this level.
    bool hasWatchAds = false;

    // The scene's launcher, or null.
    static EndGameItemPanel* Find(engine::Engine& engine);

    // Gives the item's gift once per save (3 units), then opens the offer panel under the launcher's parent
    // (the game clock stops while it is open).
    void Init(int itemId);
    // The offer panel now open, or null.
    BuyOrWatchAdsItemPanel* CurrentPanel() const;

private:
    engine::WeakRef<BuyOrWatchAdsItemPanel> m_panel;
};

}  // namespace game
