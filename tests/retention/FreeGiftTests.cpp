/*
 * Plays the free gift panel from the menu: a row counts watched videos, swaps its watch button for
 * a claim button once enough are seen, and pays through the reward popup until the day's quota is
 * used. The user type is written straight into the settings, so a test picks the list it wants to
 * see. A video counts when EarnLast is called after the tap, which lets a test put other events
 * between the two. Helpers look the panel up again on each call, since it may have been closed and
 * reopened.
 */
#include "game/retention/FreeGiftPanelController.h"

#include <string>
#include <vector>

#include "game/retention/FreeGiftController.h"
#include "game/retention/FreeGiftElementController.h"
#include "game/scenes/RetentionTemplates.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AnalyticsRecorder.h"
#include "retention/RetentionMenuFixture.h"

namespace game {
namespace {

// Rows told apart by their reward; the first type's gold row is the worked example: two videos a claim, two
// claims a day. Type 4's row asks for no video at all.
constexpr std::string_view kGifts = R"({
 "UserType_1":[{"itemID":100400,"description":"g","tmpProgress":0,"progress":2,"tmpQuota":0,"quota":2,"quantity":100},
               {"itemID":100700,"description":"r","tmpProgress":0,"progress":1,"tmpQuota":0,"quota":1,"quantity":1}],
 "UserType_2":[{"itemID":100500,"description":"r","tmpProgress":0,"progress":1,"tmpQuota":0,"quota":1,"quantity":5}],
 "UserType_3":[{"itemID":110000,"description":"b","tmpProgress":0,"progress":1,"tmpQuota":0,"quota":1,"quantity":1},
               {"itemID":100400,"description":"g","tmpProgress":0,"progress":3,"tmpQuota":0,"quota":1,"quantity":50}],
 "UserType_4":[{"itemID":100500,"description":"r","tmpProgress":0,"progress":0,"tmpQuota":0,"quota":1,"quantity":2}],
 "UserType_5":[{"itemID":120000,"description":"b","tmpProgress":0,"progress":1,"tmpQuota":0,"quota":1,"quantity":1}]})";

class FreeGiftTest : public tests::RetentionMenuFixture {
protected:
    FreeGiftTest()
    {
        WriteResource("free_gift_data", kGifts);
        store->LoadLocalData();
        LoadMenu();
    }

    // Fixes today's user type as a first opening of the day would have.
    void StartDayAs(int userType)
    {
        // Built only to read the settings keys, which are members of the panel; the test then
        // writes under the same keys the panel uses.
        const FreeGiftPanelController defaults;
        Settings().SetString(defaults.dateGift, services::WallClock::Format(Clock().Today(), "yyyy/MM/dd") +
                                                    std::string(FreeGiftPanelController::kMidnight));
        Settings().SetInt(defaults.userTypeToday, userType);
        Settings().SetInt(defaults.strCheckGift, 0);
    }

    FreeGiftPanelController* Open()
    {
        EXPECT_TRUE(Tap(RetentionTemplates::kFreeGiftButton));
        StepFrames(1);
        return engine.FindObjectOfType<FreeGiftPanelController>();
    }

    void Close()
    {
        Tap(RetentionTemplates::kFreeGiftClose);
        StepSeconds(0.5f);
    }

    FreeGiftElementController* Row(int index)
    {
        FreeGiftPanelController* panel = engine.FindObjectOfType<FreeGiftPanelController>();
        // Null when no panel is open, but an index past the last row makes at() throw.
        return panel ? panel->Rows().at(static_cast<std::size_t>(index)).Get() : nullptr;
    }

    std::vector<int> RowItems()
    {
        std::vector<int> items;
        // A missing panel also gives an empty list, so a test that expects no rows must first
        // assert that the panel opened.
        if (FreeGiftPanelController* panel = engine.FindObjectOfType<FreeGiftPanelController>()) {
            for (const auto& row : panel->Rows()) {
                items.push_back(row.Get()->itemID);
            }
        }
        return items;
    }

    void Watch(int index)
    {
        Clock().Advance(5.0);  // past the placement's cooldown
        // A failed ASSERT leaves only this helper; the calling test runs on, and its later checks
        // fail too.
        ASSERT_TRUE(Tap(Row(index)->watchAdsBtn.Get()->Path()));
        ads->EarnLast();
        StepSeconds(0.2f);
    }

    void Claim(int index)
    {
        ASSERT_TRUE(Tap(Row(index)->claimBtn.Get()->Path()));
        RewardPopup()->OnClickClaim();
        // Gives the popup time to finish before the row is used again or the gold is read.
        StepSeconds(1.0f);
    }
};

TEST_F(FreeGiftTest, RowsFollowTheDaysUserTypeAndKeepTheirProgressThroughTheDay)
{
    struct Case {
        const char* name;
        int userType;
        std::vector<int> items;
    };
    const Case cases[] = {
        {"the first class", 1, {100400, 100700}},
        {"a middle class", 3, {110000, 100400}},
        {"the top class reads the first list", 6, {100400, 100700}},
    };
    // The cases share one fixture and one day. The third shows the same items as the first and
    // still expects 1 after one video, so progress from an earlier case must not carry over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartDayAs(c.userType);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(RowItems(), c.items);
        Watch(1);
        EXPECT_EQ(Row(1)->tmpProgress, 1);
        Close();
        // Opened again the same day: the gift file gives the rows back as they were left.
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(RowItems(), c.items);
        EXPECT_EQ(Row(1)->tmpProgress, 1);
        Close();
    }
}

TEST_F(FreeGiftTest, TwoVideosEarnAClaimUntilTheDaysQuotaIsUsedAndTheNextDayStartsAfresh)
{
    StartDayAs(1);
    ASSERT_NE(Open(), nullptr);
    FreeGiftElementController* gold = Row(0);
    // The two texts count in opposite directions: progress shows videos watched out of those
    // needed, quota shows claims left out of the day's total.
    EXPECT_EQ(gold->txtProgress.Get()->text, "0/2");
    EXPECT_EQ(gold->txtQuota.Get()->text, "2/2");
    const int goldBefore = store->Gold();
    // Two rounds of two videos use up the quota of 2 and pay 2 * 100 = 200 gold. After the first
    // video of a round the watch button must still be there; the second one replaces it with the
    // claim button.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Watch(0);
        EXPECT_TRUE(Row(0)->watchAdsBtn.Get()->ActiveSelf());
        Watch(0);
        EXPECT_FALSE(Row(0)->watchAdsBtn.Get()->ActiveSelf());
        EXPECT_TRUE(Row(0)->claimBtn.Get()->ActiveSelf());
        Claim(0);
    }
    EXPECT_EQ(store->Gold(), goldBefore + 200);
    EXPECT_EQ(gold->txtProgress.Get()->text, "2/2");
    EXPECT_EQ(gold->txtQuota.Get()->text, "0/2");
    EXPECT_FALSE(gold->watchAdsBtn.Get()->ActiveSelf());
    EXPECT_FALSE(gold->claimBtn.Get()->ActiveSelf());
    // One analytics event for each claim, not one for each video.
    EXPECT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "earn_gold").size(), 2u);
    Close();

    Clock().Advance(86400.0);
    ASSERT_NE(Open(), nullptr);
    // The settings are not written again here, so the new day has to settle on a user type by
    // itself. A quota of 2 in the first row is found only in the first type's list.
    EXPECT_EQ(Row(0)->txtQuota.Get()->text, "2/2");
    EXPECT_EQ(Row(0)->tmpProgress, 0);
}

TEST_F(FreeGiftTest, ARowAskingForNoVideoTakesOne)
{
    StartDayAs(4);
    ASSERT_NE(Open(), nullptr);
    // The list says progress 0, yet the row shows 0/1: the need is raised to one video, and the
    // bar is hidden.
    EXPECT_EQ(Row(0)->txtProgress.Get()->text, "0/1");
    EXPECT_FALSE(Row(0)->progressBar.Get()->ActiveSelf());
    Watch(0);
    EXPECT_TRUE(Row(0)->claimBtn.Get()->ActiveSelf());
}

TEST_F(FreeGiftTest, AnUnreadableGiftFileIsKeptAsideAndTheDayShowsNoRows)
{
    StartDayAs(1);
    ASSERT_NE(Open(), nullptr);
    Watch(0);
    Close();
    const std::string file = FreeGiftPanelController::GiftFileName(RetentionTemplates::kFreeGiftPanel);
    // Cut off in the middle of the array, so it cannot be parsed. The video watched before gives
    // the day some progress that the damaged file no longer holds.
    WriteDataFile(file, "{\"UserType_1\": [");
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(RowItems().empty());
    EXPECT_TRUE(DataFileExists(file + ".bad"));
}

TEST_F(FreeGiftTest, AVideoEndingAfterThePanelClosedReachesNoRow)
{
    StartDayAs(1);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap(Row(0)->watchAdsBtn.Get()->Path()));
    Close();
    // The reward arrives when the row that asked for it is gone. It must neither fail nor show up
    // as progress when the panel is opened again.
    ads->EarnLast();
    StepSeconds(0.2f);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Row(0)->tmpProgress, 0);
}

}  // namespace
}  // namespace game
