#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace game {

class KitchenSprites;

// The customer looks (a face emoji whose mood follows the animation, clothes per look),
// the pudding effect above a frozen customer, and the order board and patience bar every seat gets.
class CustomerTemplates {
public:
    static constexpr std::string_view kPuddingEffect = "CustomerPuddingEffect";
    static constexpr int kLookCount = 4;
    static constexpr int kFirstCustomerId = 100;

    static std::string TemplateName(int customerId);
    // Registers the looks and the pudding effect once per engine.
    static void Register(engine::Engine& engine);
    // Customer ids of the registered looks, in order.
    static std::vector<int> CustomerIds();

    // Puts the order board (bubble with five icon slots, heart, tick), the patience bar and a
    // SeatController on `seat`. With `sprites`, every dish in the bubble shows its recipe's
    // ingredients beneath it.
    static void DressSeat(engine::Object& seat, std::shared_ptr<const KitchenSprites> sprites = nullptr);
};

}  // namespace game
