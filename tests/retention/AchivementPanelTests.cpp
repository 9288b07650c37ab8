/*
 * Runs the achievement list in a loaded menu, from the button that opens it to the rubies a claim
 * pays out. The fixture writes a generated table and some level progress before the menu loads.
 * Tests then raise achievements through the controller, open the panel by tapping, press claim
 * buttons, and compare the rows, the store and the saved file. Progress lives in the store while a
 * row shows it, so both sides are checked after a claim.
 */
#include "game/retention/AchivementPanel.h"

#include <functional>
#include <sstream>
#include <string>

#include "game/retention/AchivementController.h"
#include "game/retention/ItemAchivement.h"
#include "game/retention/RetentionMenuButtons.h"
#include "game/scenes/RetentionTemplates.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "retention/RetentionMenuFixture.h"

namespace game {
namespace {

using ID = AchivementID;

// These three must match the rewards written by Table().
constexpr int kFirstReward = 10;
constexpr int kSecondReward = 20;
constexpr int kThirdReward = 30;

// Every achievement with tiers 1/2/3 paying 10/20/30 rubies, except Achivement_5, which has no tiers, and
// Achivement_6, whose targets are all 0.
std::string Table()
{
    std::ostringstream text;
    text << R"({"Achivement":[)";
    for (int value = 0; value < kAchivementIDCount; ++value) {
        const ID id = *AchivementIDFromValue(value);
        text << (value ? "," : "") << R"({"id":")" << AchivementIDName(id) << R"(","AchivementName":"n")";
        // Achivement_5 matches neither branch and so gets an entry with an id and a name but no
        // tiers.
        if (id == ID::Achivement_6) {
            text << R"(,"Target":[0,0,0],"Reward":[1,1,1])";
        } else if (id != ID::Achivement_5) {
            text << R"(,"Target":[1,2,3],"Reward":[10,20,30])";
        }
        text << "}";
    }
    text << "]}";
    return text.str();
}

class AchivementPanelTest : public tests::RetentionMenuFixture {
protected:
    AchivementPanelTest()
    {
        // The table and the level stages have to be in place before LoadMenu. The three levels at
        // stage 1 give restaurant 1 a finished round, which the trigger for Achivement_23 relies
        // on.
        WriteResource("achivement", Table());
        store->LoadLocalData();
        for (int level = 1; level <= 3; ++level) {
            store->SetLevelState(1, level, 1);
        }
        achievements = AchivementController::Instance(engine);
        LoadMenu();
    }

    // Opens the list the way a player does. The result is null if no panel turned up, so callers
    // check it before use.
    AchivementPanel* Open()
    {
        EXPECT_TRUE(Tap(RetentionTemplates::kAchivementButton));
        return engine.FindObjectOfType<AchivementPanel>();
    }

    ItemAchivement* Row(ID id) const
    {
        // Rows are named after the id's numeric value, not its name: Achivement_0 is found as
        // "26". Inactive objects are searched too, and an id without a row gives null.
        engine::Object* object = engine.FindObjectIncludingInactive(std::to_string(static_cast<int>(id)));
        return object ? object->GetComponent<ItemAchivement>() : nullptr;
    }

    // Returns false when there is no row or its claim button isn't visible, which lets tests use
    // it to show that nothing can be claimed. Otherwise it taps the button by its path, so the
    // press goes through the UI and not straight to the handler.
    bool PressClaim(ID id)
    {
        ItemAchivement* row = Row(id);
        engine::Object* claim = row ? row->BtnClaim.Get() : nullptr;
        if (!claim || !claim->ActiveInHierarchy()) {
            return false;
        }
        return Tap(claim->Path());
    }

    // Needs the menu to be loaded, since the lookup of the buttons isn't checked for null.
    bool Dot() { return RetentionMenuButtons::Find(engine)->achivementDot.Get()->ActiveSelf(); }

    AchivementController* achievements = nullptr;
};

TEST_F(AchivementPanelTest, EachTriggerReachesTheFirstTierWhichOneClaimPaysAndSaves)
{
    struct Case {
        ID id;
        std::function<void(AchivementController&)> trigger;
    };
    // Each trigger brings its achievement to 1, the target of the first tier and still below the
    // second.
    const Case cases[] = {
        {ID::Achivement_1, [](auto& c) { c.OnServeFood(1100); }},
        {ID::Achivement_2, [](auto& c) { c.AddAchivementProgress(ID::Achivement_2, 1); }},
        {ID::Achivement_3, [](auto& c) { c.OnServeFood(1000); }},
        {ID::Achivement_4, [](auto& c) { c.OnServeFood(2106); }},
        {ID::Achivement_7, [](auto& c) { c.OnServeFood(2300); }},
        {ID::Achivement_8, [](auto& c) { c.OnServeFood(3100); }},
        {ID::Achivement_9, [](auto& c) { c.OnServeFood(3216); }},
        {ID::Achivement_10, [](auto& c) { c.OnServeFood(3300); }},
        {ID::Achivement_12, [](auto& c) { c.OnWinUseItems({100000}); }},
        {ID::Achivement_13, [](auto& c) { c.OnWinUseItems({110000}); }},
        {ID::Achivement_14, [](auto& c) { c.OnWinUseItems({120000}); }},
        {ID::Achivement_15, [](auto& c) { c.OnCustomerServed(); }},
        {ID::Achivement_16, [](auto& c) { c.OnEarnCoin(-5); }},
        {ID::Achivement_17, [](auto& c) { c.OnDoCombo(3); }},
        {ID::Achivement_18, [](auto& c) { c.OnDoCombo(4); }},
        {ID::Achivement_19, [](auto& c) { c.OnDoCombo(5); }},
        {ID::Achivement_20, [](auto& c) { c.OnWinUseItems({100100}); }},
        {ID::Achivement_21, [](auto& c) { c.OnWinUseItems({100200}); }},
        {ID::Achivement_22, [](auto& c) { c.OnCollectLike(); }},
        {ID::Achivement_23, [](auto& c) { c.CheckAchivementWinAllChapter(1); }},
        {ID::Achivement_0, [](auto& c) { c.OnServeFood(1165); }},
    };
    for (const Case& c : cases) {
        const std::string name = AchivementIDName(c.id);
        SCOPED_TRACE(name);
        // Drops the progress and claimed tiers of the previous case. The rubies are not reset,
        // which is why each case compares with the amount it started with.
        store->gameData.achivementDatas = achievements->GetDefaultAchievement();
        c.trigger(*achievements);
        AchivementPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        // Opening the panel turns the dot off even though a reward is still waiting, as the claim
        // below shows.
        EXPECT_FALSE(Dot());
        const int rubies = store->Ruby();
        ASSERT_TRUE(PressClaim(c.id));
        EXPECT_EQ(store->Ruby(), rubies + kFirstReward);
        EXPECT_EQ(achievements->GetAchivementData(c.id)->idDone, 1);
        // The tier and the rubies reached the file together.
        const std::string saved = ReadDataFile("data.dat");
        EXPECT_NE(saved.find(R"({"id":")" + name + R"(","CurrentValue":1,"idDone":1})"), std::string::npos);
        // The comma ends the number, so an expected 10 can't be found inside 100.
        EXPECT_NE(saved.find(R"("ruby":)" + std::to_string(rubies + kFirstReward) + ","), std::string::npos);
        // The value is 1 and the second tier needs 2, so the button must be gone after one claim.
        EXPECT_FALSE(PressClaim(c.id));
        panel->OnHide();
        // Gives the panel time to close before the next case opens it again.
        StepSeconds(0.5f);
    }
}

TEST_F(AchivementPanelTest, TiersReachedTogetherAreClaimedOnePressAtATimeUntilTheRowIsFinished)
{
    // A value of 5 passes all three targets at once, yet each press may pay only one tier.
    achievements->AddAchivementProgress(ID::Achivement_15, 5);
    EXPECT_TRUE(Dot());
    AchivementPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    ItemAchivement* row = Row(ID::Achivement_15);
    ASSERT_NE(row, nullptr);
    // Claimable rows come first.
    EXPECT_EQ(row->GetObject().SiblingIndex(), 0);
    const int rubies = store->Ruby();
    // The row is looked up once and has to refresh itself: before each press it must already show
    // the reward of the next tier, 10, then 20, then 30.
    for (const int reward : {kFirstReward, kSecondReward, kThirdReward}) {
        SCOPED_TRACE(reward);
        EXPECT_EQ(row->txtRuby.Get()->text, std::to_string(reward));
        ASSERT_TRUE(PressClaim(ID::Achivement_15));
    }
    EXPECT_EQ(store->Ruby(), rubies + kFirstReward + kSecondReward + kThirdReward);
    EXPECT_EQ(achievements->GetAchivementData(ID::Achivement_15)->idDone, 3);
    // Finished: the last medal, three lit stars, complete with a full bar, nothing to claim, at the bottom.
    EXPECT_EQ(row->imgMedal.Get()->sprite, row->sprMedals[3]);
    for (const auto& star : row->imgStars) {
        EXPECT_EQ(star.Get()->sprite, row->sprStarEnable);
    }
    EXPECT_EQ(row->txtComplete.Get()->text, "achi_complete");
    EXPECT_FLOAT_EQ(row->progressBar.Get()->fillAmount, 1.0f);
    EXPECT_FALSE(row->Reward.Get()->ActiveSelf());
    EXPECT_FALSE(row->BtnClaim.Get()->ActiveSelf());
    EXPECT_FALSE(row->BtnClaimDisable.Get()->ActiveSelf());
    // The finished row has moved from the first place to the last child of the list.
    EXPECT_EQ(row->GetObject().SiblingIndex(), static_cast<int>(panel->Conten.Get()->GetObject().ChildCount()) - 1);
    // Calls the handler directly because the button is hidden by now. The handler itself must
    // refuse, and the total stays 60 above the start.
    row->OnBtnClaimClick();
    EXPECT_EQ(store->Ruby(), rubies + kFirstReward + kSecondReward + kThirdReward);
}

TEST_F(AchivementPanelTest, RowsFollowTheConfigurationAndATargetOfZeroIsComplete)
{
    AchivementPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Row(ID::Achivement_5), nullptr);
    // One row for each id except Achivement_5, which has no tiers to show.
    EXPECT_EQ(panel->itemAchivements.size(), static_cast<std::size_t>(kAchivementIDCount - 1));
    ItemAchivement* zero = Row(ID::Achivement_6);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->txtComplete.Get()->text, "achi_complete");
    // With a target of 0, no progress at all is enough to claim the tier.
    EXPECT_TRUE(zero->BtnClaim.Get()->ActiveSelf());
    ItemAchivement* open = Row(ID::Achivement_3);
    // An unreached tier shows progress over target and the disabled claim button.
    EXPECT_EQ(open->txtComplete.Get()->text, "0/1");
    EXPECT_TRUE(open->BtnClaimDisable.Get()->ActiveSelf());
    // The back key closes the list.
    EXPECT_EQ(Registry().GetCurrentUi(), UIType::AchivementPanel);
    PressBack();
    // The panel is still closing right after the key press; only after this time is it hidden and
    // off the stack.
    StepSeconds(0.5f);
    EXPECT_FALSE(panel->panel.Get()->ActiveSelf());
    EXPECT_TRUE(Registry().Stack().empty());
}

}  // namespace
}  // namespace game
