#pragma once

#include <string_view>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class ShopController;

// The shop popup (booster tab, ruby tab with ruby packs, bundles and the ad removal, the full ruby list) and
// the props its grants fly, as the menu and the levels place them.
class ShopTemplates {
public:
    static constexpr std::string_view kRubyPanel = "ShopRubyPanel";
    static constexpr std::string_view kRubyPanelFull = "ShopRubyPanelFull";
    static constexpr std::string_view kRubyProp = "ShopRubyProp";
    static constexpr std::string_view kItemProp = "ShopItemProp";
    // Object names, for taps.
    static constexpr std::string_view kName = "Shop";
    static constexpr std::string_view kItemTabButton = "ShopTabItems";
    static constexpr std::string_view kRubyTabButton = "ShopTabRubies";
    static constexpr std::string_view kMoreButton = "ShopMore";

    static void Register(engine::Engine& engine);
    // The hidden shop under `canvas`, ready to open.
    static ShopController* Place(engine::Object& canvas);
};

}  // namespace game
