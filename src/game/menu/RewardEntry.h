#pragma once

#include <climits>
#include <vector>

namespace game {

// One reward the shared reward popup pays: gold, rubies, minutes of unlimited energy and items (ids and
// amounts, same length). Amounts of 0 or less pay nothing.
struct RewardEntry {
    int gold = 0;
    int rubies = 0;
    int unlimitedEnergyTime = 0;
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;

    // Twice the amount, held at the largest int instead of wrapping.
    static int Doubled(int amount) { return amount > INT_MAX / 2 ? INT_MAX : amount * 2; }
    // The surprise box's reward for finishing restaurant `chapter`: rubies and minutes by its row, and
    // whether a next restaurant of the same zone is revealed after the claim. A chapter of 0 or less
    // reads the row of 13 or more.
    struct NewRestaurant {
        int rubies = 0;
        int unlimitedEnergyTime = 0;
        bool revealsNext = false;
    };
    static NewRestaurant ForNewRestaurant(int chapter)
    {
        if (chapter >= 1 && chapter <= 5) {
            return {10, 15, true};
        }
        if (chapter == 6) {
            return {10, 15, false};
        }
        if (chapter >= 7 && chapter <= 9) {
            return {15, 30, true};
        }
        if (chapter == 10) {
            return {15, 30, false};
        }
        if (chapter == 11) {
            return {20, 45, true};
        }
        if (chapter == 12) {
            return {20, 45, false};
        }
        return {10, 15, false};
    }

    // A non-negative sum held at the largest int.
    static int Added(int total, int amount) { return amount > INT_MAX - total ? INT_MAX : total + amount; }
};

}  // namespace game
