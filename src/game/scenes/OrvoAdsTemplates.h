#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class OrvoAdsController;

// The cross-promotion views: full-screen image and video, each landscape and vertical, and the menu icon.
class OrvoAdsTemplates {
public:
    static constexpr std::string_view kInterstitialLandscape = "OrvoInterstitialLandscape";
    static constexpr std::string_view kInterstitialVertical = "OrvoInterstitialVertical";
    static constexpr std::string_view kVideoLandscape = "OrvoVideoLandscape";
    static constexpr std::string_view kVideoVertical = "OrvoVideoVertical";
    static constexpr std::string_view kIcon = "OrvoAdsIcon";
    // Names inside the views, for taps.
    static constexpr std::string_view kCreative = "OrvoAdsImage";
    static constexpr std::string_view kCloseButton = "OrvoCloseButton";
    static constexpr std::string_view kInstallButton = "OrvoInstallButton";
    static constexpr std::string_view kCountDown = "OrvoCountDown";
    static constexpr int kSortOrder = 90;
    static constexpr std::string_view kPreviewScene = "CrossPromoPreview";

    static void Register(engine::Engine& engine);
    // Hands the provider its four view templates.
    static void Bind(OrvoAdsController& provider);
    // The menu icon, under `parent` at `position` (canvas units).
    static engine::Object* PlaceIcon(engine::Object& parent, float x, float y);
    // For screenshots: the menu's colours under the first interstitial the provider gets from the configured
    // service (a provider is made when none runs).
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
