/*
 * Picks the scene for a level start by laying a fixed table of variants over the restaurant's own
 * scene. The store gives the default, and a matching row replaces it while the level's state is 0.
 * The store is only read here: a booster is named in the result, not granted.
 */
#include "game/menu/LevelStartScene.h"

#include "game/data/DataController.h"

namespace game {
namespace {

struct Variant {
    int chapter;
    int level;
    const char* scene;
    int freeBooster;  // 0: none
};

// Tested in order; a later row that applies replaces the scene chosen so far.
constexpr Variant kVariants[] = {
    {1, 2, "Restaurant1_2", 0},    {1, 10, "Restaurant1_3", 102000}, {2, 1, "Restaurant2_1", 0},
    {2, 5, "Restaurant2_2", 0},    {2, 25, "Restaurant2_3", 101000}, {3, 1, "Restaurant3_1", 0},
    {3, 8, "Restaurant3_2", 0},    {3, 30, "Restaurant3_3", 0},      {4, 1, "Restaurant4_1", 0},
    {4, 5, "Restaurant4_2", 0},    {5, 1, "Restaurant5_1", 0},       {5, 8, "Restaurant5_2", 0},
    {6, 1, "Restaurant6_1", 0},    {7, 1, "Restaurant7_1", 0},       {7, 5, "Restaurant7_2", 0},
    {7, 15, "Restaurant7_3", 0},   {8, 1, "Restaurant8_1", 0},       {8, 3, "Restaurant8_2", 0},
    {8, 10, "Restaurant8_3", 0},   {8, 18, "Restaurant8_4", 0},      {9, 1, "Restaurant9_1", 0},
    {9, 5, "Restaurant9_2", 0},    {9, 11, "Restaurant9_3", 0},      {10, 1, "Restaurant10_1", 0},
    {10, 3, "Restaurant10_2", 0},  {10, 9, "Restaurant10_3", 0},     {11, 1, "Restaurant11_1", 0},
    {11, 3, "Restaurant11_2", 0},  {12, 1, "Restaurant12_1", 0},     {12, 5, "Restaurant12_2", 0},
    {12, 18, "Restaurant12_3", 0},
};

}  // namespace

LevelStartScene::Choice LevelStartScene::Choose(DataController& store, int chapter, int levelId)
{
    Choice choice;
    choice.sceneName = store.GetGamePlayScene(chapter).value_or("");
    for (const Variant& variant : kVariants) {
        // The state is looked up only once chapter and level match, so other rows cost two
        // comparisons.
        if (variant.chapter != chapter || variant.level != levelId || store.GetLevelState(chapter, levelId) != 0) {
            continue;
        }
        if (variant.freeBooster != 0) {
            // A claimed gift drops the whole row, scene included. Chapter 1, level 10 at state 0
            // gives "Restaurant1_3" with booster 102000 while unclaimed, and afterwards the
            // restaurant's own scene with no booster.
            if (store.HasClaimFree(variant.freeBooster)) {
                continue;
            }
            choice.freeBooster = variant.freeBooster;
        }
        choice.sceneName = variant.scene;
    }
    return choice;
}

}  // namespace game
