/*
 * Checks currencies, energy, timers, items and the change event on a store whose item list and
 * record are assigned by hand instead of loaded. A change can show up in three ways that the tests
 * keep apart: a message on the bus, a raise of onDataChange for screens, and a save to data.dat.
 * Which of them happen, and in what order relative to storing the value, differs by setter, and
 * callers depend on those differences. Time comes from a fake clock, so stamps and remaining
 * durations can be compared with exact numbers.
 */
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/EconomyStoreFixture.h"
#include "game/data/ItemsData.h"
#include "game/retention/AchivementID.h"

namespace {

using game::AchivementID;
using game::DataController;
using game::PanlarkMessageType;

constexpr int kAntiOverCook = 100000;
constexpr int kDoubleCoin = 110000;
// Left out of kItemsText on purpose, so it serves as the id that the store has no configuration
// for.
constexpr int kInstantCook = 120000;

// Anti_OverCook is open from the first level; Double_Coin once level 1-2 has a stage; Anti_OverCook is
// listed twice, as a hand-edited remote list might.
constexpr const char* kItemsText = R"({"items":[
    {"id":100000,"itemName":"Fireproof Pan","unlock":"1_1","cost":10},
    {"id":110000,"itemName":"Double Coins","unlock":"1_3","cost":25},
    {"id":100000,"itemName":"Fireproof Pan","unlock":"1_1","cost":10}]})";

// A screen that refreshes on the store's change event.
class Screen : public engine::Component {};

// Nothing is loaded from disk here, so data.dat does not exist until a setter saves; that is what
// makes an empty SavedRecord proof that no save happened.
class EconomyTest : public EconomyStoreFixture {
protected:
    EconomyTest()
    {
        std::optional<game::ItemsData> items = game::ItemsData::FromJson(kItemsText);
        EXPECT_TRUE(items.has_value());
        Store().itemsData = items.value_or(game::ItemsData{});
        // The item list has to be read before this line, because the new record is built from it.
        Store().gameData = game::GameData(Store().itemsData, {}, {}, kNow, game::AchivementDatas{});
    }

    // Writing through this reference bypasses the setters, so a test can place a starting state
    // without messages, refreshes or saves.
    game::GameData& Record() { return Store().gameData; }

    // Reads the achievement counter that the gold setter moves. Spending 60 gold raises it by 1,
    // not by 60.
    int CoinAchievement()
    {
        return game::AchivementController::Instance(engine)->GetCurrentAchivementValue(AchivementID::Achivement_16);
    }

    // The screen only serves as the owner of a listener. The engine object holds it, so the
    // returned pointer is invalid once that object is destroyed.
    Screen* MakeScreen(const char* name) { return engine.CreateObject(name)->AddComponent<Screen>(); }
};

TEST_F(EconomyTest, GoldSetterAnnouncesTheChangeBeforeStoringItThenCountsItAndRefreshes)
{
    Record().gold = 100;
    MessageRecorder coins;
    // Packs gold and the achievement counter into one number so both are sampled at the same
    // instant: 100000 means 100 gold and nothing counted, 40001 means 40 gold and one counted.
    coins.noteAtDelivery = [&] { return Store().Gold() * 1000 + CoinAchievement(); };
    Listen(PanlarkMessageType::OnCoinChange, coins);
    std::vector<int> refreshes;
    Store().onDataChange().Add(*MakeScreen("Header"), [&] { refreshes.push_back(Store().Gold() * 1000 + CoinAchievement()); });

    Store().SetGold(40);

    ASSERT_EQ(coins.entries.size(), 1u);
    EXPECT_EQ(coins.entries[0].message.GetInt(0), -60);
    EXPECT_EQ(coins.entries[0].noteAtDelivery, 100 * 1000 + 0) << "subscribers see the old amount, not yet counted";
    EXPECT_EQ(refreshes, std::vector<int>{40 * 1000 + 1}) << "the refresh sees the new amount, already counted";
    EXPECT_EQ(Store().Gold(), 40);
    EXPECT_FALSE(SavedRecord().has_value()) << "the gold setter does not save";
}

TEST_F(EconomyTest, GoldChangeMessageCarriesTheDifferenceAndSaturatesAtTheIntLimits)
{
    struct Case {
        const char* name;
        int before;
        int after;
        int change;
    };
    // The message carries after minus before, so 100 to 40 gives -60. From INT_MIN to INT_MAX the
    // difference is 4294967295, which does not fit an int and is clamped to INT_MAX; the stored
    // gold itself is not clamped.
    const Case cases[] = {
        {"spending", 100, 40, -60},
        {"earning", 0, 250, 250},
        {"going negative is allowed", 10, -5, -15},
        {"a jump wider than int", INT_MIN, INT_MAX, INT_MAX},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Record().gold = row.before;
        MessageRecorder coins;
        Listen(PanlarkMessageType::OnCoinChange, coins);
        Store().SetGold(row.after);
        // The recorder dies at the end of this pass, so it must leave the bus before the next row
        // posts a message.
        game::MessageManager::Instance(engine)->RemoveSubcriber(PanlarkMessageType::OnCoinChange, coins);
        ASSERT_EQ(coins.entries.size(), 1u);
        EXPECT_EQ(coins.entries[0].message.GetInt(0), row.change);
        EXPECT_EQ(Store().Gold(), row.after);
    }
}

TEST_F(EconomyTest, SettersRaiseTheChangeEventAndSaveExactlyAsListed)
{
    struct Case {
        const char* name;
        std::function<void(DataController&)> set;
        std::function<int(const game::GameData&)> field;
        int expected;
        bool raisesChange;
        bool saves;
    };
    // Experience is the one setter in this table that both refreshes and saves. Ruby and the key
    // box chapter refresh without saving, and the remaining three do neither, so code that uses
    // them has to save and refresh by itself.
    const Case cases[] = {
        {"Ruby", [](DataController& s) { s.SetRuby(12); }, [](const game::GameData& r) { return r.ruby; }, 12, true,
         false},
        {"Experience", [](DataController& s) { s.SetExperience(400); }, [](const game::GameData& r) { return r.xp; },
         400, true, true},
        {"KeyBoxChapter", [](DataController& s) { s.SetKeyBoxChapter(3); },
         [](const game::GameData& r) { return r.keyBoxChapter; }, 3, true, false},
        {"RemoveAds", [](DataController& s) { s.SetRemoveAds(1); }, [](const game::GameData& r) { return r.RemoveAds; },
         1, false, false},
        {"Subcribed", [](DataController& s) { s.SetSubcribed(1); }, [](const game::GameData& r) { return r.subscribed; },
         1, false, false},
        {"IceCreamTimeLevel", [](DataController& s) { s.SetIceCreamTimeLevel(2); },
         [](const game::GameData& r) { return r.IceCreamLevel; }, 2, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Removes what an earlier row saved; otherwise the file from the Experience row would make
        // the later rows look as if they saved.
        std::filesystem::remove(m_dir / "data" / "data.dat");
        int refreshes = 0;
        Screen* screen = MakeScreen(row.name);
        Store().onDataChange().Add(*screen, [&] { ++refreshes; });
        MessageRecorder coins;
        Listen(PanlarkMessageType::OnCoinChange, coins);

        row.set(Store());

        EXPECT_EQ(row.field(Record()), row.expected);
        EXPECT_EQ(refreshes, row.raisesChange ? 1 : 0);
        const std::optional<game::GameData> saved = SavedRecord();
        EXPECT_EQ(saved.has_value(), row.saves);
        if (saved) {
            EXPECT_EQ(row.field(*saved), row.expected);
        }
        EXPECT_TRUE(coins.entries.empty()) << "only gold announces itself on the bus";
        // The screen lives on in the engine while its listener refers to this pass's counter, so
        // the listener has to be removed by hand.
        Store().onDataChange().Remove(*screen);
        game::MessageManager::Instance(engine)->RemoveSubcriber(PanlarkMessageType::OnCoinChange, coins);
    }
}

TEST_F(EconomyTest, ExperienceReadsThroughTheLevelCurve)
{
    // Only the total is set; the rest is derived from it. 720 - 710 leaves 10, so
    // GetRemainExperience is what has been earned within the level, not the 360 still needed.
    Store().SetExperience(720);  // level 3 starts at 710 and its step costs 370
    EXPECT_EQ(Store().Level(), 3);
    EXPECT_EQ(Store().GetRemainExperience(), 10);
    EXPECT_EQ(Store().GetLevelUpExperience(), 370);
}

TEST_F(EconomyTest, EnergySetterMovesTheStampOnlyWhenEnergyRisesOrLeavesAFullStore)
{
    constexpr double kOldStamp = kNow - 500.0;
    struct Case {
        const char* name;
        int before;
        int value;
        int stored;
        bool stamps;
    };
    // The stored value is kept between 0 and 5, but the rise is judged on the requested one: 7 on
    // a full store is stored as 5 and still moves the stamp. Going from 4 to 3 keeps the stamp, so
    // spending does not restart a wait already under way.
    const Case cases[] = {
        {"first unit spent from a full store", 5, 4, 4, true},
        {"spending from four", 4, 3, 3, false},
        {"a regenerated unit", 2, 3, 3, true},
        {"a refill above the cap", 5, 7, 5, true},
        {"spending below zero", 1, -2, 0, false},
        {"setting the same amount", 3, 3, 3, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Record().energy = row.before;
        Record().energyTimeStamp = kOldStamp;

        Store().SetEnergy(row.value);

        EXPECT_EQ(Store().Energy(), row.stored);
        EXPECT_DOUBLE_EQ(Store().EnergyTimeStamp(), row.stamps ? kNow : kOldStamp);
        const std::optional<game::GameData> saved = SavedRecord();
        ASSERT_TRUE(saved.has_value()) << "the energy setter saves";
        EXPECT_EQ(saved->energy, row.stored);
    }
}

TEST_F(EconomyTest, IncreaseOneEnergyStopsAtFiveKeepsTheStampAndDoesNotSave)
{
    struct Case {
        int before;
        int after;
    };
    // Going from 2 to 3 through SetEnergy would move the stamp to now and save; this method does
    // neither, and at 5 it changes nothing.
    const Case cases[] = {{5, 5}, {2, 3}, {0, 1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.before);
        Record().energy = row.before;
        Record().energyTimeStamp = 123.0;
        Store().IncreaseOneEnergy();
        EXPECT_EQ(Store().Energy(), row.after);
        EXPECT_DOUBLE_EQ(Store().EnergyTimeStamp(), 123.0);
    }
    EXPECT_FALSE(SavedRecord().has_value());
}

TEST_F(EconomyTest, UnlimitedEnergyCountsTheOldGrantDownBeforeAddingMinutes)
{
    // 30 minutes granted at kNow, 30 more `later` seconds after (a negative `later`: the clock was set back).
    struct Case {
        const char* name;
        double later;
        int duration;
    };
    // The second grant first takes off the time already used, never going below zero. After 600 s,
    // 1800 - 600 + 1800 gives 3000. After 2400 s nothing is left, so only the new 1800 counts.
    // With the clock set back no time counts as used, which gives 3600.
    const Case cases[] = {
        {"while the first runs", 600.0, 3000},
        {"after the first ran out", 2400.0, 1800},
        {"clock set back", -600.0, 3600},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Clears the grant left by the previous row, which would otherwise be added to this one.
        Record().unlimitedEnergyTime = 0;
        Clock().Set(kUtcNow);
        Store().AddUnlimitedEnergy(30);
        EXPECT_DOUBLE_EQ(Store().UnlimitedEnergyTimeStamp(), kNow);
        EXPECT_EQ(Store().UnlimitedEnergyDuration(), 1800);

        Clock().Advance(row.later);
        Store().AddUnlimitedEnergy(30);

        // The stamp moves to the second grant because the elapsed time is already taken off the
        // duration; keeping the old stamp would subtract it twice.
        EXPECT_DOUBLE_EQ(Store().UnlimitedEnergyTimeStamp(), kNow + row.later);
        EXPECT_EQ(Store().UnlimitedEnergyDuration(), row.duration);
        EXPECT_TRUE(Store().IsUnlimitedEnergy());
    }
    EXPECT_FALSE(SavedRecord().has_value());
}

TEST_F(EconomyTest, UnlimitedEnergyRefusesNegativeMinutes)
{
    Store().AddUnlimitedEnergy(10);
    Store().AddUnlimitedEnergy(-30);
    // Ten minutes are 600 seconds, and the refused call neither shortens the grant nor goes
    // unlogged.
    EXPECT_EQ(Store().UnlimitedEnergyDuration(), 600);
    EXPECT_TRUE(log.Contains("Refusing to add -30 minutes"));
}

TEST_F(EconomyTest, UnlimitedEnergyRunsWhileWholeElapsedSecondsAreBelowTheDuration)
{
    struct Case {
        const char* name;
        int duration;
        double startedAgo;
        bool running;
    };
    // Elapsed time is cut to whole seconds and must be less than the duration: 59.9 becomes 59,
    // which is below 60, while 60 is not. A zero duration never runs, because 0 is not below 0.
    const Case cases[] = {
        {"59.9 s of 60", 60, 59.9, true},
        {"60 s of 60", 60, 60.0, false},
        {"nothing bought", 0, 0.0, false},
        {"a start in the future counts as just started", 60, -3600.0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Store().SetUnlimitedEnergyDuration(row.duration);
        Store().SetUnlimitedEnergyTimeStamp(kNow - row.startedAgo);
        EXPECT_EQ(Store().IsUnlimitedEnergy(), row.running);
    }
}

TEST_F(EconomyTest, DurationsNeverStoreANegativeValue)
{
    Store().SetUnlimitedEnergyDuration(-5);
    Store().SetVideoRewardDuration(-1);
    // The stamp has to be set first: reading the duration of a timer that was never stamped starts
    // a production of 1800 seconds, which would hide the clamped value.
    Store().SetIceCreamTimeStamp(kNow);
    Store().SetIceCreamDuration(-3);
    EXPECT_EQ(Store().UnlimitedEnergyDuration(), 0);
    EXPECT_EQ(Store().VideoRewardDuration(), 0);
    EXPECT_EQ(Store().IceCreamDuration(), 0);
}

TEST_F(EconomyTest, IceCreamTimerNeverStampedStartsAHalfHourProductionOnFirstRead)
{
    Record().IceCreamTimeStamp = 0.0;
    Record().IceCreamTimeDuration = 1;

    // This read writes to the record. A stamp of 0 means never started, so the getter stamps the
    // current time and replaces the stored duration of 1 with 1800.
    EXPECT_EQ(Store().IceCreamDuration(), 1800);
    EXPECT_DOUBLE_EQ(Record().IceCreamTimeStamp, kNow);

    Clock().Advance(100.0);
    EXPECT_DOUBLE_EQ(Store().IceCreamTimeStamp(), kNow) << "a stamped timer reads unchanged";
}

TEST_F(EconomyTest, UseItemAnnouncesTheUseEvenWhenNoneIsOwned)
{
    MessageRecorder uses;
    Listen(PanlarkMessageType::OnUseItem, uses);

    Store().UseItem(kDoubleCoin, 1);

    EXPECT_EQ(Store().GetItemQuantity(kDoubleCoin), 0);
    ASSERT_EQ(uses.entries.size(), 1u);
    // The message holds the item id alone; subscribers do not learn the amount, nor that none was
    // owned.
    EXPECT_EQ(uses.entries[0].message.Count(), 1u);
    EXPECT_EQ(uses.entries[0].message.GetInt(0), kDoubleCoin);
    EXPECT_FALSE(SavedRecord().has_value());
}

TEST_F(EconomyTest, ItemQuantitiesGrowWithoutLimitAndNeverDropBelowZero)
{
    Store().AddItem(kAntiOverCook, 2);
    Store().AddItem(kInstantCook, 3);  // not configured: a state is appended
    // Using more than is owned is accepted and stops at zero, so 2 - 5 leaves 0.
    Store().UseItem(kAntiOverCook, 5);
    EXPECT_EQ(Store().GetItemQuantity(kAntiOverCook), 0);
    EXPECT_EQ(Store().GetItemQuantity(kInstantCook), 3);
}

TEST_F(EconomyTest, NegativeItemAmountsAreRefusedAndAnnounceNothing)
{
    Store().AddItem(kAntiOverCook, 2);
    MessageRecorder uses;
    Listen(PanlarkMessageType::OnUseItem, uses);

    Store().AddItem(kAntiOverCook, -1);
    // The refusal comes before the bus message, so subscribers never see a use that did not take
    // place.
    Store().UseItem(kAntiOverCook, -4);

    EXPECT_EQ(Store().GetItemQuantity(kAntiOverCook), 2);
    EXPECT_TRUE(uses.entries.empty());
    EXPECT_TRUE(log.Contains("Refusing to use -4 of item 100000"));
}

TEST_F(EconomyTest, FreeClaimsAreKeptPerItem)
{
    EXPECT_FALSE(Store().HasClaimFree(kAntiOverCook));
    Store().ClaimFree(kAntiOverCook);
    EXPECT_TRUE(Store().HasClaimFree(kAntiOverCook));
    EXPECT_FALSE(Store().HasClaimFree(kDoubleCoin));
    // Counting an unknown item as claimed keeps a free claim from being offered for something the
    // record cannot track.
    EXPECT_TRUE(Store().HasClaimFree(kInstantCook)) << "an item without a state counts as claimed";
}

TEST_F(EconomyTest, AllItemIdsListEachIdOnceInListOrder)
{
    // The repeated entry in kItemsText is dropped and its first position decides the order.
    EXPECT_EQ(Store().GetAllItemIds(), (std::vector<int>{kAntiOverCook, kDoubleCoin}));
}

TEST_F(EconomyTest, ItemLookupsAnswerNeutralValuesForUnknownIds)
{
    EXPECT_EQ(Store().GetItemCost(kDoubleCoin), 25);
    EXPECT_EQ(Store().GetItemName(kDoubleCoin), "Double Coins");
    ASSERT_NE(Store().GetItemDataById(kDoubleCoin), nullptr);

    // An unknown id gives -1 as cost, so callers can tell it from an item that costs 0, and a null
    // pointer from GetItemDataById that they must check.
    EXPECT_EQ(Store().GetItemCost(kInstantCook), -1);
    EXPECT_EQ(Store().GetItemName(kInstantCook), "");
    EXPECT_EQ(Store().GetItemDataById(kInstantCook), nullptr);
    EXPECT_EQ(Store().GetItemQuantity(kInstantCook), 0);
    EXPECT_FALSE(Store().IsItemUnlocked(kInstantCook));
}

TEST_F(EconomyTest, ItemsUnlockOnceTheLevelBeforeTheirsHasAStage)
{
    EXPECT_TRUE(Store().IsItemUnlocked(kAntiOverCook));
    EXPECT_FALSE(Store().IsItemUnlocked(kDoubleCoin));
    // The pick is random, so one draw could hit the open item by luck; twenty make it unlikely
    // that a locked item in the pool goes unnoticed.
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_EQ(Store().GetRandomItemId(), kAntiOverCook);
    }

    // Double Coins names level 1_3, so a stage on level 1-2 is what opens it; Fireproof Pan names
    // the first level and has none before it to wait for.
    Record().SetLevelState(1, 2, 1);
    EXPECT_TRUE(Store().IsItemUnlocked(kDoubleCoin));
}

TEST_F(EconomyTest, ChangeEventSkipsListenersWhoseOwnerIsGone)
{
    int kept = 0;
    int gone = 0;
    Screen* stays = MakeScreen("Stays");
    Screen* leaves = MakeScreen("Leaves");
    Store().onDataChange().Add(*stays, [&] { ++kept; });
    Store().onDataChange().Add(*leaves, [&] { ++gone; });

    leaves->GetObject().Destroy();
    // The step lets the destruction take effect before the event is raised.
    engine.Step();
    Store().SetRuby(5);

    EXPECT_EQ(kept, 1);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(Store().onDataChange().ListenerCount(), 1u);
}

TEST_F(EconomyTest, ChangeEventToleratesListenersThatUnsubscribeOrFailDuringTheRaise)
{
    Screen* first = MakeScreen("First");
    Screen* second = MakeScreen("Second");
    Screen* third = MakeScreen("Third");
    std::vector<std::string> calls;
    Store().onDataChange().Add(*first, [&] {
        calls.push_back("first");
        // Runs while the event is going through its listeners, so the second one must be skipped
        // in this very raise. The next raise removes it again, which has to be harmless.
        Store().onDataChange().Remove(*second);  // a panel closing another one
    });
    Store().onDataChange().Add(*second, [&] { calls.push_back("second"); });
    Store().onDataChange().Add(*third, [&] {
        calls.push_back("third");
        throw std::runtime_error("broken counter");
    });

    Store().SetRuby(1);
    Store().SetRuby(2);

    // The exception from the third listener is logged and does not leave the setter, and that
    // listener is kept and called again on the second raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "first", "third"}));
    EXPECT_EQ(Store().Ruby(), 2);
    EXPECT_TRUE(log.Contains("broken counter"));
}

}  // namespace
