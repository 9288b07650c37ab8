/*
 * Drives the main menu scene through taps, swipes and the back key, and checks which zone,
 * restaurant, popup or island comes of it. The MapTest constructor writes the restaurant and level
 * resources, loads the store from them and registers the scenes. A test then sets its progress
 * with helpers such as SetKeys and SetZone, calls LoadMenu, and steps the engine between inputs so
 * that panels and scene changes can finish. Progress goes in before LoadMenu, because the checks
 * look at what the menu made of it while starting. Rows of a table share one store, so a row sets
 * again what the previous one changed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RestaurantMap.h"
#include "game/menu/RestaurantUnlockPanel.h"
#include "game/menu/ZoneChooser.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RestaurantMapTemplates.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "menu/MenuFixture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Carousel.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

// The restaurant map of the menu over twelve restaurants: the fixture's restaurant 1 (three levels)
// and restaurants 2 to 12 of 30 levels each, one key a level, so key totals up to 333 can be set.
namespace {

using game::MainMenuController;
using game::RestaurantMapTemplates;

constexpr int kLevelsPerRestaurant = 30;
// Keys restaurants 2 to 12 need.
constexpr int kKeysRequired[] = {3, 20, 40, 60, 80, 100, 130, 160, 190, 220, 250};

using tests::LevelText;

// The name "Place <id>" is what a title falls back to when the localization has no res_name_<id>,
// and the tests compare against it. The last levelProgressLock entry, 30, equals
// kLevelsPerRestaurant; keep the two in step, since the key box test wins exactly that many levels
// to fill the last box.
std::string RestaurantText(int id, int keys)
{
    std::ostringstream text;
    text << R"({"id":)" << id << R"(,"restaurantName":"Place )" << id << R"(","sceneName":"Restaurant)" << id
         << R"(","keyRequired":)" << keys << R"(,"shopUpgradeProgress":"","levelProgressLock":[10,20,30],)"
         << R"("ingredientDeliveredTime":[60,60,60],"machineDeliveredTime":[60,60,60],"machines":[],"ingredients":[]})";
    return text.str();
}

// GoogleTest builds a new fixture for each TEST_F, so nothing carries over between tests. Inside a
// table-driven test the store, the settings and the resources do carry over from row to row.
class MapTest : public tests::MenuFixture {
protected:
    MapTest()
    {
        // Only restaurant 3 gets a localized name, so a test can tell "Third Place" from the
        // configured "Place 3". The two numbers filled into res_unlock_message are the keys held
        // and the keys needed, as in "You have 19/20 keys."
        WriteResource("localization/en", R"({"res_unlock_message":"You have {0}/{1} keys.",
"res_comming_soon":"Coming soon","map_keys_required":"{0}/{1}","res_name_3":"Third Place"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        for (int id = 2; id <= 12; ++id) {
            // The table starts at restaurant 2, hence the shift by two: id 2 reads entry 0 (3
            // keys) and id 12 reads entry 10 (250 keys).
            WriteResource("RestaurantsData/res_config_" + std::to_string(id), RestaurantText(id, kKeysRequired[id - 2]));
            for (int level = 1; level <= kLevelsPerRestaurant; ++level) {
                WriteResource("LevelsData/level_" + std::to_string(id) + "_" + std::to_string(level),
                              LevelText(id, level));
            }
        }
        AddNeighbours();
        store = &StartStore();
        // Has to follow the resource loop above, or the store would load without restaurants 2 to
        // 12.
        store->LoadLocalData();
        SeeBoosterPointers(*store);
        catalogue = game::LevelDataController::Instance(engine);
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        engine.Step();
        // An empty builder is enough, since no test looks for anything inside this scene.
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        // Past the first lessons, so taps are not held back.
        store->SetLevelState(MainMenuController::kNewPlayerChapter, MainMenuController::kNewPlayerLevel, 1);
    }

    // Wins levels restaurant by restaurant, from restaurant 2 on, until the total is `keys` (restaurant 1's
    // three levels count first).
    void SetKeys(int keys)
    {
        // Counts down past zero on purpose: once the keys are used up, the remaining levels are
        // written back to 0, so a row with fewer keys than the one before it still gets its exact
        // total. With 25 keys, restaurant 1 takes 3 and levels 1 to 22 of restaurant 2 take the
        // rest.
        int left = keys;
        for (int level = 1; level <= 3; ++level) {
            store->SetLevelState(1, level, left-- > 0 ? 1 : 0);
        }
        for (int id = 2; id <= 12; ++id) {
            for (int level = 1; level <= kLevelsPerRestaurant; ++level) {
                store->SetLevelState(id, level, left-- > 0 ? 1 : 0);
            }
        }
        // Catches a total above 333, which the levels cannot supply. A failing ASSERT leaves only
        // this helper; the calling test runs on with the wrong total.
        ASSERT_EQ(store->GetTotalKeyGranted(), keys);
    }

    void SetZone(int zone) { Settings().SetInt(MainMenuController::ZONE_INDEX, zone); }
    // The default of -1 keeps "no zone saved" apart from zone 0.
    int Zone() { return Settings().GetInt(MainMenuController::ZONE_INDEX, -1); }

    // Loads the menu scene afresh, so it can be called once per table row. The reference belongs
    // to the scene just loaded and must not be used after another load.
    MainMenuController& LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // The start sequence holds restaurant taps for a moment.
        StepSeconds(static_cast<float>(MainMenuController::kCreditPayDelay) + 0.1f);
        auto* menu = engine.FindObjectOfType<MainMenuController>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }

    // Until the running scene change has ended.
    void WaitForLoad()
    {
        const game::SceneController* loader = game::SceneController::Instance(engine);
        // The cap of 600 frames turns a load that never ends into a failed expectation in the
        // caller instead of a hanging test. The loader is fetched once and read throughout, which
        // relies on it outliving the scene being replaced.
        for (int frame = 0; frame < 600 && loader->IsLoading(); ++frame) {
            StepFrames(1);
        }
    }

    // Null stands for "no popup open", and tests check for it after closing the popup.
    game::RestaurantUnlockPanel* UnlockPopup() { return engine.FindObjectOfType<game::RestaurantUnlockPanel>(); }
    std::string TextOf(const char* name)
    {
        engine::Object* object = engine.FindObject(name);
        // A missing object gives "(none)", so a comparison fails with readable text instead of a
        // crash. An object that exists must carry a Text, because the component is used unchecked.
        return object ? object->GetComponent<engine::Text>()->text : std::string("(none)");
    }
    bool Shown(const std::string& name) { return engine.FindObject(name) != nullptr; }
    // The lookup has to find the panel while it is hidden too, because tests call IsShown() on the
    // result and expect false.
    game::DetailPanelController* Panel() { return engine.FindObjectOfType<game::DetailPanelController>(true); }

    // Both pointers are borrowed and set in the constructor once the store has loaded; the
    // fixture's tests use them without a null check.
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
};

TEST_F(MapTest, TheFirstMenuShowsTheZoneOfTheFirstRestaurantLockedByKeys)
{
    struct ZoneCase {
        const char* name;
        int keys;
        int zone;
        int maxUnlockedResInZone;
    };
    // Worked from kKeysRequired: 60 keys meet restaurant 5's 60 but not restaurant 6's 80, so the
    // first locked one lies in zone 0. With 80 keys restaurant 6 opens and restaurant 7 (100) is
    // the first locked, in zone 1. With 190, restaurant 11 (220) is the first locked, in zone 2.
    // At 250 nothing is locked and the last zone is shown.
    const ZoneCase cases[] = {
        {"restaurant 2 locked", 0, 0, 1},
        {"restaurant 6 the first locked", 60, 0, 6},
        {"restaurants 1 to 6 open, 7 locked", 80, 1, 6},
        {"restaurant 11 the first locked", 190, 2, 10},
        {"none locked", 250, 2, 11},
    };
    for (const ZoneCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Without a saved zone the menu has to choose one. The previous row's menu has saved its
        // own choice, which would otherwise decide this row.
        Settings().DeleteKey(MainMenuController::ZONE_INDEX);
        SetKeys(row.keys);
        MainMenuController& menu = LoadMenu();
        EXPECT_EQ(Zone(), row.zone);
        EXPECT_EQ(menu.maxUnlockedResInZone, row.maxUnlockedResInZone);
        // The zones begin at restaurants 1, 7 and 11. The menu should hold the first button of its
        // own zone and none from a different one, so restaurant 7 is looked for in zone 0 and
        // restaurant 1 in the others.
        const int first = row.zone == 0 ? 1 : row.zone == 1 ? 7 : 11;
        EXPECT_TRUE(Shown("RestaurantButton_" + std::to_string(first)));
        EXPECT_FALSE(Shown("RestaurantButton_" + std::to_string(row.zone == 0 ? 7 : 1)));
    }
}

TEST_F(MapTest, ARestaurantOpensWithItsKeysOnceThePreviousRestaurantsLastBoxIsOpen)
{
    struct OpenCase {
        const char* name;
        int keys;
        int keyBoxChapter;
        bool opens;
        const char* condition;
    };
    // Restaurant 3 needs 20 keys and a key box chapter of 3, and each failing row breaks just one
    // of the two. With 25 keys and chapter 2 the popup still reports 25/20, so a count above the
    // requirement does not mean the restaurant is open.
    const OpenCase cases[] = {
        {"keys and box", 25, 3, true, ""},
        {"keys in, last box of restaurant 2 still shut", 25, 2, false, "You have 25/20 keys."},
        {"box open, keys short", 19, 3, false, "You have 19/20 keys."},
    };
    for (const OpenCase& row : cases) {
        SCOPED_TRACE(row.name);
        SetKeys(row.keys);
        store->SetKeyBoxChapter(row.keyBoxChapter);
        // Cleared so that the 3 expected after a successful tap cannot be left over from an
        // earlier row.
        store->currentChapter = 0;
        LoadMenu();
        engine::Object* button = engine.FindObject("RestaurantButton_3");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->FindDeep("Keys")->ActiveSelf(), !row.opens);
        // An open restaurant's picture is drawn in plain white; a different tint marks a locked
        // one. The key count shows the opposite way, only while the restaurant is locked.
        const engine::Color look = button->FindDeep("Picture")->GetComponent<engine::Image>()->color;
        EXPECT_EQ(look == engine::Color::White(), row.opens);
        ASSERT_TRUE(Tap("RestaurantButton_3"));
        StepSeconds(0.3f);
        EXPECT_EQ(Panel()->IsShown(), row.opens);
        game::RestaurantUnlockPanel* popup = UnlockPopup();
        ASSERT_EQ(popup != nullptr, !row.opens);
        if (popup) {
            EXPECT_EQ(TextOf("RestaurantName"), "Third Place");
            EXPECT_EQ(TextOf("UnlockCondition"), row.condition);
            EXPECT_EQ(game::UIController::Instance(engine)->GetCurrentUi(), game::UIType::RestaurantUnlockPanel);
            // The back key has to remove both the popup and its entry on the panel stack; an entry
            // left behind would receive the next back press.
            PressBack();
            StepSeconds(0.3f);
            EXPECT_EQ(UnlockPopup(), nullptr);
            EXPECT_EQ(game::UIController::Instance(engine)->StackLenght(), 0);
        } else {
            EXPECT_EQ(store->currentChapter, 3);
        }
    }
}

TEST_F(MapTest, ASecondRestaurantTapWithinHalfASecondIsIgnored)
{
    // 25 keys and box chapter 3 open both restaurants, so a lock cannot be the reason the second
    // tap fails. Tap itself still succeeds, as the button is there; the unchanged chapter shows
    // that the menu dropped the tap 0.3 s after the first.
    SetKeys(25);
    store->SetKeyBoxChapter(3);
    LoadMenu();
    ASSERT_TRUE(Tap("RestaurantButton_2"));
    StepSeconds(0.3f);
    ASSERT_TRUE(Tap("RestaurantButton_3"));
    StepSeconds(0.3f);
    EXPECT_EQ(store->currentChapter, 2);
}

TEST_F(MapTest, FindOnTheUnlockPopupLeavesTheStackAndOpensTheNewestOpenRestaurant)
{
    struct FindCase {
        const char* name;
        int keys;
        int keyBoxChapter;
        int opened;
    };
    // Restaurant 4 needs 40 keys and is locked in each row, which brings up the popup. Find then
    // needs both conditions met: 45 keys cover restaurant 4, but box chapter 2 stops at restaurant
    // 2, while box chapter 5 with 25 keys stops at restaurant 3, which needs 20.
    const FindCase cases[] = {
        {"keys in for restaurant 3, its way shut by restaurant 2's box", 25, 2, 2},
        {"keys in for restaurant 4 too: still restaurant 2, the one open", 45, 2, 2},
        {"keys short for restaurant 4, boxes open further", 25, 5, 3},
    };
    for (const FindCase& row : cases) {
        SCOPED_TRACE(row.name);
        SetKeys(row.keys);
        store->SetKeyBoxChapter(row.keyBoxChapter);
        store->currentChapter = 0;
        LoadMenu();
        ASSERT_TRUE(Tap("RestaurantButton_4"));
        StepSeconds(0.6f);
        ASSERT_TRUE(Tap(RestaurantMapTemplates::kUnlockFindButton));
        StepSeconds(0.6f);
        EXPECT_EQ(UnlockPopup(), nullptr);
        EXPECT_EQ(store->currentChapter, row.opened);
        EXPECT_TRUE(Panel()->IsShown());
        // Only the detail panel is on the stack: the popup's entry went with it.
        EXPECT_EQ(game::UIController::Instance(engine)->Stack(),
                  std::vector<game::UIType>{game::UIType::SelectLevelPanel});
    }
}

TEST_F(MapTest, ARestaurantPastThePictureTableShowsNoPictureAndAnUnconfiguredOneIsComingSoon)
{
    struct LateCase {
        const char* name;
        bool configured;
        const char* title;
    };
    // Row order matters: the first row writes the configuration of restaurant 13 and the second
    // removes it again. Its 900 keys are out of reach, so the tap brings up the unlock popup
    // instead of opening the restaurant.
    const LateCase cases[] = {
        {"added by remote configuration", true, "Place 13"},
        {"not configured", false, "Coming soon"},
    };
    for (const LateCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.configured) {
            WriteResource("RestaurantsData/res_config_13", RestaurantText(13, 900));
            for (int level = 1; level <= kLevelsPerRestaurant; ++level) {
                WriteResource("LevelsData/level_13_" + std::to_string(level), LevelText(13, level));
            }
        } else {
            RemoveResource("RestaurantsData/res_config_13");
        }
        // Loaded a second time because the constructor's load ran before restaurant 13 was written
        // or removed. The first-lessons level is set again afterwards, so that taps work whatever
        // the reload does to level states.
        store->LoadLocalData();
        store->SetLevelState(MainMenuController::kNewPlayerChapter, MainMenuController::kNewPlayerLevel, 1);
        // The zone is saved by hand because, with hardly any keys won, the menu would choose an
        // earlier zone that has no button for restaurant 13.
        SetZone(2);
        LoadMenu();
        ASSERT_TRUE(Tap("RestaurantButton_13"));
        StepSeconds(0.3f);
        ASSERT_NE(UnlockPopup(), nullptr);
        // An unconfigured restaurant is passed to the popup as chapter -1, not as its button
        // number.
        EXPECT_EQ(UnlockPopup()->chapter, row.configured ? 13 : -1);
        EXPECT_EQ(TextOf("RestaurantName"), row.title);
        EXPECT_EQ(Shown("RestaurantPicture"), !row.configured) << "the coming-soon sign stays, no restaurant's picture";
        ASSERT_TRUE(Tap(RestaurantMapTemplates::kUnlockCloseButton));
        StepSeconds(0.3f);
    }
}

TEST_F(MapTest, TheSwitchZoneButtonOffersTheZoneTheKeysOpenOrTheChooser)
{
    struct SwitchCase {
        const char* name;
        int keys;
        int zone;
        int offered;  // -1: the chooser
    };
    const SwitchCase cases[] = {
        {"few keys", 100, 0, -1},
        {"150 keys in zone 0", 150, 0, 1},
        {"150 keys in zone 1", 150, 1, -1},
        {"250 keys in zone 0", 250, 0, -1},
        {"250 keys in zone 1", 250, 1, -1},
        {"330 keys in zone 1", 330, 1, 2},
        {"330 keys in zone 2", 330, 2, -1},
    };
    for (const SwitchCase& row : cases) {
        SCOPED_TRACE(row.name);
        SetKeys(row.keys);
        SetZone(row.zone);
        // Removed so that an offer made in an earlier row cannot influence this one.
        Settings().DeleteKey(game::ZoneUnlockPanelController::SWITCH_ZONE_INDEX);
        LoadMenu();
        ASSERT_TRUE(Tap(RestaurantMapTemplates::kSwitchZoneButton));
        StepSeconds(0.5f);
        // Exactly one of the two panels may appear: the island chooser, or the offer with its go
        // button. Both count as ZoneUnlockPanel on the stack, so the UI type alone cannot tell
        // them apart.
        EXPECT_EQ(engine.FindObjectOfType<game::IslandPanelController>() != nullptr, row.offered < 0);
        EXPECT_EQ(Shown(std::string(RestaurantMapTemplates::kZoneGoButton)), row.offered >= 0);
        EXPECT_EQ(game::UIController::Instance(engine)->GetCurrentUi(), game::UIType::ZoneUnlockPanel);
        if (row.offered >= 0) {
            ASSERT_TRUE(Tap(RestaurantMapTemplates::kZoneGoButton));
            WaitForLoad();
            EXPECT_EQ(Zone(), row.offered);
        }
    }
}

TEST_F(MapTest, AnIslandOpensAtItsKeysAndATapOnItInTheMiddleEntersItsZone)
{
    // A last passed level is planted so that the test can see it being cleared when the island is
    // entered.
    catalogue->lastestPassedLevel = game::LevelData{};
    catalogue->lastestPassedCredited = true;
    SetKeys(RestaurantMapTemplates::kIslandKeys[1]);
    SetZone(0);
    LoadMenu();
    ASSERT_TRUE(Tap(RestaurantMapTemplates::kSwitchZoneButton));
    StepSeconds(0.5f);
    engine::Object* open = engine.FindObject("Island_1");
    engine::Object* locked = engine.FindObject("Island_2");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(open->FindDeep("IslandKeys")->GetComponent<engine::Text>()->text, "105/105");
    EXPECT_TRUE(open->FindDeep("IslandKeys")->ActiveSelf()) << "at the threshold the count still shows";
    EXPECT_EQ(open->FindDeep("IslandPicture")->GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_NE(locked->FindDeep("IslandPicture")->GetComponent<engine::Image>()->color, engine::Color::White());

    // A tap on an island away from the middle only scrolls it there; entering takes a second tap.
    // Island 1 is selected first, then island 2, where the second tap must do nothing because 105
    // keys do not open it.
    ASSERT_TRUE(Tap("Island_1"));
    StepSeconds(0.5f);
    auto* chooser = engine.FindObjectOfType<game::IslandPanelController>();
    EXPECT_EQ(chooser->context->SelectedIndex, 1);
    ASSERT_TRUE(Tap("Island_2"));
    StepSeconds(0.5f);
    EXPECT_EQ(chooser->context->SelectedIndex, 2);
    ASSERT_TRUE(Tap("Island_2"));
    StepSeconds(0.5f);
    EXPECT_EQ(Zone(), 0) << "a locked island is not entered";
    EXPECT_FALSE(game::SceneController::Instance(engine)->IsLoading());

    ASSERT_TRUE(Tap("Island_1"));
    StepSeconds(0.5f);
    ASSERT_TRUE(Tap("Island_1"));
    // The zone is saved and the chapter reset at the tap itself, before the scene change ends, so
    // the menu that loads next already finds them.
    EXPECT_EQ(Zone(), 1);
    EXPECT_EQ(store->currentChapter, 0);
    EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
    WaitForLoad();
    EXPECT_TRUE(Shown("RestaurantButton_7"));
}

TEST_F(MapTest, TheChooserSnapsToTheNearestIslandAndItsBackKeyReloadsTheMenuWithoutTheLastLevel)
{
    SetKeys(100);
    SetZone(0);
    LoadMenu();
    ASSERT_TRUE(Tap(RestaurantMapTemplates::kSwitchZoneButton));
    StepSeconds(0.5f);
    auto* chooser = engine.FindObjectOfType<game::IslandPanelController>();
    ASSERT_NE(chooser, nullptr);
    engine::Carousel* carousel = chooser->scroller.Get();
    engine::Vec2 middle;
    // Gives the drag a starting point on the carousel in the same screen coordinates as the
    // pointer events.
    ASSERT_TRUE(engine.GetInput().ScreenPointOf(carousel->GetObject(), middle));
    // A swipe to the left, short of a whole island but past the turning distance.
    engine.GetInput().QueuePointerDown(middle);
    StepFrames(1);
    for (int step = 1; step <= 10; ++step) {
        // One move of 20 per frame makes this a drag the carousel can follow rather than a single
        // jump. Ten steps end at 200 left of the start, and the release comes at that same point.
        engine.GetInput().QueuePointerMove({middle.x - 20.0f * static_cast<float>(step), middle.y});
        StepFrames(1);
    }
    engine.GetInput().QueuePointerUp({middle.x - 200.0f, middle.y});
    StepSeconds(0.6f);
    EXPECT_EQ(carousel->CurrentPage(), 1);
    EXPECT_FALSE(carousel->IsSnapping());
    EXPECT_EQ(chooser->context->SelectedIndex, 1);

    // Chapter and last level are filled in just before the press, so the following checks prove
    // that the back key itself clears them and starts the load.
    store->currentChapter = 4;
    catalogue->lastestPassedLevel = game::LevelData{};
    PressBack();
    EXPECT_EQ(store->currentChapter, 0);
    EXPECT_FALSE(catalogue->lastestPassedLevel.has_value());
    EXPECT_TRUE(game::SceneController::Instance(engine)->IsLoading());
    WaitForLoad();
    // Leaving by the back key keeps the saved zone, although island 1 was the one selected in the
    // chooser.
    EXPECT_EQ(Zone(), 0);
    EXPECT_EQ(engine.FindObjectOfType<game::IslandPanelController>(), nullptr);
}

TEST_F(MapTest, TheLastKeyBoxPaysTheNewRestaurantWithItsMarkAndRevealsTheNext)
{
    // Every level of restaurant 2 won: its last box is full, and the keys are in for restaurant 3.
    SetKeys(3 + kLevelsPerRestaurant);
    store->SetKeyBoxChapter(2);
    LoadMenu();
    const int rubies = store->Ruby();
    ASSERT_TRUE(Tap("RestaurantButton_2"));
    StepSeconds(0.5f);
    auto* levels = engine.FindObjectOfType<game::LevelSelectorController>();
    ASSERT_NE(levels, nullptr);
    levels->FocusBoxKey();
    // The key box can be tapped only where the scrolling list has come to rest. The frame cap
    // keeps a list that never settles from hanging the test.
    for (int frame = 0; frame < 600 && levels->isScrollDirty; ++frame) {
        StepFrames(1);
    }
    ASSERT_TRUE(Tap(game::DetailPanelTemplates::kKeyBox));
    StepSeconds(1.0f);
    // Opening the last box moves the key box chapter on from 2 to 3, which is the condition
    // restaurant 3 was still missing.
    EXPECT_EQ(store->KeyBoxChapter(), 3);
    EXPECT_FALSE(Panel()->IsShown());
    // Reported under the restaurant's name made fit for an analytics parameter.
    const std::vector<services::AnalyticsRecord> unlocks =
        BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "unlock_restaurant");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].parameters,
              (std::vector<services::AnalyticsParameter>{{"Place_2", std::int64_t{2}}}));
    // The box shows after 1.2 s; taps reach it once the unlock's input block has gone.
    StepSeconds(static_cast<float>(MainMenuController::kUnlockBlockSeconds) + 0.1f);
    auto* box = engine.FindObjectOfType<game::ChallengeBoxPanelController>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isUnlockResReward);
    EXPECT_FALSE(store->HasRestaurantRewarded(2)) << "not before its reward is claimed";
    ASSERT_TRUE(Tap(game::RewardPopupTemplates::kChallengeBoxButton));
    StepSeconds(2.5f);
    // Claim without the video: the one button when no video is offered, else the one beside it.
    const bool single = engine.FindObject(game::RewardPopupTemplates::kClaimButton) != nullptr;
    ASSERT_TRUE(Tap(single ? game::RewardPopupTemplates::kClaimButton : game::RewardPopupTemplates::kClaim1Button));
    StepFrames(2);
    EXPECT_TRUE(store->HasRestaurantRewarded(2));
    EXPECT_GT(store->Ruby(), rubies);
    engine::Object* next = engine.FindObject("RestaurantButton_3");
    // Before the claim, restaurant 3 had its keys but a shut box in front of it, the state that is
    // tinted as locked in the opening test. White and the unlock effect show that the running menu
    // was updated without a reload.
    EXPECT_EQ(next->FindDeep("Picture")->GetComponent<engine::Image>()->color, engine::Color::White());
    EXPECT_NE(next->FindDeep(RestaurantMapTemplates::kUnlockEffect), nullptr);
}

}  // namespace
