#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace game {

// The store purchase buttons of the offer popups. There is no store on this machine: a purchase is refused
// with the scene's message toast ("purchase_not_available") and nothing is granted or recorded.
class PurchaseStandIn {
public:
    static constexpr std::string_view kNotAvailableKey = "purchase_not_available";

    // Always false: the purchase did not happen.
    static bool Purchase(engine::Engine& engine, std::string_view productId);
};

}  // namespace game
