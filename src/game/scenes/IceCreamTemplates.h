#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
class Scene;
}  // namespace engine

namespace game {

class IceCreamController;

// The ice cream truck's menu button, its popup and its flying token.
class IceCreamTemplates {
public:
    static constexpr std::string_view kToken = "IceCreamToken";
    static constexpr std::string_view kTruckButton = "IceCreamTruckBtn";
    static constexpr std::string_view kPopup = "IceCreamTruckPanel";
    static constexpr std::string_view kClaimButton = "IceCreamClaim";
    static constexpr std::string_view kClaimNowButton = "IceCreamClaimNow";
    static constexpr std::string_view kUpgradeButton = "IceCreamUpgrade";
    static constexpr std::string_view kCloseButton = "IceCreamClose";
    // The menu with the truck's popup open at level 2 and a batch on its way, for a look with --scene.
    static constexpr std::string_view kPreviewScene = "IceCreamPreview";

    static void Register(engine::Engine& engine);
    // The button on `canvas` and the popup under `overlay`.
    static IceCreamController* Place(engine::Object& canvas, engine::Object& overlay);
    static void BuildPreview(engine::Scene& scene);
};

}  // namespace game
