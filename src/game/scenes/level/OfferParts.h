#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

struct LevelSceneContext;

// Names of the continue offer's objects, for taps and tests.
struct OfferPartNames {
    static constexpr std::string_view kLauncher = "EndGameItemPanel";
    static constexpr std::string_view kUseItem = "OfferUseItem";
    static constexpr std::string_view kBuyItem = "OfferBuyItem";
    static constexpr std::string_view kWatchAds = "OfferWatchAds";
    static constexpr std::string_view kBuyRuby = "OfferBuyRuby";
    static constexpr std::string_view kClose = "OfferClose";
    static constexpr std::string_view kPopupClose = "Close";
    static constexpr std::string_view kPopupBuy = "Buy";
    // The video placement of the continue offer.
    static constexpr std::string_view kContinuePlacement = "default";
};

// The continue offer with its launcher, the offer-chain popups, the in-level ruby popups and the energy popup template.
void BuildOfferParts(LevelSceneContext& context);

// The templates of the continue offer panel, the ruby pack popup and the energy popup; registering twice is harmless.
void RegisterOfferTemplates(engine::Engine& engine);

}  // namespace game
