/*
 * Checks when the menu's offers open, what their countdowns show and how they end. The tests write
 * the start stamp, the level states or the player class, move the clock, load the menu and then
 * compare the controllers' answers with the visible buttons and popups. Clock().Advance moves the
 * time the offers are measured by, while StepSeconds only runs frames, so a test that expects a
 * changed label needs both, in that order.
 */
#include <functional>
#include <optional>
#include <string>

#include "game/data/LevelDataController.h"
#include "game/monetisation/ChallengePackController.h"
#include "game/monetisation/StarterPackController.h"
#include "monetisation/OfferFixture.h"

namespace game {
namespace {

class OfferWindowTest : public tests::OfferFixture {};

TEST_F(OfferWindowTest, StarterOfferRunsItsEightyThenNinetyPercentWindow)
{
    struct Case {
        const char* name;
        // With no value the test stores a start of 0, which the controller has to read as an offer
        // that never began.
        std::optional<double> startedAgo;  // none: not started
        double later;                      // seconds the clock moves after the menu is set up
        float spent;
        bool bought;
        bool available;
        bool ninety;
        const char* button;  // the menu button's tag, or null when it is hidden
    };
    // The three expectations do not follow from one another. At exactly 86400 seconds the offer
    // still counts as available, yet its button is already hidden; one second later the 90 %
    // window shows the button again, but only for a player who has spent nothing.
    const Case cases[] = {
        {"not started", std::nullopt, 0.0, 0.0f, false, false, false, nullptr},
        {"just started", 0.0, 0.0, 0.0f, false, true, false, "80%\noff"},
        {"exactly the 80 % lifetime", kDay, 0.0, 0.0f, false, true, false, nullptr},
        {"a second into the 90 % window", kDay, 1.0, 0.0f, false, true, true, "90%\noff"},
        {"a payer after the 80 % window", kDay, 1.0, 0.1f, false, true, false, nullptr},
        // Still the 90 % popup for whoever opens it without asking first.
        {"both windows over", 2.0 * kDay, 0.0, 0.0f, false, false, true, nullptr},
        {"bought", 0.0, 0.0, 0.0f, true, false, false, nullptr},
    };
    // State 2 of level 1-6 is the state in which the menu may show the starter offer; it holds for
    // the whole table.
    store->SetLevelState(1, 6, 2);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const double start = row.startedAgo ? TimeBaseNow() - *row.startedAgo : 0.0;
        Settings().SetFloat(StarterPackController::STARTER_PACK_HASH, static_cast<float>(start));
        Settings().SetFloat(StarterPackController::kSpentKey, row.spent);
        Settings().SetInt(StarterPackController::kBoughtKey, row.bought ? 1 : 0);
        // The extra second comes from the clock and not from the start stamp, because a float that
        // large can round a single second away. The row's clock move is undone at the end, so the
        // next row begins at the same time.
        Clock().Advance(row.later);
        LoadMenu();
        StarterPackController* starter = StarterPackController::Find(engine);
        ASSERT_NE(starter, nullptr);
        EXPECT_EQ(starter->CanDisplayPack(), row.available);
        EXPECT_EQ(starter->ShouldOffer90PercentSale(), row.ninety);
        EXPECT_EQ(Active("StarterPackBtn"), row.button != nullptr);
        if (row.button) {
            EXPECT_EQ(TextOf("StarterPackTag"), row.button);
        }
        // Opened directly, even in rows where the button is hidden, to show that the choice of
        // popup follows the 90 % answer alone.
        starter->OpenPackPanel();
        StepFrames(1);
        EXPECT_TRUE(Active(row.ninety ? "StarterPack90Box" : "StarterPackBox"));
        Clock().Advance(-row.later);
    }
}

TEST_F(OfferWindowTest, TheSecondWinOfLevelSixStartsTheOfferWithTheEightyPercentPopup)
{
    // The six levels start as passed once; the menu has to raise 1-6 to its second pass by itself.
    for (int level = 1; level <= 6; ++level) {
        store->SetLevelState(1, level, 1);
    }
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    ASSERT_NE(catalogue, nullptr);
    LevelData passed;
    passed.chapter = 1;
    passed.id = 6;
    passed.experiences = {10, 20, 30};
    // Together with lastestPassedLevel this stands for a return from a won level 1-6, which the
    // menu credits while it is set up.
    catalogue->SetCurrentLevel(1, 6);
    catalogue->lastestPassedLevel = passed;
    // Past the pointer at the first restaurant, which the first credited win shows before anything else.
    store->GetTutorialData().push_back(202);
    LoadMenu();
    StepSeconds(3.0f);
    // Nothing in the test writes a 2, so this proves that the menu credited the win before the
    // offer is looked at.
    ASSERT_EQ(store->GetLevelState(1, 6), 2);
    // The menu writes the start right after opening the popup; the popup reads it in its first frame.
    EXPECT_EQ(Settings().GetFloat(StarterPackController::STARTER_PACK_HASH), static_cast<float>(TimeBaseNow()));
    EXPECT_TRUE(Active("StarterPackBox"));
    // The full 86400 seconds are shown as 24 hours, not turned into a day.
    EXPECT_EQ(TextOf("StarterPackCountdown"), "Sale time left:24h 0m 0s");
}

TEST_F(OfferWindowTest, StarterCountdownsShowTheTimeLeftOfTheWindow)
{
    store->SetLevelState(1, 6, 2);
    // An hour and five seconds into the 80 % window.
    Settings().SetFloat(StarterPackController::STARTER_PACK_HASH, static_cast<float>(TimeBaseNow()));
    // The start is stamped first and the clock moved afterwards: 86400 - 3605 = 82795 seconds, or
    // 22h 59m 55s.
    Clock().Advance(3605.0);
    LoadMenu();
    EXPECT_EQ(TextOf("StarterPackBtnCountdown"), "22h 59m 55s");
    Tap("StarterPackBtn");
    StepFrames(1);
    EXPECT_EQ(TextOf("StarterPackCountdown"), "Sale time left:22h 59m 55s");
    Clock().Advance(60.0);
    // The clock jumped a whole minute at once; these frames give the button and the open popup
    // time to redraw, and both must then agree.
    StepSeconds(1.1f);
    EXPECT_EQ(TextOf("StarterPackBtnCountdown"), "22h 58m 55s");
    EXPECT_EQ(TextOf("StarterPackCountdown"), "Sale time left:22h 58m 55s");
}

TEST_F(OfferWindowTest, ChallengeOfferIsOpenForItsHourAndANewBoxRestartsIt)
{
    store->SetLevelState(1, 3, 1);
    LoadMenu();
    ChallengePackController* packs = ChallengePackController::Find(engine);
    ASSERT_NE(packs, nullptr);
    // Passing level 1-3 is not enough to open the offer; only InitChallengePack below starts its
    // hour.
    EXPECT_FALSE(packs->CanOpenChallengePack());
    EXPECT_FALSE(Active("ChallengePackBtn"));

    packs->InitChallengePack();
    StepFrames(1);
    EXPECT_TRUE(Active("ChallengePackBox"));
    EXPECT_TRUE(Active("ChallengePackBtn"));
    EXPECT_EQ(TextOf("ChallengePackBtnCountdown"), "01:00:00");
    // The popup writes its time in another form than the button and drops the hours once less than
    // one is left, as the check at half time shows.
    EXPECT_EQ(TextOf("ChallengePackCountdown"),
              "<color=#005ed2>Sale time left:</color> <color=#e42803>1h 0m 0s</color>");
    Clock().Advance(1800.0);
    StepSeconds(1.1f);
    EXPECT_EQ(TextOf("ChallengePackBtnCountdown"), "00:30:00");
    EXPECT_EQ(TextOf("ChallengePackCountdown"),
              "<color=#005ed2>Sale time left:</color> <color=#e42803>30m 0s</color>");
    Clock().Advance(1800.0);
    // The end is inclusive: with a lifetime of 3600 the offer is still open at 3600 elapsed
    // seconds and closed at 3601.
    EXPECT_EQ(packs->CalculateTimeChallengePack(), 3600);
    EXPECT_TRUE(packs->CanOpenChallengePack());
    Clock().Advance(1.0);
    EXPECT_EQ(packs->CalculateTimeChallengePack(), 3601);
    EXPECT_FALSE(packs->CanOpenChallengePack());
    StepSeconds(1.1f);
    // One second past the end the remainder would be -1, but the label stops at zero.
    EXPECT_EQ(TextOf("ChallengePackBtnCountdown"), "00:00:00");

    // A new challenge box starts a new hour on the same countdown.
    Tap("ChallengePackClose");
    packs->InitChallengePack();
    Clock().Advance(1.0);
    StepSeconds(1.1f);
    // The elapsed time counts from the second InitChallengePack, not from the first, so one second
    // has passed and 3599 are left.
    EXPECT_EQ(packs->CalculateTimeChallengePack(), 1);
    EXPECT_EQ(TextOf("ChallengePackBtnCountdown"), "00:59:59");

    // The next menu shows the button only while the offer runs.
    LoadMenu();
    EXPECT_TRUE(Active("ChallengePackBtn"));
    // 3700 seconds is more than the whole lifetime, so the offer is over however much of it had
    // been used.
    Clock().Advance(3700.0);
    LoadMenu();
    EXPECT_FALSE(Active("ChallengePackBtn"));
}

TEST_F(OfferWindowTest, TheChallengePopupOfTheClassGroup)
{
    LoadMenu();
    ChallengePackController* packs = ChallengePackController::Find(engine);
    // Indexed by class: 0 to 2 share popup 0, while the paying classes 3, 4 and 5 have popups 1, 2
    // and 3.
    const int expected[] = {0, 0, 0, 1, 2, 3};
    for (int playerClass = 0; playerClass <= 5; ++playerClass) {
        SCOPED_TRACE(playerClass);
        SetPlayerClass(playerClass);
        // Confirms that SetPlayerClass really produced the class; otherwise a wrong popup index
        // could not be told from a wrong class.
        ASSERT_EQ(classify->GetPlayerClassifyLevel(), playerClass);
        EXPECT_EQ(packs->GetPackIndex(), expected[playerClass]);
    }
}

TEST_F(OfferWindowTest, APurchaseFromAMenuOfferIsGrantedOnceAndEndsTheOffer)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* buy;
        int rubies;
        int boosters;  // of 100000 and 110000 together
        bool unlimitedEnergy;
        std::function<bool()> ended;
    };
    // Installed before a row loads the menu, and shared by both rows, so its list of confirmed
    // purchases keeps growing through the test.
    tests::FakeStore& storeDouble = UseStoreDouble();
    const Case cases[] = {
        {"challenge pack",
         [this] {
             store->SetLevelState(1, 3, 1);
             LoadMenu();
             ChallengePackController::Find(engine)->InitChallengePack();
         },
         "ChallengePackBuy", 120, 2, true,
         [this] {
             return Settings().GetInt(ChallengePackController::TIMESTAMP_CHALLENGE_PACK) ==
                        ChallengePackController::kNoOffer &&
                    !Active("ChallengePackBtn");
         }},
        {"sale pack",
         [this] {
             SetPlayerClass(1);
             LoadMenu();
             Tap("SalePackIcon0");
         },
         "SalePackBuy", 150, 3, false,
         [this] { return Settings().GetInt("com.pellbright.morvabell.salepack0_0") == 1; }},
    };
    std::size_t confirmed = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Emptying the balances first lets a row compare with the pack's exact contents. A reward
        // granted for both deliveries of a completion would show as double, for example 240 rubies
        // in place of 120.
        store->SetRuby(0);
        store->UseItem(100000, store->GetItemQuantity(100000));
        store->UseItem(110000, store->GetItemQuantity(110000));
        store->SetUnlimitedEnergyDuration(0);
        row.open();
        StepFrames(1);
        ASSERT_TRUE(Tap(row.buy));
        StepSeconds(2.0f);
        EXPECT_EQ(store->Ruby(), row.rubies);
        EXPECT_EQ(store->GetItemQuantity(100000) + store->GetItemQuantity(110000), row.boosters);
        EXPECT_EQ(store->IsUnlimitedEnergy(), row.unlimitedEnergy);
        EXPECT_TRUE(row.ended());
        // A running total: a row may add one confirmation only, although the double delivers its
        // completion twice.
        EXPECT_EQ(storeDouble.Confirmed().size(), ++confirmed);
        // Derives the popup's name from the buy button's: "ChallengePackBuy" without its last
        // three letters plus "Box" is "ChallengePackBox". A new row has to follow this naming.
        EXPECT_FALSE(Active(std::string(row.buy).substr(0, std::string(row.buy).size() - 3) + "Box"));
    }
}

}  // namespace
}  // namespace game
