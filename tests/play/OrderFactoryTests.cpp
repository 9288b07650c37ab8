/*
 * Checks how OrderFactory turns a wave string, a percentage string and a list of dishes per type
 * into a deck of dishes and one order per customer. In a wave, underscores separate customers and
 * each digit is the type of one dish, so "12_3" is two customers with three dishes. The tests
 * cover the deck's make-up, the draw that empties it, repeatability by seed and input that cannot
 * be read.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/play/OrderFactory.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace {

using game::OrderFactory;

// Dish ids per type, in pool order.
using Pool = std::map<int, std::vector<int>>;

// The lambda keeps its own copy of the pool, so it stays valid after the argument is gone. A type
// without an entry gives an empty list, which stands for a type nobody can order.
OrderFactory::ProductsByType FromPool(Pool pool)
{
    return [pool](int type) {
        const auto it = pool.find(type);
        return it == pool.end() ? std::vector<int>{} : it->second;
    };
}

// A share is multiplied by the number of dishes of its type and cut to a whole number. For
// "2_2_2_2" with "10_50", dish 10 gets 4 * 0.5 = 2, and 11 and 12 split the other half for 1 each.
// For "1_1_1" without percentages, dish 5 gets 1.5 cut to 1, and the last dish, 6, takes the
// remaining 2.
TEST(OrderFactoryTest, TheDeckFollowsThePercentagesAndTheLastDishTakesWhatTruncationLoses)
{
    struct Row {
        const char* label;
        const char* wave;
        const char* percents;
        Pool pool;
        std::vector<int> deck;
    };
    // With "5_80-6_80" and three dishes, 5 and 6 each get 2.4 cut to 2. That makes four entries
    // for three dishes, and nothing is left for dish 7.
    const std::vector<Row> rows{
        {"listed half, the rest shared", "2_2_2_2", "10_50", {{2, {10, 11, 12}}}, {10, 10, 11, 12}},
        {"no percentages: equal shares", "1_1_1", "", {{1, {5, 6}}}, {5, 6, 6}},
        {"the last dish gets the remainder despite a share of 0", "1_1_1", "5_50-6_50", {{1, {5, 6, 7}}}, {5, 6, 7}},
        {"a zero share is never in the deck", "1_1_1", "5_0", {{1, {5, 6}}}, {6, 6, 6}},
        {"types are grouped 1 to 4", "21_3", "", {{1, {5}}, {2, {8}}, {3, {9}}}, {5, 8, 9}},
        {"pieces without an underscore are ignored", "1_1", "5-6_100", {{1, {5, 6}}}, {6, 6}},
        {"shares above 1 give more entries, never fewer", "1_1_1", "5_80-6_80", {{1, {5, 6, 7}}}, {5, 5, 6, 6}},
    };
    // One generator serves all rows, so the expected decks must not depend on the draws.
    engine::Random random(1);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const OrderFactory factory(row.wave, row.percents, FromPool(row.pool), random);
        EXPECT_EQ(factory.dishs, row.deck);
        EXPECT_EQ(factory.dishsState.size(), row.deck.size());
    }
}

// The wave asks for five dishes of type 1, three of type 2 and one of type 3. The nine drawn
// dishes must be exactly the nine in the deck, whatever the seed.
TEST(OrderFactoryTest, OrdersFollowTheWaveAndUseUpTheDeck)
{
    const Pool pool{{1, {5, 6, 7}}, {2, {10, 11}}, {3, {20}}};
    for (std::uint64_t seed : {1u, 2u, 3u, 42u}) {
        SCOPED_TRACE(seed);
        engine::Random random(seed);
        OrderFactory factory("12_3_11_2_121", "5_40-10_50", FromPool(pool), random);
        ASSERT_EQ(factory.orders.size(), 5u);
        const std::vector<std::size_t> sizes{2, 1, 2, 1, 3};
        std::vector<int> drawn;
        for (std::size_t i = 0; i < factory.orders.size(); ++i) {
            EXPECT_EQ(factory.orders[i].size(), sizes[i]);
            drawn.insert(drawn.end(), factory.orders[i].begin(), factory.orders[i].end());
        }
        // Sorted copies are compared, because the deck is in pool order and the orders are in the
        // order drawn.
        std::vector<int> deck = factory.dishs;
        std::sort(deck.begin(), deck.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, deck);
        EXPECT_TRUE(std::all_of(factory.dishsState.begin(), factory.dishsState.end(), [](bool used) { return used; }));
        // Type 3 has a single dish, so the second customer's order is the same for every seed.
        EXPECT_EQ(factory.orders[1], (std::vector<int>{20}));
    }
}

TEST(OrderFactoryTest, AFixedSeedRepeatsTheDrawsAndANewDeckRepeatsTheMixOnly)
{
    const Pool pool{{1, {5, 6, 7}}};
    // Two generators with the same seed are needed; a shared one would have moved on before the
    // second factory drew.
    engine::Random first(7);
    engine::Random second(7);
    const OrderFactory a("1_1_1_1_1_1", "", FromPool(pool), first);
    const OrderFactory b("1_1_1_1_1_1", "", FromPool(pool), second);
    EXPECT_EQ(a.orders, b.orders);
    // Deck 5, 5, 6, 6, 7, 7 for six dishes: every id twice, whatever the draw order.
    EXPECT_EQ(a.dishs, (std::vector<int>{5, 5, 6, 6, 7, 7}));
    std::map<int, int> mix;
    for (const auto& order : a.orders) {
        ++mix[order[0]];
    }
    EXPECT_EQ(mix, (std::map<int, int>{{5, 2}, {6, 2}, {7, 2}}));
}

// A customer who cannot be served keeps a place with an empty order, so later customers do not
// shift. "1111_2" gives two orders: an empty one for the four dishes and a normal one for the 2.
TEST(OrderFactoryTest, UnreadableCustomersAndUnorderableTypesBringNobodyAndNeverDrawForEver)
{
    struct Row {
        const char* label;
        const char* wave;
        std::vector<std::size_t> emptyCustomers;
        std::size_t customers;
    };
    // Type 3 has no orderable dish in this pool.
    const Pool pool{{1, {5}}, {2, {8}}};
    const std::vector<Row> rows{
        {"a letter in the wave", "1_x_2", {1}, 3},
        {"a digit out of range", "15_1", {0}, 2},
        {"more than three dishes", "1111_2", {0}, 2},
        {"an empty customer", "1__2", {1}, 3},
        {"an empty wave", "", {0}, 1},
        {"a type nobody can order", "1_13_2", {1}, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Must exist before the factory, which draws its orders and logs during construction.
        engine::LogCapture log;
        engine::Random random(3);
        const OrderFactory factory(row.wave, "", FromPool(pool), random);
        ASSERT_EQ(factory.orders.size(), row.customers);
        for (std::size_t i = 0; i < factory.orders.size(); ++i) {
            const bool empty = std::find(row.emptyCustomers.begin(), row.emptyCustomers.end(), i) !=
                               row.emptyCustomers.end();
            EXPECT_EQ(factory.orders[i].empty(), empty) << "customer " << i;
        }
        EXPECT_TRUE(log.Contains("nobody comes")) << row.label;
    }
}

TEST(OrderFactoryTest, BadPercentagePiecesAreLeftOutAndTheFirstOfARepeatHolds)
{
    engine::LogCapture log;
    engine::Random random(5);
    const Pool pool{{1, {5, 6}}};
    // "x_50" is unreadable, the second 5 is a repeat: 5 keeps 0 and 6 takes all four.
    const OrderFactory factory("1_1_1_1", "x_50-5_0-5_100", FromPool(pool), random);
    EXPECT_EQ(factory.dishs, (std::vector<int>{6, 6, 6, 6}));
    EXPECT_TRUE(log.Contains("cannot be read"));
    EXPECT_TRUE(log.Contains("second percentage"));
}

// The constructor has already used the only entry, dish 5, for the one customer. A further draw
// answers -1, both for type 1, whose entry is used up, and for type 4, which never had one.
TEST(OrderFactoryTest, ADrawWithNoFreeEntryAnswersNoDish)
{
    engine::Random random(9);
    OrderFactory factory("1", "", FromPool({{1, {5}}}), random);
    EXPECT_EQ(factory.orders[0], (std::vector<int>{5}));
    EXPECT_FALSE(factory.IsThisIdAvailable(5));
    EXPECT_EQ(factory.GetFoodIdByType(1), -1);
    EXPECT_EQ(factory.GetFoodIdByType(4), -1);
}

}  // namespace
