/*
 * Drives the event store through start, load, change and quit, and checks what ends up in
 * event_data.dat and in the settings. A test plants stamps and an older file first, then calls
 * StartEventStore, because the weekly reset is judged during that start. The checks decode the
 * file again, so they see what was written and not what the controller still holds in memory.
 * Several tests also assert that data.dat does not appear, which keeps event progress apart from
 * that file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/StoreFixture.h"
#include "game/data/SaveFileStream.h"
#include "platform/engine/Object.h"

namespace {

using game::EventDataController;
using game::GameData;

// Stamps count in seconds, so this factor serves both StampAt and the clock advance.
constexpr double kDay = 86400.0;
// Stamps are kept in single precision: 64 s apart at present-day values.
constexpr double kStampTolerance = 64.0;

// Seeds and reads back one level, 51-1, whose stage shows whether a reset has happened.
class EventDataControllerTest : public tests::StoreFixture {
protected:
    EventDataControllerTest() { AddNeighbours(); }

    // An event file as a previous run left it: stage 2 on level 51-1.
    void WriteOldEventFile()
    {
        // The rest of the record stays empty, so machine states found after a load must come from
        // the configuration.
        GameData old;
        old.levelStates = {game::LevelState(51, 1)};
        old.levelStates[0].level = 2;
        WriteDataFile("event_data.dat", game::SaveFileStream::Encode(old.ToJsonText()));
    }

    std::optional<GameData> SavedEventRecord()
    {
        // The error text is dropped here; a failed decode shows as an empty result, which the
        // tests assert on.
        std::string error;
        const auto text = game::SaveFileStream::Decode(ReadDataFile("event_data.dat"), error);
        if (!text) {
            return std::nullopt;
        }
        return GameData::FromJsonText(*text);
    }

    // Stages run from 0 to 3, so -1 can mean that no record could be decoded. A record without
    // level 51-1 gives 0, because the lookup appends the level to this temporary copy.
    int SavedStage()
    {
        std::optional<GameData> record = SavedEventRecord();
        return record ? record->GetLevelState(51, 1) : -1;
    }

    // The cast gives an expected stamp the same rounding as one stored through SetFloat.
    float StampAt(double daysFromNow) const { return static_cast<float>(TimeBaseNow() + daysFromNow * kDay); }
};

TEST_F(EventDataControllerTest, TheWeeklyResetMovesTheStampByWholeWeeks)
{
    // One start of the store: the stamp before, the stamp after, and whether progress is wiped.
    struct Row {
        const char* name;
        std::optional<double> stampDays;     // first event's stamp, days from now; none: not stored
        std::optional<double> expectedDays;  // where the stamp is afterwards; none: still not stored
        bool resets;
    };
    // A stamp a week old or more moves forward by whole weeks until it is less than a week old:
    // -20 + 14 = -6. A stamp ahead of the clock is set to the present, and that counts as a reset
    // too.
    const Row rows[] = {
        {"no stamp stored", std::nullopt, std::nullopt, false},
        {"three days old", -3.0, -3.0, false},
        {"eight days old", -8.0, -1.0, true},
        {"twenty days old", -20.0, -6.0, true},
        {"three days ahead", 3.0, 0.0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The store of the previous row is still alive here. The step after Destroy lets the
        // engine finish the removal before another store starts.
        if (EventDataController* running = EventDataController::Instance(engine)) {
            running->GetObject().Destroy();
            engine.Step();
        }
        // Without this the stamp of the previous row would survive into a row that expects none.
        Settings().DeleteAll();
        WriteOldEventFile();
        // Progress starts at 0 because a reset leaves -1, so the two outcomes can be told apart.
        Settings().SetInt("event_res_reward_progress_51", 0);
        if (row.stampDays) {
            Settings().SetFloat(EventDataController::EVENT_TIME_STAMP, StampAt(*row.stampDays));
        }

        StartEventStore();

        if (row.expectedDays) {
            ASSERT_TRUE(Settings().HasKey(EventDataController::EVENT_TIME_STAMP));
            EXPECT_NEAR(Settings().GetFloat(EventDataController::EVENT_TIME_STAMP), StampAt(*row.expectedDays),
                        kStampTolerance);
        } else {
            // A start without a stamp must not create one.
            EXPECT_FALSE(Settings().HasKey(EventDataController::EVENT_TIME_STAMP));
        }
        EXPECT_EQ(SavedStage(), row.resets ? 0 : 2);
        // The fallback of 99 would reveal a key that was removed instead of set to -1.
        EXPECT_EQ(Settings().GetInt("event_res_reward_progress_51", 99), row.resets ? -1 : 0);
    }
}

TEST_F(EventDataControllerTest, AStampInTheFutureResetsOnlyOnce)
{
    // Three days ahead of the clock, so the first start resets the stage and pulls the stamp back
    // to the present.
    Settings().SetFloat(EventDataController::EVENT_TIME_STAMP, StampAt(3.0));
    WriteOldEventFile();
    EventDataController& first = StartEventStore();
    EXPECT_EQ(SavedStage(), 0);

    // New progress after the reset; a second reset would turn this 1 back into 0.
    first.gameData.SetLevelState(51, 1, 1);
    first.SaveData();
    first.GetObject().Destroy();
    engine.Step();
    // After one day the corrected stamp is one day old and not due. Had it stayed three days
    // ahead, it would still be two days ahead and would trigger again.
    Clock().Advance(kDay);
    StartEventStore();

    EXPECT_EQ(SavedStage(), 1);
}

TEST_F(EventDataControllerTest, BothDueStampsEndWithOneFreshRecord)
{
    // Both stamps are due, by one week and by two: -8 + 7 and -15 + 14 both land on -1.
    Settings().SetFloat(EventDataController::EVENT_TIME_STAMP, StampAt(-8.0));
    Settings().SetFloat(EventDataController::EVENT_TIME_STAMP_2, StampAt(-15.0));
    WriteOldEventFile();

    StartEventStore();

    EXPECT_NEAR(Settings().GetFloat(EventDataController::EVENT_TIME_STAMP), StampAt(-1.0), kStampTolerance);
    EXPECT_NEAR(Settings().GetFloat(EventDataController::EVENT_TIME_STAMP_2), StampAt(-1.0), kStampTolerance);
    EXPECT_EQ(SavedStage(), 0);
    // Nothing in this test set progress for 52, so -1 shows that the reset writes that key itself.
    EXPECT_EQ(Settings().GetInt("event_res_reward_progress_52", 99), -1);
}

TEST_F(EventDataControllerTest, LoadingReadsTheEventRestaurantsAndTheFile)
{
    // No stamp is stored, so the start leaves stage 2 in place for LoadData to read.
    WriteOldEventFile();
    EventDataController& store = StartEventStore();

    store.LoadData();

    ASSERT_EQ(store.eventRestaurantDatas.size(), 1u);
    EXPECT_EQ(store.eventRestaurantDatas[0].id, 51);
    EXPECT_EQ(store.gameData.GetLevelState(51, 1), 2);
    EXPECT_EQ(store.gameData.GetMachineState(5105), 1);  // merged in from the configuration
    // Unlike machines, items are not merged into the event record.
    EXPECT_TRUE(store.gameData.itemStates.empty());
}

TEST_F(EventDataControllerTest, ADamagedEventFileIsMovedAsideAndReplaced)
{
    WriteDataFile("event_data.dat", "not a stream");
    EventDataController& store = StartEventStore();

    store.LoadData();

    // The unreadable bytes are kept under another name before a new record takes their place.
    EXPECT_EQ(ReadDataFile("event_data.dat.bad"), "not a stream");
    ASSERT_TRUE(SavedEventRecord().has_value());
    // The single machine state shows that the replacement was built from the configuration and is
    // not an empty record.
    EXPECT_EQ(SavedEventRecord()->machineStates.size(), 1u);
}

TEST_F(EventDataControllerTest, WinningAnEventStageWritesOnlyTheEventFile)
{
    EventDataController& store = StartEventStore();
    store.LoadData();
    store.currentChapter = 51;

    // Neither setter is followed by SaveData, so the checks below hold only if the file is written
    // without that call.
    store.SetLevelState(51, 2, 1);
    store.SetMachineLevel(5105, 2, 100, true);

    ASSERT_TRUE(SavedEventRecord().has_value());
    EXPECT_EQ(SavedEventRecord()->GetLevelState(51, 2), 1);
    EXPECT_EQ(SavedEventRecord()->GetMachineState(5105), 2);
    EXPECT_FALSE(DataFileExists("data.dat"));
}

TEST_F(EventDataControllerTest, RewardProgressIsRememberedExactly)
{
    EventDataController& store = StartEventStore();
    store.ResetData();
    EXPECT_FALSE(store.HasRestaurantRewarded(51, 0));
    store.SetRestaurantRewarded(51, 0);
    EXPECT_TRUE(store.HasRestaurantRewarded(51, 0));
    // Marking step 0 must not mark the next one.
    EXPECT_FALSE(store.HasRestaurantRewarded(51, 1));
    EXPECT_FALSE(DataFileExists("data.dat"));
}

TEST_F(EventDataControllerTest, EventQueriesUseTheEventRestaurants)
{
    EventDataController& store = StartEventStore();
    store.LoadData();
    store.currentChapter = 51;

    EXPECT_EQ(store.GetTotalLevelsPerRestaurant(51), 2);
    // An unknown restaurant counts as having no levels.
    EXPECT_EQ(store.GetTotalLevelsPerRestaurant(99), 0);
    EXPECT_FLOAT_EQ(store.GetMachineWorkTime(5105, false), 10.0f);
    EXPECT_EQ(store.GetRestaurantKeyGranted(51), 0);
    store.SetLevelState(51, 1, 1);
    // The key count follows the saved stage: one level at stage 1 gives one key.
    EXPECT_EQ(store.GetRestaurantKeyGranted(51), 1);
}

TEST_F(EventDataControllerTest, QuittingSavesTheEventRecord)
{
    EventDataController& store = StartEventStore();
    store.LoadData();
    // Changed in memory alone, so the value can reach the file only through the quit.
    store.gameData.SetLevelState(51, 2, 3);

    engine.ApplicationQuit();

    ASSERT_TRUE(SavedEventRecord().has_value());
    EXPECT_EQ(SavedEventRecord()->GetLevelState(51, 2), 3);
}

}  // namespace
