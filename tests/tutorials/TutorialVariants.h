/*
 * Lists the tutorial scenes with the chapter and level that start them, as constant data for tests
 * that loop over the rows.
 */
#pragma once

// The level start's tutorial variants with the levels that open them.
namespace tests {

struct VariantRow {
    const char* scene;
    int chapter;
    int levelId;
};

// The number after the underscore counts the scenes within a chapter and is not the level:
// Restaurant1_3 is the third scene of chapter 1 and opens at level 10. Take the level from
// levelId, not from the name.
inline constexpr VariantRow kVariants[] = {
    {"Restaurant1_1", 1, 1},    {"Restaurant1_2", 1, 2},    {"Restaurant1_3", 1, 10},   {"Restaurant2_1", 2, 1},
    {"Restaurant2_2", 2, 5},    {"Restaurant2_3", 2, 25},   {"Restaurant3_1", 3, 1},    {"Restaurant3_2", 3, 8},
    {"Restaurant3_3", 3, 30},   {"Restaurant4_1", 4, 1},    {"Restaurant4_2", 4, 5},    {"Restaurant5_1", 5, 1},
    {"Restaurant5_2", 5, 8},    {"Restaurant6_1", 6, 1},    {"Restaurant7_1", 7, 1},    {"Restaurant7_2", 7, 5},
    {"Restaurant7_3", 7, 15},   {"Restaurant8_1", 8, 1},    {"Restaurant8_2", 8, 3},    {"Restaurant8_3", 8, 10},
    {"Restaurant8_4", 8, 18},   {"Restaurant9_1", 9, 1},    {"Restaurant9_2", 9, 5},    {"Restaurant9_3", 9, 11},
    {"Restaurant10_1", 10, 1},  {"Restaurant10_2", 10, 3},  {"Restaurant10_3", 10, 9},  {"Restaurant11_1", 11, 1},
    {"Restaurant11_2", 11, 3},  {"Restaurant12_1", 12, 1},  {"Restaurant12_2", 12, 5},  {"Restaurant12_3", 12, 18},
};

}  // namespace tests
