/*
 * Exercises the menu's restaurant panel, above all its levels tab, by writing level states, gold,
 * energy and items into the store, loading the menu scene, tapping named objects and stepping
 * time. LoadMenu comes first, OpenLevels or OpenDetailPanel then shows the panel, and
 * WaitForScroll has to pass before Play, which is refused while the list moves. A start takes
 * effect after kLoadDelay, so tests look at the store once that moment is over. Many tests are
 * tables whose rows share one store, which makes the order of the rows, and what each row resets,
 * part of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/VideoGifts.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/LevelStartScene.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/AdsController.h"
#include "game/scenes/MainMenuScene.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "menu/MenuFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/OverlayAdProvider.h"

// The restaurant detail panel of the menu and its levels tab, over a restaurant of 30 levels in the
// segments 10, 20, 30 (restaurant 2) beside the fixture's restaurant of three (restaurant 1).
namespace {

using game::DetailPanelController;
using game::LevelSelectorController;

constexpr int kChapter = 2;
constexpr int kLevels = 30;

// Mixed kinds, so the panel shows each goal, limit and condition.
std::string LevelText(int chapter, int id)
{
    // Each list holds one entry per stage: stage two of a level made here has objective 2, limit 2
    // and condition 0. The qualified name picks the shared helper and not this function.
    return tests::LevelText(chapter, id, {.objectives = "[1,2,3]", .limits = "[1,2,1]", .conditions = "[1,0,2]"});
}

class LevelSelectTest : public tests::MenuFixture {
protected:
    static constexpr int kPudding = 101000;

    LevelSelectTest()
    {
        WriteResource("localization/en", R"({"tooltip_earn_coin":"Earn {0} coins","tooltip_cus_limit":"Customers",
"tooltip_burn_limit":"No burning","res_name_2":"Pizza Corner"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        // The lock list ends at 30, the same as kLevels. Machine 205 and ingredient 201 appear by
        // these ids in the tile names that the tests look up, and their price lists decide which
        // amounts of gold make an upgrade affordable.
        WriteResource("RestaurantsData/res_config_2", R"({"id":2,"restaurantName":"Second","sceneName":"Restaurant2",
"keyRequired":0,"shopUpgradeProgress":"","levelProgressLock":[10,20,30],
"ingredientDeliveredTime":[60,120,180],"machineDeliveredTime":[60,120,180],
"machines":[{"id":205,"machineName":"Oven","level":1,"unlock":1,"machineCounts":[1,2,3],"workTimes":[10,8,6],"upgradePrices":[100,200,300],"rewardExps":[10,20,30]}],
"ingredients":[{"id":201,"ingredientName":"Dough","level":1,"unlock":1,"golds":[3,4,5],"upgradePrices":[50,60,70],"rewardExps":[5,6,7]}]})");
        for (int id = 1; id <= kLevels; ++id) {
            WriteResource("LevelsData/level_2_" + std::to_string(id), LevelText(kChapter, id));
        }
        WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":101000,"itemName":"Pudding","unlock":"2_1","cost":10},
 {"id":102000,"itemName":"IceCream","unlock":"1_3","cost":30}]})");
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        engine.Services().Add<services::AdProvider>(std::move(provider));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        SeeBoosterPointers(*store);
        // Restaurant 1's last key box is open, so restaurant 2 is too.
        store->SetKeyBoxChapter(kChapter);
        catalogue = game::LevelDataController::Instance(engine);
        const MenuNeighbours neighbours = StartMenuNeighbours(*store);
        registry = neighbours.registry;
        ads = neighbours.ads;
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        // Which scenes are known here matters to the start tests. Restaurant2_1 serves the first
        // play of level 2-1, while Restaurant1_3 is left out so that a start towards it is
        // refused; the free pack test registers it by itself.
        for (const char* scene : {"Restaurant1", "Restaurant2", "Restaurant2_1"}) {
            engine.Scenes().Register(scene, [](engine::Scene& built) { built.CreateObject("Kitchen"); });
        }
    }

    void LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // The start sequence holds restaurant taps for a moment.
        StepSeconds(static_cast<float>(game::MainMenuController::kCreditPayDelay) + 0.1f);
    }

    DetailPanelController& Panel() { return *engine.FindObjectOfType<DetailPanelController>(true); }
    LevelSelectorController& Selector() { return *engine.FindObjectOfType<LevelSelectorController>(true); }

    // The restaurant's button tapped and the panel's opening over.
    LevelSelectorController& OpenLevels(int chapter = kChapter)
    {
        EXPECT_TRUE(Tap("RestaurantButton_" + std::to_string(chapter)));
        StepSeconds(0.3f);
        return Selector();
    }

    void SetStates(int from, int to, int stages)
    {
        for (int id = from; id <= to; ++id) {
            store->SetLevelState(kChapter, id, stages);
        }
    }

    // Steps frames until the list stands still, at most 600 of them. The ASSERT leaves just this
    // helper and not the test that called it, so a test goes on after the failure is recorded.
    void WaitForScroll()
    {
        for (int frame = 0; frame < 600 && Selector().isScrollDirty; ++frame) {
            StepFrames(1);
        }
        ASSERT_FALSE(Selector().isScrollDirty);
    }

    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::UIController* registry = nullptr;
    game::AdsController* ads = nullptr;
};

// --- Rows and segments ---

TEST_F(LevelSelectTest, RowsRunToTheSegmentEndWithTheKeyBoxAfterTheLastLevel)
{
    struct RowCase {
        const char* name;
        int wonTo;        // levels 1..wonTo have one stage (their key)
        int allStages;    // 0, or every level has this many stages
        int passed;       // the level just won, 0 for none
        bool rewarded;
        int rows;
        int lastLevel;
        int boxRow;       // -1: no box
        int boxSlot;
        int focus;
        std::optional<int> scrollTo;
    };
    // Levels fill rows of three slots and the box takes the next slot. With 10 levels the box has
    // index 10: 10 / 3 gives row 3, the remainder gives slot 1, and there are 4 rows. With 20
    // levels it is row 6, slot 2; with 30 levels row 10, slot 0, hence an eleventh row holding
    // nothing else. The third and fourth cases have the same ten keys and differ in the level just
    // won, which holds back the next segment.
    const RowCase cases[] = {
        {"a fresh restaurant shows its first segment", 0, 0, 0, false, 4, 10, 3, 1, 1, std::nullopt},
        {"mid-segment: the next level is the focus", 4, 0, 0, false, 4, 10, 3, 1, 5, std::nullopt},
        {"a completed segment without a passed level shows the next", 10, 0, 0, false, 7, 20, 6, 2, 11,
         std::nullopt},
        {"a passed level that granted the last key keeps the segment and scrolls to it", 10, 0, 10, false, 4, 10, 3,
         1, 10, 10},
        {"a finished restaurant keeps its box alone in a row after a multiple of three", 0, 3, 0, false, 11, 30, 10,
         0, 1, 30},
        {"a finished and rewarded restaurant has no box and does not scroll", 0, 3, 0, true, 10, 30, -1, 0, 1,
         std::nullopt},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Two passes give the row its states: first one value for all thirty levels, which also
        // wipes the row before, then one stage for the levels up to wonTo. With wonTo at 0 the
        // second pass does nothing.
        SetStates(1, kLevels, row.allStages);
        SetStates(1, row.wonTo, 1);
        if (row.rewarded) {
            // Nothing here takes the reward mark back, so the rewarded row has to stay last.
            store->SetRestaurantRewarded(kChapter);
        }
        catalogue->lastestPassedLevel.reset();
        // Handed over after the menu's start, so the menu does not credit it.
        LoadMenu();
        if (row.passed > 0) {
            catalogue->lastestPassedLevel = catalogue->GetLevelData(kChapter, row.passed);
        }
        store->currentChapter = kChapter;
        Panel().OpenDetailPanel(DetailPanelController::kLevelsTab);
        StepSeconds(0.12f);
        LevelSelectorController& tab = Selector();
        // Read early, 0.12 seconds after opening, because the scroll may be over by the time the
        // rows are checked.
        const int target = tab.targetScrollValue;
        const bool scrolling = tab.isScrollDirty;
        StepSeconds(0.2f);

        ASSERT_EQ(static_cast<int>(tab.activeLvlContainer.size()), row.rows);
        EXPECT_NE(tab.GetLevelBtn(kChapter, row.lastLevel), nullptr);
        EXPECT_EQ(tab.GetLevelBtn(kChapter, row.lastLevel + 1), nullptr);
        for (int index = 0; index < row.rows; ++index) {
            const engine::Object* rowObject = tab.activeLvlContainer[static_cast<std::size_t>(index)].Get();
            ASSERT_NE(rowObject, nullptr);
            const engine::Object* box = rowObject->FindDeep(LevelSelectorController::kKeyBoxName);
            EXPECT_EQ(box != nullptr, index == row.boxRow) << "row " << index;
            if (box && index == row.boxRow) {
                const engine::Object* slot = rowObject->Find("LevelSlot_" + std::to_string(row.boxSlot));
                ASSERT_NE(slot, nullptr);
                EXPECT_EQ(box->GetComponent<engine::RectTransform>()->AnchoredPosition().x,
                          slot->GetComponent<engine::RectTransform>()->AnchoredPosition().x);
            }
        }
        EXPECT_EQ(tab.focusLevelIndex, row.focus);
        EXPECT_EQ(scrolling, row.scrollTo.has_value());
        if (row.scrollTo) {
            // The aim is the level's position, but no further than content height minus viewport
            // height, where the end of the list meets the lower edge. For levels near the end,
            // such as 30, that limit can be the smaller value.
            EXPECT_EQ(target, std::min(tab.GetContentScrollPos(*row.scrollTo),
                                       static_cast<int>(tab.levelContainer->Size().y - tab.levelViewport->Size().y)));
        }
    }
}

TEST_F(LevelSelectTest, LevelsAfterTheNextArePlayedCurrentOrLockedAndShowTheirKeys)
{
    // Levels 1 to 3 are won, so 4 is next: the last one that can be tapped, the one marked current
    // and the one with a waiting key icon. Level 2 with three stages shows that a finished level
    // can still be selected.
    SetStates(1, 3, 1);
    store->SetLevelState(kChapter, 2, 3);
    LoadMenu();
    LevelSelectorController& tab = OpenLevels();
    for (int id = 1; id <= 6; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const game::LevelBtnController* button = tab.GetLevelBtn(kChapter, id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->canInteract, id <= 4);
        EXPECT_EQ(button->IsCurrent(), id == 4);
        // The key icon waits on an open level whose key is not won yet.
        EXPECT_EQ(button->IsKeyShown(), id == 4);
    }
    ASSERT_NE(tab.currentLevelBtn.Get(), nullptr);
    EXPECT_EQ(tab.currentLevelBtn->index, 4);
}

// --- The smooth scroll ---

TEST_F(LevelSelectTest, TheScrollEndsAtTheTargetAtEveryFrameTime)
{
    // Winning the first segment opens the second, so the targets 20 and 14 below exist.
    SetStates(1, 10, 3);
    LoadMenu();
    OpenLevels();
    WaitForScroll();
    // From 120 frames a second to a single frame of two seconds. A smoothing step that simply grew
    // with the frame time would overshoot at the long ones, which the bounds in the loop would
    // catch.
    const float frameTimes[] = {1.0f / 120.0f, 1.0f / 60.0f, 1.0f / 30.0f, 0.1f, 0.25f, 0.5f, 1.0f, 2.0f};
    for (float frameTime : frameTimes) {
        SCOPED_TRACE("frame time " + std::to_string(frameTime));
        LevelSelectorController& tab = Selector();
        engine::RectTransform& content = *tab.levelContainer.Get();
        for (int level : {20, 1, 14, 2}) {
            tab.FocusLevel(level);
            const float start = content.AnchoredPosition().y;
            const float target = static_cast<float>(tab.targetScrollValue);
            int frames = 0;
            while (tab.isScrollDirty && frames < 1000) {
                engine.Step(frameTime);
                ++frames;
                const float y = content.AnchoredPosition().y;
                // Never past the target, never back towards the start.
                EXPECT_LE(std::min(start, target) - 0.01f, y);
                EXPECT_GE(std::max(start, target) + 0.01f, y);
            }
            EXPECT_FALSE(tab.isScrollDirty) << "level " << level;
            EXPECT_LE(std::abs(content.AnchoredPosition().y - target), LevelSelectorController::kScrollStopDistance);
        }
    }
}

TEST_F(LevelSelectTest, TheScrollStandsStillWhileTheGameClockIsFrozenAndPlayWaitsForIt)
{
    SetStates(1, 10, 3);
    LoadMenu();
    LevelSelectorController& tab = OpenLevels();
    WaitForScroll();
    // Starts a scroll towards level 1 and freezes the clock at once. The position is then compared
    // exactly, since with a time scale of 0 the thirty frames must not move it at all, while the
    // scroll stays pending and so keeps Play refused.
    tab.FocusLevel(1);
    const float y = tab.levelContainer->AnchoredPosition().y;
    engine.Time().SetTimeScale(0.0f);
    StepFrames(30);
    EXPECT_EQ(tab.levelContainer->AnchoredPosition().y, y);
    tab.OnClickPlay();
    EXPECT_FALSE(tab.isLockUI) << "Play is taken while the list scrolls";
    engine.Time().SetTimeScale(1.0f);
}

// --- Level detail and tips ---

TEST_F(LevelSelectTest, TheDetailShowsTheStageToBePlayedNextAndItsTips)
{
    // One stage won makes stage two the next to play, so the detail shows the second objective
    // with the amount 20, the second limit and no condition. The stage mask is then one
    // kStageMaskWidth wide.
    store->SetLevelState(kChapter, 1, 1);
    LoadMenu();
    LevelSelectorController& tab = OpenLevels();
    ASSERT_TRUE(Tap("LevelButton_2_1"));
    // Stage two: hearts, customers, no condition.
    EXPECT_EQ(tab.objectiveText->text, "20");
    EXPECT_EQ(tab.objectiveIcon->sprite.content, tab.objectiveSprites[1].content);
    EXPECT_EQ(tab.limitIcon->sprite.content, tab.limitSprites[1].content);
    EXPECT_FALSE(tab.conditionIcon->GetObject().ActiveSelf());
    EXPECT_EQ(tab.rectMaskStage->sizeDelta.x, LevelSelectorController::kStageMaskWidth);

    ASSERT_TRUE(Tap("LimitIcon"));
    engine::Object* tip = engine.FindObject("TipPanel");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->FindDeep("TipText")->GetComponent<engine::Text>()->text, "Customers");
    EXPECT_FALSE(tip->FindDeep("TipAmount")->ActiveSelf());
    // A press anywhere closes it.
    TapAt({10.0f, 10.0f});
    StepFrames(1);
    EXPECT_EQ(engine.FindObject("TipPanel"), nullptr);

    // Level 2 is unplayed and shows its first stage: a coin goal of 10, put in place of {0} in the
    // tooltip text. Unlike the limit's tip, this one fills the amount field too.
    ASSERT_TRUE(Tap("LevelButton_2_2"));
    ASSERT_TRUE(Tap("ObjectiveIcon"));
    EXPECT_EQ(engine.FindObject("TipText")->GetComponent<engine::Text>()->text, "Earn 10 coins");
    EXPECT_EQ(engine.FindObject("TipAmount")->GetComponent<engine::Text>()->text, "10");
}

// Three stages finish a level. Level 1 has them and shows LevelNotify without PlayButton, level 2
// has none and shows the reverse, so selecting another level must swap the two objects back.
TEST_F(LevelSelectTest, AFinishedLevelShowsTheNoticeInsteadOfPlay)
{
    store->SetLevelState(kChapter, 1, 3);
    LoadMenu();
    OpenLevels();
    ASSERT_TRUE(Tap("LevelButton_2_1"));
    EXPECT_EQ(engine.FindObject("PlayButton"), nullptr);
    EXPECT_NE(engine.FindObject("LevelNotify"), nullptr);
    ASSERT_TRUE(Tap("LevelButton_2_2"));
    EXPECT_NE(engine.FindObject("PlayButton"), nullptr);
    EXPECT_EQ(engine.FindObject("LevelNotify"), nullptr);
}

TEST_F(LevelSelectTest, ABoosterChosenForOneLevelIsDroppedWhenAnotherIsSelected)
{
    store->AddItem(100000, 2);
    // With 1-1 won, the tab opens on 1-2. The first level tap below therefore repeats the
    // selection and the second one changes it.
    store->SetLevelState(1, 1, 1);
    LoadMenu();
    OpenLevels(1);
    ASSERT_TRUE(Tap("BoosterToggle100000"));
    EXPECT_EQ(catalogue->items, std::vector<int>{100000});
    // The same level again keeps it; another drops it.
    ASSERT_TRUE(Tap("LevelButton_1_2"));
    EXPECT_EQ(catalogue->items, std::vector<int>{100000});
    ASSERT_TRUE(Tap("LevelButton_1_1"));
    EXPECT_TRUE(catalogue->items.empty());
    EXPECT_EQ(store->GetItemQuantity(100000), 2);
}

// --- Play ---

TEST_F(LevelSelectTest, PlayStoresTheHighestLevelStartedAndDropsABoosterRunOut)
{
    // The setting starts at 101 and playing 2-1 does not raise it, so it stays as it is and no
    // user property is sent. The later start of 2-2 stores 102 and sends the property as 2_2.
    Settings().SetInt(LevelSelectorController::kCurrentLevelKey, 101);
    store->AddItem(100000, 1);
    LoadMenu();
    LevelSelectorController& tab = OpenLevels();
    WaitForScroll();
    // Chosen, then used up elsewhere before the start.
    catalogue->items = {100000, kPudding};
    tab.OnClickPlay();
    EXPECT_EQ(Settings().GetInt(LevelSelectorController::kCurrentLevelKey, 0), 101);
    EXPECT_TRUE(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::UserProperty, "current_level").empty());
    StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
    // Boosters and energy are looked at after kLoadDelay, not at the tap. The one held booster is
    // spent and handed to the level; the pudding, chosen with none in store, is struck from the
    // list.
    EXPECT_EQ(store->GetItemQuantity(100000), 0);
    EXPECT_EQ(catalogue->items, std::vector<int>{100000}) << "the pudding, never held, is not handed over";
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy - 1);
    StepSeconds(3.0f);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Restaurant2_1");

    LoadMenu();
    store->SetLevelState(kChapter, 1, 1);
    LevelSelectorController& again = OpenLevels();
    WaitForScroll();
    again.OnClickPlay();
    EXPECT_EQ(Settings().GetInt(LevelSelectorController::kCurrentLevelKey, 0), 102);
    const auto properties = BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::UserProperty, "current_level");
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties.back().parameters,
              (std::vector<services::AnalyticsParameter>{{"value", std::string("2_2")}}));
}

// For both lessons the first start has no energy and the second has 2. Nothing may be granted on
// the first; the pack and its claimed mark come with the second, and one unit of energy is left.
// Asking Choose again afterwards offers no pack, so the gift cannot be taken twice.
TEST_F(LevelSelectTest, TheFreePacksOfTheirLessonsAreGrantedOnceAndOnlyWithEnergy)
{
    struct PackCase {
        const char* name;
        int chapter;
        int level;
        int booster;
        const char* scene;
    };
    const PackCase cases[] = {
        {"level 1-10 gives ice cream", 1, 10, 102000, "Restaurant1_3"},
        {"level 2-25 gives pudding", 2, 25, kPudding, "Restaurant2_3"},
    };
    for (const PackCase& row : cases) {
        SCOPED_TRACE(row.name);
        engine.Scenes().Register(row.scene, [](engine::Scene&) {});
        // Held once, so the booster has a state and its gift is not yet claimed.
        store->AddItem(row.booster, 0);
        ASSERT_FALSE(store->HasClaimFree(row.booster));
        for (int attempt = 0; attempt < 2; ++attempt) {
            store->SetEnergy(attempt == 0 ? 0 : 2);
            LoadMenu();
            OpenLevels(row.chapter);
            WaitForScroll();
            // Put straight into the catalogue, because the lesson's level is not among those on
            // the open tab: restaurant 2 starts with levels 1 to 10, which does not reach 25.
            catalogue->LoadLevel(row.chapter, row.level);
            Selector().OnClickPlay();
            StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
            // Without energy the buy popup opens and nothing is granted.
            EXPECT_EQ(store->GetItemQuantity(row.booster), attempt == 0 ? 0 : game::LevelStartScene::kFreeBoosterAmount);
            EXPECT_EQ(store->HasClaimFree(row.booster), attempt == 1);
            StepSeconds(2.0f);
        }
        EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), row.scene);
        EXPECT_EQ(store->Energy(), 1);
        EXPECT_EQ(game::LevelStartScene::Choose(*store, row.chapter, row.level).freeBooster, std::nullopt);
    }
}

// Asks LevelStartScene::Choose directly, so the scenes need not be registered. Each row is tried
// three ways: the unplayed level takes the scene, the same level with one stage does not, and
// neither does the unplayed level after it, which shows that a variant belongs to one level and
// not to a range.
TEST_F(LevelSelectTest, EveryVariantOfTheTableAppliesToItsLevelsFirstPlayOnly)
{
    struct Variant {
        int chapter;
        int level;
        const char* scene;
    };
    const Variant variants[] = {
        {1, 2, "Restaurant1_2"},    {1, 10, "Restaurant1_3"},   {2, 1, "Restaurant2_1"},   {2, 5, "Restaurant2_2"},
        {2, 25, "Restaurant2_3"},   {3, 1, "Restaurant3_1"},    {3, 8, "Restaurant3_2"},   {3, 30, "Restaurant3_3"},
        {4, 1, "Restaurant4_1"},    {4, 5, "Restaurant4_2"},    {5, 1, "Restaurant5_1"},   {5, 8, "Restaurant5_2"},
        {6, 1, "Restaurant6_1"},    {7, 1, "Restaurant7_1"},    {7, 5, "Restaurant7_2"},   {7, 15, "Restaurant7_3"},
        {8, 1, "Restaurant8_1"},    {8, 3, "Restaurant8_2"},    {8, 10, "Restaurant8_3"},  {8, 18, "Restaurant8_4"},
        {9, 1, "Restaurant9_1"},    {9, 5, "Restaurant9_2"},    {9, 11, "Restaurant9_3"},  {10, 1, "Restaurant10_1"},
        {10, 3, "Restaurant10_2"},  {10, 9, "Restaurant10_3"},  {11, 1, "Restaurant11_1"}, {11, 3, "Restaurant11_2"},
        {12, 1, "Restaurant12_1"},  {12, 5, "Restaurant12_2"},  {12, 18, "Restaurant12_3"},
    };
    // The free packs' boosters held, so their rows apply.
    store->AddItem(102000, 0);
    store->AddItem(kPudding, 0);
    for (const Variant& row : variants) {
        SCOPED_TRACE(row.scene);
        store->SetLevelState(row.chapter, row.level, 0);
        EXPECT_EQ(game::LevelStartScene::Choose(*store, row.chapter, row.level).sceneName, row.scene);
        store->SetLevelState(row.chapter, row.level, 1);
        EXPECT_NE(game::LevelStartScene::Choose(*store, row.chapter, row.level).sceneName, row.scene);
        // The level after never takes it.
        store->SetLevelState(row.chapter, row.level + 1, 0);
        EXPECT_NE(game::LevelStartScene::Choose(*store, row.chapter, row.level + 1).sceneName, row.scene);
    }
}

TEST_F(LevelSelectTest, ARefusedStartSpendsAndGrantsNothing)
{
    struct RefusalCase {
        const char* name;
        int chapter;
        int level;
        const char* logged;
    };
    // The second row opens restaurant 1 but loads level 2-1, whose scene is registered, so the
    // refusal comes from the mismatch and not from a missing scene.
    const RefusalCase cases[] = {
        // Level 1-10's lesson scene is not registered here: its free pack must not be given either.
        {"a scene that is not registered", 1, 10, "Restaurant1_3"},
        {"a level of another restaurant than the open one", 2, 1, "is not of the open restaurant"},
    };
    // A quantity of 0 gives the ice cream a state with its gift unclaimed, so the free pack would
    // be due on 1-10 if the start went through.
    store->AddItem(102000, 0);
    store->AddItem(100000, 2);
    for (const RefusalCase& row : cases) {
        SCOPED_TRACE(row.name);
        log.Clear();
        LoadMenu();
        LevelSelectorController& tab = OpenLevels(1);
        WaitForScroll();
        catalogue->LoadLevel(row.chapter, row.level);
        catalogue->items = {100000};
        tab.OnClickPlay();
        StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
        EXPECT_TRUE(log.Contains(row.logged));
        EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy);
        EXPECT_EQ(store->GetItemQuantity(100000), 2);
        EXPECT_EQ(store->GetItemQuantity(102000), 0);
        EXPECT_FALSE(store->HasClaimFree(102000));
        // A refusal has to leave the tab unlocked, or Play could not be tried again.
        EXPECT_FALSE(tab.isLockUI);
        EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "MainMenu");
    }
}

TEST_F(LevelSelectTest, ClosingThePanelDuringTheStartAbandonsItAndPlayWorksAgain)
{
    LoadMenu();
    LevelSelectorController& tab = OpenLevels();
    WaitForScroll();
    // The back key comes within kLoadDelay, before anything is paid. The wait then passes the
    // moment at which the start would have taken its unit of energy; full energy and a released
    // lock show that it was dropped.
    tab.OnClickPlay();
    PressBack();
    StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy);
    EXPECT_FALSE(tab.isLockUI);
    OpenLevels();
    WaitForScroll();
    ASSERT_TRUE(Tap("PlayButton"));
    StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
    EXPECT_EQ(store->Energy(), game::StoreEconomy::kMaxEnergy - 1);
}

// --- The detail panel ---
#ifdef GAME_DEVELOPER
TEST_F(LevelSelectTest, TheDeveloperToolsRaiseAStageAndStartAnyLevelAndSaySo)
{
    LoadMenu();
    OpenLevels();
    // Pairs of the stage count before and after the developer key: it adds one and stops at 3, so
    // 3 stays 3.
    const std::pair<int, int> raises[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}};
    for (const auto& [before, after] : raises) {
        SCOPED_TRACE(before);
        store->SetLevelState(kChapter, 1, before);
        catalogue->LoadLevel(kChapter, 1);
        Panel().CheatKey();
        EXPECT_EQ(store->GetLevelState(kChapter, 1), after);
    }
    EXPECT_TRUE(log.Contains("Developer key"));
    // This start works without energy because it lends a unit and spends it: 0 + 1 - 1 = 0. Level
    // 1-3 starts although restaurant 2 is open, and in the plain scene Restaurant1, as the variant
    // table has no row for it.
    store->SetEnergy(0);
    Selector().CheatLevel(1, 3);
    StepSeconds(static_cast<float>(LevelSelectorController::kLoadDelay) + 0.05f);
    EXPECT_TRUE(log.Contains("Developer start of level 1-3"));
    EXPECT_EQ(store->Energy(), 0) << "the lent unit is the one spent";
    StepSeconds(2.0f);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Restaurant1");
}
#endif


TEST_F(LevelSelectTest, ThePanelOpensOnTheAskedTabAndTheBackKeyClosesIt)
{
    struct TabCase {
        int index;
        const char* shown;
    };
    const TabCase cases[] = {{0, "MachineTile_205"}, {1, "LevelButton_2_1"}, {2, "IngredientTile_201"},
                             {3, "MachineTile_205"}};
    LoadMenu();
    store->currentChapter = kChapter;
    for (const TabCase& row : cases) {
        SCOPED_TRACE(row.index);
        Panel().OpenDetailPanel(row.index);
        StepSeconds(0.3f);
        EXPECT_TRUE(Panel().IsShown());
        // The name shown is the text of the localization key res_name_2, not the restaurantName of
        // the configuration, which is Second.
        EXPECT_EQ(engine.FindObject("RestaurantName")->GetComponent<engine::Text>()->text, "Pizza Corner");
        EXPECT_NE(engine.FindObject(row.shown), nullptr);
        EXPECT_EQ(registry->GetCurrentUi(), game::UIType::SelectLevelPanel);
        PressBack();
        StepSeconds(0.3f);
        EXPECT_FALSE(Panel().IsShown());
        EXPECT_EQ(registry->StackLenght(), 0);
        EXPECT_EQ(engine.FindObject(row.shown), nullptr);
    }
    // Opened twice (the start sequence and a tap), one back key still closes it and leaves the stack empty.
    Panel().OpenDetailPanel(DetailPanelController::kLevelsTab);
    StepSeconds(0.3f);
    Panel().OpenDetailPanel(DetailPanelController::kMachineTab);
    StepSeconds(0.3f);
    PressBack();
    StepSeconds(0.3f);
    EXPECT_FALSE(Panel().IsShown());
    EXPECT_EQ(registry->StackLenght(), 0);
}

TEST_F(LevelSelectTest, ATabButtonMakesAFreshTabAndTheTilesShowLevelAndPrice)
{
    // At level 2 the tile shows 300, the entry at zero-based index 2 of upgradePrices.
    store->SetMachineStage(205, 2, 0, false);
    LoadMenu();
    OpenLevels();
    ASSERT_TRUE(Tap("MachineTabButton"));
    StepFrames(1);
    game::MachineUpgradeController* first = Panel().ActiveMachineUpgrade();
    ASSERT_NE(first, nullptr);
    engine::Object* tile = engine.FindObject("MachineTile_205");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->FindDeep("Name")->GetComponent<engine::Text>()->text, "Oven");
    EXPECT_EQ(tile->FindDeep("Price")->GetComponent<engine::Text>()->text, "\U0001FA99 300");
    EXPECT_EQ(engine.FindObject("LevelButton_2_1"), nullptr);
    ASSERT_TRUE(Tap("MachineTabButton"));
    StepFrames(1);
    // A new tab object is made even when the same tab is tapped again. The old pointer may no
    // longer be valid, so it is compared and not followed.
    EXPECT_NE(Panel().ActiveMachineUpgrade(), first);
    ASSERT_TRUE(Tap("IngredientTabButton"));
    StepFrames(1);
    EXPECT_EQ(Panel().ActiveMachineUpgrade(), nullptr);
    EXPECT_NE(engine.FindObject("IngredientTile_201"), nullptr);
}

TEST_F(LevelSelectTest, TheUpgradeDotShowsAnAffordableUpgradeOnceLevelOneThreeIsWon)
{
    struct DotCase {
        const char* name;
        int stagesOf13;
        int gold;
        bool machineDot;
        bool ingredientDot;
    };
    // Prices run from 100 to 300 for the machine and from 50 to 70 for the ingredient. 1000 covers
    // both, 70 reaches the ingredient but not the machine's cheapest step, and 10 reaches neither.
    // The first row has the gold as well, so the missing win of 1-3 alone keeps the dots off.
    const DotCase cases[] = {
        {"before level 1-3 no upgrade is offered", 0, 1000, false, false},
        {"both affordable", 1, 1000, true, true},
        {"only the ingredient affordable", 1, 70, false, true},
        {"nothing affordable", 1, 10, false, false},
    };
    LoadMenu();
    for (const DotCase& row : cases) {
        SCOPED_TRACE(row.name);
        store->SetLevelState(1, 3, row.stagesOf13);
        store->SetGold(row.gold);
        store->currentChapter = kChapter;
        Panel().OpenDetailPanel(DetailPanelController::kLevelsTab);
        StepSeconds(0.3f);
        EXPECT_EQ(Panel().machineNotiIcon->ActiveSelf(), row.machineDot);
        EXPECT_EQ(Panel().ingredientNotiIcon->ActiveSelf(), row.ingredientDot);
        EXPECT_FALSE(Panel().machineClaimNoti->ActiveSelf());
        EXPECT_FALSE(Panel().ingrdedientClaimNoti->ActiveSelf());
    }
}

TEST_F(LevelSelectTest, ClosingOffersFreeCoinsOncePerMenuWhenNothingIsAffordableAndAVideoIsThere)
{
    struct OfferCase {
        const char* name;
        int gold;
        int closeRubyUpgrade;
        bool internet;
        bool offered;
    };
    // The third row has enough gold, yet the setting of 1 makes the offer come all the same. The
    // second and fourth rows show that an affordable upgrade or a missing connection holds it
    // back.
    const OfferCase cases[] = {
        {"nothing affordable, video and internet", 0, 0, true, true},
        {"an affordable upgrade", 1000, 0, true, false},
        {"an affordable upgrade after the ruby cover was dismissed", 1000, 1, true, true},
        {"no internet", 0, 0, false, false},
    };
    for (const OfferCase& row : cases) {
        SCOPED_TRACE(row.name);
        store->SetGold(row.gold);
        Settings().SetInt(DetailPanelController::kCloseRubyUpgradeKey, row.closeRubyUpgrade);
        Device().SetInternetReachable(row.internet);
        // A fresh menu per row lifts the limit of one offer; opening and closing twice within it
        // then shows that the second close adds none.
        LoadMenu();
        std::vector<int> offers;
        // Takes the place of the menu's own handler, so amounts are collected and no popup opens;
        // the next test leaves that handler alone.
        Panel().openFreeCoinPanel = [&offers](int amount) { offers.push_back(amount); };
        for (int opening = 0; opening < 2; ++opening) {
            OpenLevels();
            PressBack();
            StepSeconds(0.3f);
        }
        ASSERT_EQ(offers.size(), row.offered ? 1u : 0u) << "at most one offer per menu";
        if (row.offered) {
            EXPECT_GE(offers[0], 100);
            EXPECT_LT(offers[0], 500);
        }
        EXPECT_EQ(Settings().GetInt(DetailPanelController::kCloseRubyUpgradeKey, 0), 0);
    }
}

TEST_F(LevelSelectTest, TheMenusPanelOpensTheFreeCoinPopupWhenItMakesTheOffer)
{
    store->SetGold(0);
    Device().SetInternetReachable(true);
    LoadMenu();
    OpenLevels();
    PressBack();
    StepSeconds(0.3f);
    const auto* popup = engine.FindObjectOfType<game::FreeCoinPanelController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(registry->GetCurrentUi(), game::UIType::FreeCoinPanel);
}

TEST_F(LevelSelectTest, TheFreeCoinAmountFallsInItsFourBandsWithTheirShares)
{
    // The fixed seed gives the same 20000 draws on each run, so the outcome does not change from
    // one run to the next.
    engine::Random random(7);
    int bands[4] = {};
    constexpr int kDraws = 20000;
    for (int draw = 0; draw < kDraws; ++draw) {
        const int amount = DetailPanelController::DrawFreeCoinAmount(random);
        ASSERT_GE(amount, 100);
        ASSERT_LT(amount, 500);
        // Integer division sorts the amounts: 100 to 199 go to band 0, and 499 / 100 - 1 = 3 is
        // the last. The two ASSERTs before it keep the index inside the array.
        ++bands[amount / 100 - 1];
    }
    const double shares[] = {0.70, 0.20, 0.08, 0.02};
    for (int band = 0; band < 4; ++band) {
        // For the 0.70 band the standard deviation of the share over 20000 draws is about 0.003,
        // so 0.015 leaves ample room. For the last band it accepts shares from 0.005 to 0.035.
        EXPECT_NEAR(static_cast<double>(bands[band]) / kDraws, shares[band], 0.015) << "band " << band;
    }
}

}  // namespace
