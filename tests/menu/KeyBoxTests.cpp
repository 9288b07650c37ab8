/*
 * Drives the key box of the levels tab from outside: keys are granted by writing level states into
 * the store, the menu is loaded, time is stepped, and count text, popups and saved progress are
 * read back. OpenTab hands the catalogue the level just won, which starts the fly-in;
 * FullBoxAfterWinning waits until that is over, and TapBox scrolls to the box and taps it. A box
 * that lacks keys answers with a popup, a full one opens the next segment or restaurant. The waits
 * matter, since a tap during the fly-in is ignored and the reward panel follows later than the new
 * levels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/upgrades/DetailPanelController.h"
#include "menu/MenuFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/OverlayAdProvider.h"

// The key box of the levels tab over a restaurant of 30 levels in the segments 10, 20, 30 (restaurant 2),
// and short restaurants 3 to 11 of two segments for the challenge boxes' amounts.
namespace {

using game::KeyBoxBtnController;
using game::LevelSelectorController;

constexpr int kChapter = 2;
constexpr int kLevels = 30;

using tests::LevelText;

// Builds the JSON of one restaurant without machines or ingredients. The argument locks is pasted
// in as it is, so it must already be a JSON array of segment ends: "[3,6]" gives levels 1 to 3 and
// then 4 to 6. The constructor writes as many level files as the last number says.
std::string RestaurantText(int chapter, const std::string& locks)
{
    return R"({"id":)" + std::to_string(chapter) + R"(,"restaurantName":"R)" + std::to_string(chapter) +
           R"(","sceneName":"Restaurant)" + std::to_string(chapter) + R"(","keyRequired":0,"shopUpgradeProgress":"",)" +
           R"("levelProgressLock":)" + locks + R"(,"ingredientDeliveredTime":[60,120,180],)" +
           R"("machineDeliveredTime":[60,120,180],"machines":[],"ingredients":[]})";
}

class KeyBoxTest : public tests::MenuFixture {
protected:
    KeyBoxTest()
    {
        WriteResource("localization/en", R"({"key_panel_title":"Key box"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        WriteResource("RestaurantsData/res_config_2", RestaurantText(kChapter, "[10,20,30]"));
        for (int id = 1; id <= kLevels; ++id) {
            WriteResource("LevelsData/level_2_" + std::to_string(id), LevelText(kChapter, id));
        }
        // Restaurants are read in an unbroken run from 1.
        for (int chapter = 3; chapter <= 11; ++chapter) {
            WriteResource("RestaurantsData/res_config_" + std::to_string(chapter), RestaurantText(chapter, "[3,6]"));
            for (int id = 1; id <= 6; ++id) {
                WriteResource("LevelsData/level_" + std::to_string(chapter) + "_" + std::to_string(id),
                              LevelText(chapter, id));
            }
        }
        engine.Services().Add<services::AdProvider>(std::make_unique<services::OverlayAdProvider>(engine));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        SeeBoosterPointers(*store);
        catalogue = game::LevelDataController::Instance(engine);
        registry = StartMenuNeighbours(*store).registry;
        // The key-box guide was seen, unless a test says otherwise.
        store->GetTutorialData().push_back(KeyBoxBtnController::kGuideTutorial);
    }

    // Both ends are included, and a range whose end lies below its start changes nothing. A value
    // of 0 takes the levels back to unplayed, which tests with several rows use to start a row
    // afresh.
    void SetStates(int chapter, int from, int to, int stages)
    {
        for (int id = from; id <= to; ++id) {
            store->SetLevelState(chapter, id, stages);
        }
    }

    // The menu loaded, then the levels tab of `chapter` opened with `passed` as the level just won.
    LevelSelectorController& OpenTab(int chapter, int passed = 0)
    {
        // A level left over from an earlier call must be gone before the menu loads, and the new
        // one is handed over once the menu's start has passed; otherwise the start sequence could
        // take it before the tab sees it.
        catalogue->lastestPassedLevel.reset();
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        StepSeconds(static_cast<float>(game::MainMenuController::kCreditPayDelay) + 0.1f);
        if (passed > 0) {
            catalogue->lastestPassedLevel = catalogue->GetLevelData(chapter, passed);
        }
        store->currentChapter = chapter;
        engine.FindObjectOfType<game::DetailPanelController>(true)->OpenDetailPanel(
            game::DetailPanelController::kLevelsTab);
        StepSeconds(0.12f);
        return Selector();
    }

    LevelSelectorController& Selector() { return *engine.FindObjectOfType<LevelSelectorController>(true); }
    KeyBoxBtnController* Box() { return Selector().KeyBox(); }
    game::ChallengeBoxPanelController& Surprise()
    {
        return *engine.FindObjectOfType<game::ChallengeBoxPanelController>(true);
    }
    bool SurpriseShown() { return Surprise().SurpriseBoxPanel->ActiveSelf(); }

    // The box scrolled into sight and tapped.
    void TapBox()
    {
        // The box has to be in view to be tapped, so the list is scrolled there first. The loop
        // gives up after 600 frames, so a scroll that never ends cannot hang the test.
        Selector().FocusBoxKey();
        for (int frame = 0; frame < 600 && Selector().isScrollDirty; ++frame) {
            StepFrames(1);
        }
        EXPECT_TRUE(Tap(game::DetailPanelTemplates::kKeyBox));
    }

    // Every key of levels 1 to `last` won, `last` just now; the fly-in over.
    KeyBoxBtnController* FullBoxAfterWinning(int chapter, int last)
    {
        SetStates(chapter, 1, last, 1);
        OpenTab(chapter, last);
        StepSeconds(3.0f);
        KeyBoxBtnController* box = Box();
        // EXPECT is used because gtest's ASSERT macros need a function returning void. Callers
        // therefore check the returned pointer with ASSERT_NE, and the null test in the next
        // expectation keeps a missing box from being dereferenced.
        EXPECT_NE(box, nullptr);
        EXPECT_FALSE(box && box->isCollectingKey);
        return box;
    }

    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::UIController* registry = nullptr;
};

// --- The fly-in ---

TEST_F(KeyBoxTest, TheKeyJustWonFliesFromItsLevelIntoTheBoxAndTheCountRisesOnArrival)
{
    SetStates(kChapter, 1, 7, 1);
    OpenTab(kChapter, 7);
    KeyBoxBtnController* box = Box();
    ASSERT_NE(box, nullptr);
    // The key on its way is not counted before it lands.
    EXPECT_EQ(box->CountText(), "6/10");
    StepSeconds(0.3f);
    EXPECT_EQ(box->CountText(), "6/10");
    ASSERT_NE(box->GetObject().Parent()->Find(KeyBoxBtnController::kFlyingKeyName), nullptr);
    // A tap during the fly-in neither opens the popup nor the box.
    box->OnClickBox();
    EXPECT_EQ(registry->UIUnlockKey(), nullptr);

    // Shown a second at the level, then across in a quarter of a second.
    StepSeconds(1.0f + 0.3f);
    EXPECT_EQ(box->GetObject().Parent()->Find(KeyBoxBtnController::kFlyingKeyName), nullptr);
    // Roughly 1.7 seconds after opening (0.12 + 0.3 + 1.3) the flying key object is gone while the
    // text still says 6; a second later it says 7. Checking both moments shows that the count
    // rises after the flight and not when it begins.
    EXPECT_EQ(box->CountText(), "6/10");
    StepSeconds(1.0f);
    EXPECT_EQ(box->CountText(), "7/10");
    StepSeconds(0.5f);
    EXPECT_FALSE(box->isCollectingKey);
    EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
    EXPECT_EQ(catalogue->collectedGold, 0);
}

// Runs the same tenth win three times and varies what is remembered of the guide: the tutorial
// mark in the store or the older integer setting. Either one keeps the guide closed, and
// afterwards the mark is present exactly once in each case, with no duplicate where it was there
// already.
TEST_F(KeyBoxTest, TheLastKeyOfASegmentOpensTheKeyBoxGuideOnce)
{
    struct GuideCase {
        const char* name;
        int legacySetting;
        bool seenBefore;
        bool opens;
    };
    const GuideCase cases[] = {
        {"a first full box opens the guide", 0, false, true},
        {"the setting of older installations counts as the guide seen", 1, false, false},
        {"a guide seen before stays closed", 0, true, false},
    };
    for (const GuideCase& row : cases) {
        SCOPED_TRACE(row.name);
        std::vector<int>& tutorials = store->GetTutorialData();
        // The fixture's constructor or the row before has left a mark, and std::erase removes
        // every copy; without this the first row would find the guide already seen.
        std::erase(tutorials, KeyBoxBtnController::kGuideTutorial);
        if (row.seenBefore) {
            tutorials.push_back(KeyBoxBtnController::kGuideTutorial);
        }
        Settings().SetInt(KeyBoxBtnController::kLegacyGuideKey, row.legacySetting);
        SetStates(kChapter, 1, 10, 0);
        SetStates(kChapter, 1, 10, 1);
        OpenTab(kChapter, 10);
        int opened = 0;
        Selector().openKeyBoxGuide = [&opened](engine::Vec3) { ++opened; };
        StepSeconds(3.0f);
        EXPECT_EQ(opened, row.opens ? 1 : 0);
        EXPECT_EQ(std::count(tutorials.begin(), tutorials.end(), KeyBoxBtnController::kGuideTutorial), 1);
        ASSERT_NE(Box(), nullptr);
        EXPECT_EQ(Box()->CountText(), "10/10");
    }
}

// --- The key popup ---

TEST_F(KeyBoxTest, ABoxMissingKeysShowsItsCountAndContinueLeadsToTheFirstLevelWithoutItsKey)
{
    struct CloseCase {
        const char* name;
        bool continueTapped;
        int selectedAfter;
    };
    const CloseCase cases[] = {
        {"Continue selects the first level without its key", true, 7},
        {"the back key closes without selecting", false, 1},
    };
    for (const CloseCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Levels 1 to 6 and 8 give seven of ten keys and leave a gap at 7. Continue has to land on
        // 7; counting on from the highest level won would give 9, so the gap tells the two apart.
        SetStates(kChapter, 1, 6, 1);
        store->SetLevelState(kChapter, 8, 1);
        LevelSelectorController& tab = OpenTab(kChapter);
        StepSeconds(0.5f);
        tab.GetLevelBtn(kChapter, 1)->OnSelectLevel();
        TapBox();
        auto* popup = dynamic_cast<game::KeyPanelController*>(registry->UIUnlockKey());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(registry->GetCurrentUi(), game::UIType::KeyUnlockPanel);
        EXPECT_EQ(popup->keyCount->text, "7/10");
        StepSeconds(0.3f);
        if (row.continueTapped) {
            EXPECT_TRUE(Tap(game::DetailPanelTemplates::kKeyPanelContinue));
        } else {
            PressBack();
        }
        StepSeconds(0.3f);
        EXPECT_EQ(registry->UIUnlockKey(), nullptr);
        EXPECT_NE(registry->GetCurrentUi(), game::UIType::KeyUnlockPanel);
        ASSERT_NE(tab.currentLevelBtn.Get(), nullptr);
        EXPECT_EQ(tab.currentLevelBtn->index, row.selectedAfter);
    }
}

// --- Opening ---

TEST_F(KeyBoxTest, AFullBoxRevealsTheNextSegmentOnceAndAReplayedLevelPaysNoSecondBox)
{
    KeyBoxBtnController* box = FullBoxAfterWinning(kChapter, 10);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->CountText(), "10/10");
    TapBox();
    // A second tap while it opens does nothing more.
    box->OnClickBox();
    // Opening runs in two steps. After kOpenDelay the rows reach level 20 and stop before 21, with
    // the reward panel still hidden; after a further kChallengeBoxDelay the panel shows. A single
    // long wait would not prove this order.
    StepSeconds(static_cast<float>(KeyBoxBtnController::kOpenDelay) + 0.1f);
    LevelSelectorController& tab = Selector();
    EXPECT_NE(tab.GetLevelBtn(kChapter, 20), nullptr);
    EXPECT_EQ(tab.GetLevelBtn(kChapter, 21), nullptr);
    EXPECT_FALSE(SurpriseShown());
    StepSeconds(static_cast<float>(LevelSelectorController::kChallengeBoxDelay));
    ASSERT_TRUE(SurpriseShown());
    EXPECT_FALSE(Surprise().isUnlockResReward);
    EXPECT_EQ(Surprise().rubyAmount, 10);
    EXPECT_EQ(Surprise().unlimitedEnergyTime, 15);
    Surprise().SurpriseBoxPanel->SetActive(false);
    ASSERT_NE(tab.KeyBox(), nullptr);
    StepFrames(2);
    // The count runs over the whole restaurant, not over one segment: the ten keys already won
    // stay in it and the goal moves from 10 to 20.
    EXPECT_EQ(tab.KeyBox()->CountText(), "10/20");

    // Level 5 won again: its key was won before, so the full segment's box stays opened.
    store->SetLevelState(kChapter, 5, 2);
    OpenTab(kChapter, 5);
    StepSeconds(1.0f);
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Selector().GetLevelBtn(kChapter, 20), nullptr);
    EXPECT_EQ(Box()->CountText(), "10/20");
    TapBox();
    StepSeconds(1.5f);
    EXPECT_FALSE(SurpriseShown());
    EXPECT_NE(registry->UIUnlockKey(), nullptr);
}

TEST_F(KeyBoxTest, TheLastBoxOpensTheNextRestaurantOnceAndOpenedAgainSkipsNone)
{
    struct LastCase {
        const char* name;
        bool map;
    };
    // The row without a map has to come last. It leaves restaurant 2 marked as rewarded, a mark
    // that nothing in this test takes back, and a rewarded restaurant has no key box to tap.
    const LastCase cases[] = {
        {"the map's unlock sequence takes over", true},
        {"without a map the new restaurant's box opens with the reward mark", false},
    };
    for (const LastCase& row : cases) {
        SCOPED_TRACE(row.name);
        store->SetKeyBoxChapter(kChapter);
        SetStates(kChapter, 1, kLevels, 0);
        KeyBoxBtnController* box = FullBoxAfterWinning(kChapter, kLevels);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->CountText(), "30/30");
        int unlocks = 0;
        // An empty std::function stands for a menu without a map. The selector then shows the
        // reward panel itself and the reward mark is saved; with the counting stub, which saves
        // nothing, the mark stays unset.
        Selector().unlockRestaurant = row.map ? std::function<void()>([&unlocks] { ++unlocks; }) : nullptr;
        TapBox();
        StepSeconds(static_cast<float>(KeyBoxBtnController::kOpenDelay + LevelSelectorController::kChallengeBoxDelay) +
                    0.2f);
        EXPECT_EQ(store->KeyBoxChapter(), kChapter + 1);
        EXPECT_EQ(unlocks, row.map ? 1 : 0);
        EXPECT_EQ(SurpriseShown(), !row.map);
        EXPECT_EQ(Surprise().isUnlockResReward, !row.map);
        EXPECT_EQ(store->HasRestaurantRewarded(kChapter), !row.map);
        Surprise().SurpriseBoxPanel->SetActive(false);
        if (!row.map) {
            continue;
        }
        // Left before the map saved the reward mark: the box is there again, and opening it raises nothing more.
        OpenTab(kChapter);
        StepSeconds(1.0f);
        ASSERT_NE(Box(), nullptr);
        Selector().unlockRestaurant = [&unlocks] { ++unlocks; };
        TapBox();
        StepSeconds(1.5f);
        // The chapter stays at 3 rather than going on to 4, although the hook has now run twice:
        // the unlock sequence can be repeated, the progress cannot.
        EXPECT_EQ(store->KeyBoxChapter(), kChapter + 1);
        EXPECT_EQ(unlocks, 2);
        EXPECT_FALSE(SurpriseShown());
    }
}

TEST_F(KeyBoxTest, AChallengeBoxPaysByTheRestaurantsPlaceOnTheMap)
{
    struct PayCase {
        int chapter;
        int rubies;
        int minutes;
    };
    // Restaurants 6 and 7 lie on either side of a step in the pay, from 10 rubies and 15 minutes
    // to 15 and 30. Restaurant 11 stands for a later step with 20 and 45.
    const PayCase cases[] = {{6, 10, 15}, {7, 15, 30}, {11, 20, 45}};
    for (const PayCase& row : cases) {
        SCOPED_TRACE("restaurant " + std::to_string(row.chapter));
        ASSERT_NE(FullBoxAfterWinning(row.chapter, 3), nullptr);
        TapBox();
        StepSeconds(static_cast<float>(KeyBoxBtnController::kOpenDelay + LevelSelectorController::kChallengeBoxDelay) +
                    0.2f);
        ASSERT_TRUE(SurpriseShown());
        EXPECT_FALSE(Surprise().isUnlockResReward);
        EXPECT_EQ(Surprise().rubyAmount, row.rubies);
        EXPECT_EQ(Surprise().unlimitedEnergyTime, row.minutes);
        EXPECT_EQ(Surprise().goldAmount, 0);
        EXPECT_TRUE(Surprise().itemIds.empty());
        Surprise().SurpriseBoxPanel->SetActive(false);
    }
}

}  // namespace
