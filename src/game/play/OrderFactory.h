#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace game {

// The orders of one wave run. From the wave text ("12_3_1": one run of 1..3 digits per customer, a
// digit t meaning a dish of t ingredients) and the dish percentages ("1003_40-1007_25") it builds a
// deck of dishes whose mix follows the percentages, then draws every customer's dishes from it.
// A customer whose text cannot be read, or who asks for a dish type nobody can order, gets an empty
// order (log line): the run brings nobody in for it.
class OrderFactory {
public:
    // The orderable dish ids of a dish type, in the food pool's order.
    using ProductsByType = std::function<std::vector<int>(int type)>;

    static constexpr int kMaxType = 4;
    static constexpr int kMaxDishesPerCustomer = 3;

    OrderFactory(std::string_view wave, std::string_view spawnPercent, ProductsByType productsByType,
                 engine::Random& random);

    // The deck: food ids grouped by type 1..4 and, within a type, in pool order.
    std::vector<int> dishs;
    std::vector<bool> dishsState;
    // Per customer of the wave, its dishes in order; empty for a customer who cannot be served.
    std::vector<std::vector<int>> orders;

    // One draw: uniform among the ids of this type that still have a free deck entry, which it marks.
    // -1 (log line) when the type has none.
    int GetFoodIdByType(int type);
    bool IsThisIdAvailable(int foodId) const;

private:
    ProductsByType m_productsByType;
    engine::Random& m_random;
};

}  // namespace game
