/*
 * Takes daily quests through their whole life: a run draws one quest of each tier, messages on the
 * bus raise the counts, the panel pays claims and a final gift, and the files carry the state into
 * the next run. StartRun stands for a restart, replacing the service with one whose definitions
 * are fresh, so any progress seen afterwards was read from disk. The draw inside a tier may fall
 * either way, hence tests ask the service which quest is active instead of assuming one. The last
 * three tests look at single pieces: counting rules, the quest file and the countdown text.
 */
#include "game/retention/QuestController.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/ItemMessagePanel.h"
#include "game/monetisation/ShopController.h"
#include "game/retention/CoinQuest.h"
#include "game/retention/CommonQuest.h"
#include "game/retention/ItemQuest.h"
#include "game/retention/LevelQuest.h"
#include "game/retention/QuestElementController.h"
#include "game/retention/QuestFloatUpNotification.h"
#include "game/retention/QuestMenuController.h"
#include "game/retention/QuestPanelController.h"
#include "game/retention/UpgradeQuest.h"
#include "game/scenes/QuestTemplates.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "retention/RetentionMenuFixture.h"

namespace game {
namespace {

using Type = PanlarkMessageType;

// A small set that shows each rule: tier 1 has two quests, so either can replace the other; tier 2's second quest
// counts a booster that is not even configured, so it never qualifies; tier 3 has one quest.
constexpr int kServeId = 1;
constexpr int kGoldId = 2;
constexpr int kWinId = 3;
constexpr int kLockedId = 4;
constexpr int kUpgradeId = 5;

// Fills the fields all quest kinds share and returns the concrete type, so the caller can still
// set what belongs to one kind, such as questType, before handing the quest over as a plain Quest.
template <typename T>
std::unique_ptr<T> MakeQuest(const char* name, int id, int tier, int coinReward, int threshold, Type type)
{
    auto quest = std::make_unique<T>();
    quest->assetName = name;
    quest->id = id;
    quest->tier = tier;
    quest->coinReward = coinReward;
    quest->rewardThreshold = threshold;
    quest->messageType = type;
    return quest;
}

// Builds new objects on each call, because a service takes ownership of its set and a restart
// needs quests at count 0.
std::vector<std::unique_ptr<Quest>> SmallSet()
{
    std::vector<std::unique_ptr<Quest>> quests;
    quests.push_back(MakeQuest<CommonQuest>("Serve Two", kServeId, 1, 40, 2, Type::OnFoodServed));
    quests.push_back(MakeQuest<CoinQuest>("Earn Gold", kGoldId, 1, 50, 100, Type::OnCoinChange));
    auto win = MakeQuest<LevelQuest>("Win Clean", kWinId, 2, 70, 1, Type::OnWinGame);
    win->questType = 1;
    quests.push_back(std::move(win));
    auto locked = MakeQuest<ItemQuest>("Auto Serve", kLockedId, 2, 0, 1, Type::OnUseItem);
    locked->itemType = ItemType::AutoServe;
    quests.push_back(std::move(locked));
    quests.push_back(MakeQuest<UpgradeQuest>("Upgrade Gold", kUpgradeId, 3, 90, 300, Type::OnUpgradeMachine));
    return quests;
}

// The menu over a save with level 1-14 played, the bus and a quest service holding the small set.
class QuestTest : public tests::RetentionMenuFixture {
protected:
    QuestTest()
    {
        // The bus is created before the first quest service, which gets its counts from messages
        // sent over it.
        engine.CreateObject("MessageManager")->AddComponent<MessageManager>();
        store->LoadLocalData();
        store->SetLevelState(1, 14, 1);
        store->SetRuby(20);
        StartRun();
    }

    // A run of the game: a new quest service with fresh definitions after the old one has gone; `between` runs
    // in between, on the files the old one left.
    void StartRun(const std::function<void()>& between = {})
    {
        if (engine::Object* old = engine.FindObject("QuestController")) {
            old->Destroy();
            // The frame lets the old service finish leaving before `between` touches the files;
            // anything it still wrote afterwards would undo the damage a test has prepared.
            StepFrames(1);
        }
        if (between) {
            between();
        }
        auto* quests = engine.CreateObject("QuestController")->AddComponent<QuestController>();
        // The definitions have to be there before InitiateQuest, which draws from them or restores
        // their state.
        quests->registerQuests = definitions();
        StepFrames(1);
        quests->InitiateQuest();
        StepSeconds(1.0f);
        // A fatal failure here leaves only StartRun, so tests that call it wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(quests->IsReady());
    }

    // Looked up on each call because StartRun replaces the service; a reference or a Quest pointer
    // kept across a restart would dangle.
    QuestController& Quests() { return *QuestController::Instance(engine); }

    // A test can put its own set here before calling StartRun.
    std::function<std::vector<std::unique_ptr<Quest>>()> definitions = SmallSet;

    void Send(Type type, std::vector<MessageValue> payload = {})
    {
        MessageManager::Instance(engine)->SendMessage(Message(type, std::move(payload)));
    }

    // Makes quest `index` of the set complete through the messages it counts.
    void Complete(int index)
    {
        Quest* quest = Quests().ActiveQuest(index);
        ASSERT_NE(quest, nullptr);
        switch (quest->id) {
        case kServeId: Send(Type::OnFoodServed); Send(Type::OnFoodServed); break;
        // No message is sent by hand: the store announces the change itself, and a gain of 100
        // meets the threshold of 100.
        case kGoldId: store->SetGold(store->Gold() + 100); break;
        case kWinId: Send(Type::OnWinGame, {0, 0, 3, 1}); break;
        // The second value is the gold spent, here the full threshold of 300 in one upgrade.
        case kUpgradeId: Send(Type::OnUpgradeMachine, {2, 300}); break;
        // The locked quest ends up here, so drawing it by mistake is reported and not passed over.
        default: FAIL() << "no way to complete quest " << quest->id;
        }
        ASSERT_TRUE(quest->IsCompleted()) << quest->id;
    }

    std::vector<int> ActiveIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < Quests().ActiveCount(); ++i) {
            ids.push_back(Quests().ActiveQuest(i)->id);
        }
        return ids;
    }

    nlohmann::json QuestFile(std::string_view asset)
    {
        // Parsing with exceptions off turns unreadable text into a discarded value instead of
        // throwing from the parser.
        return nlohmann::json::parse(ReadDataFile(Quest::FileName(asset)), nullptr, false);
    }

    QuestPanelController* OpenPanel()
    {
        StepSeconds(0.6f);
        EXPECT_TRUE(Tap(QuestTemplates::kQuestButton));
        StepSeconds(0.3f);
        // Null when no panel opened, which is why tests that use the panel assert it first.
        return engine.FindObjectOfType<QuestPanelController>();
    }

    void ClosePanel()
    {
        EXPECT_TRUE(Tap(QuestTemplates::kQuestClose));
        StepSeconds(0.5f);
    }

    std::string RowButton(std::string_view kind, int index) { return std::string(kind) + std::to_string(index); }
};

TEST_F(QuestTest, AQuestDayGoesFromTheDrawThroughThreeClaimsToTheFinalGiftOnce)
{
    // The first run after level 1-14 draws one quest of each tier, at count 0, and writes their files.
    ASSERT_EQ(Quests().ActiveCount(), 3);
    // With a candidate in each tier, the quest of tier t sits at index t - 1. This does not hold
    // once a tier is empty.
    for (int tier = 1; tier <= 3; ++tier) {
        const Quest* quest = Quests().ActiveQuest(tier - 1);
        EXPECT_EQ(quest->tier, tier);
        EXPECT_EQ(quest->count, 0);
        EXPECT_EQ(QuestFile(quest->assetName)["isActivated"], true);
    }
    EXPECT_NE(Quests().ActiveQuest(1)->id, kLockedId);
    // The timestamp is kept as a float. Between 2^30 and 2^31 neighbouring floats lie 128 apart,
    // so storing a time of that size can shift it by up to 64 seconds.
    EXPECT_NEAR(Settings().GetFloat(QuestController::QUEST_TIMESTAMP), TimeBaseNow(), 64.0);
    EXPECT_EQ(Quests().ClaimState(), 0);
    LoadMenu();
    EXPECT_TRUE(Shown(QuestTemplates::kNewDot));

    QuestPanelController* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(QuestTemplates::kNewDot));
    EXPECT_TRUE(Shown("GiftGuide"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Complete(i);
        // The count changed while the panel was open, so the row is told to refresh before its
        // claim button is looked for.
        panel->rows[static_cast<std::size_t>(i)]->UpdateElementDetail();
        // Read after Complete, because finishing the gold quest adds 100 gold of its own that must
        // not be taken for the reward.
        const int gold = store->Gold();
        const int reward = Quests().ActiveQuest(i)->coinReward;
        ASSERT_TRUE(Tap(RowButton(QuestTemplates::kRowClaim, i)));
        EXPECT_EQ(store->Gold(), gold + reward);
        EXPECT_TRUE(Quests().ActiveQuest(i)->isClaimed);
        // The claim is in the file straight away, before any scene change or quit, so a restart
        // could not pay it again.
        EXPECT_EQ(QuestFile(Quests().ActiveQuest(i)->assetName)["isClaimed"], true);
        EXPECT_FALSE(Shown(RowButton(QuestTemplates::kRowClaim, i)));
    }
    // All three claimed: the hint gives way to the gift, which pays half an hour of unlimited energy and a booster.
    EXPECT_FALSE(Shown("GiftGuide"));
    ASSERT_TRUE(Shown(QuestTemplates::kFinalGiftButton));
    ASSERT_TRUE(Tap(QuestTemplates::kFinalGiftButton));
    RewardPanelController* popup = RewardPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->unlimitedEnergyTime, QuestPanelController::kGiftEnergyMinutes);
    ASSERT_EQ(popup->itemIds.size(), 1u);
    EXPECT_TRUE(store->IsItemUnlocked(popup->itemIds[0]));
    // The number of openings is remembered so that a repeated press can be shown to open nothing
    // new.
    const std::uint64_t opening = popup->Opening();
    EXPECT_EQ(Quests().ClaimState(), 1);
    EXPECT_EQ(Registry().Stack(), std::vector<UIType>{UIType::RewardPanel});
    // The panel object is still there in this frame; pressing again must not pay a second gift.
    panel->OnClickClaim();
    EXPECT_EQ(popup->Opening(), opening);
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<QuestPanelController>(), nullptr);

    // The back key takes the gift and leaves nothing behind on the stack.
    PressBack();
    StepSeconds(1.0f);
    EXPECT_EQ(Registry().StackLenght(), 0);

    // Until the next draw the panel shows the gift taken and the time to the next set.
    panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown("GiftTick"));
    EXPECT_FALSE(Shown(QuestTemplates::kFinalGiftButton));
    EXPECT_EQ(panel->questTittle->text, "NEXT MISSION IN");
    // The same holds for a panel opened later: the claim state, not the panel, remembers that the
    // gift was taken.
    panel->OnClickClaim();
    EXPECT_EQ(popup->Opening(), opening);
}

TEST_F(QuestTest, ATierWithNothingToDrawStaysEmptyItsRowHiddenAndTheGiftGoesWithoutALockedBooster)
{
    // Tier 2 keeps only the locked quest; the one booster unlocks at level 1-3, which is not reached.
    WriteResource("item_config", R"({"items":[{"id":110000,"itemName":"Double_Coin","unlock":"1_3","cost":20}]})");
    store->LoadLocalData();
    store->SetLevelState(1, 14, 1);
    // Without the win quest, tier 2 is left with the one that does not qualify, so the draw has
    // nothing to put there.
    definitions = [] {
        auto set = SmallSet();
        std::erase_if(set, [](const auto& quest) { return quest->id == kWinId; });
        return set;
    };
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ASSERT_EQ(Quests().ActiveCount(), 2);
    EXPECT_EQ(Quests().ActiveQuest(0)->tier, 1);
    EXPECT_EQ(Quests().ActiveQuest(1)->tier, 3);
    EXPECT_EQ(Quests().ActiveQuest(2), nullptr);
    LoadMenu();
    QuestPanelController* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(std::string(QuestTemplates::kRow) + "1"));
    // Rows follow the position in the active set, not the tier. Tier 3 has moved up to index 1, so
    // the row without a quest is the last one, although tier 2 is the empty tier.
    EXPECT_FALSE(Shown(std::string(QuestTemplates::kRow) + "2"));
    for (int i = 0; i < 2; ++i) {
        Complete(i);
        // Claimed through the service and not by a tap, yet the open panel must still bring up the
        // gift button.
        ASSERT_TRUE(Quests().ClaimQuest(i));
    }
    ASSERT_TRUE(Shown(QuestTemplates::kFinalGiftButton));
    ASSERT_TRUE(Tap(QuestTemplates::kFinalGiftButton));
    ASSERT_NE(RewardPopup(), nullptr);
    // With no unlocked booster to give, the gift shrinks to the energy alone instead of handing
    // out a locked item.
    EXPECT_TRUE(RewardPopup()->itemIds.empty());
    EXPECT_EQ(RewardPopup()->unlimitedEnergyTime, QuestPanelController::kGiftEnergyMinutes);
}

TEST_F(QuestTest, ARestartKeepsARunningSetAndRedrawsOnlyWhenItIsOverOrBroken)
{
    Quests().ActiveQuest(0)->count = 1;
    Complete(1);
    ASSERT_TRUE(Quests().ClaimQuest(1));
    // Set by hand to a value a new draw does not have, so the state after a restart tells a kept
    // set from a fresh one.
    Quests().SetClaimState(1);
    const std::vector<int> set = ActiveIds();
    // Despite its name this is the third quest of the set, the one with neither a count nor a
    // claim.
    const std::string secondAsset = Quests().ActiveQuest(2)->assetName;
    Quests().SaveToJson();

    struct Case {
        const char* name;
        double hoursLater;
        std::function<void()> damage;
        bool sameSet;
    };
    // The rows lie on both sides of the twelve-hour limit. The extra 0.1 hour is 360 seconds, more
    // than the float timestamp can lose to rounding. The two damaged sets are not old at all, so
    // only the file can cause their redraw.
    const std::vector<Case> cases = {
        {"eleven hours on", 11.0, [] {}, true},
        {"twelve hours and a bit on", 12.1, [] {}, false},
        {"a file of the set missing", 0.0, [&] { FilesService().Remove(FilesService().DataPath(Quest::FileName(secondAsset))); }, false},
        {"a file of the set unreadable", 0.0, [&] { WriteDataFile(Quest::FileName(secondAsset), "{\"count\":"); }, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case starts from the same saved set.
        Settings().SetFloat(QuestController::QUEST_TIMESTAMP, static_cast<float>(TimeBaseNow()));
        Quests().SetClaimState(1);
        // Gives the refresh placement a view, so that its return to 0 after a redraw can be seen.
        broker->OnWatchAdsCompleted(QuestController::kAdsPlacements[0]);
        for (const auto& quest : Quests().registerQuests) {
            const bool inSet = std::find(set.begin(), set.end(), quest->id) != set.end();
            quest->isActivated = inSet;
            quest->isClaimed = inSet && quest->id == set[1];
            // Quests outside the set get 0; inside it, the first has count 1, the second is at its
            // threshold and claimed, and the third is untouched.
            quest->count = !inSet ? 0 : (quest->id == set[1] ? quest->rewardThreshold : (quest->id == set[0] ? 1 : 0));
            quest->SaveToJson(FilesService());
        }
        Clock().Advance(row.hoursLater * 3600.0);
        // The damage runs inside StartRun, after the old service has gone and before the new one
        // reads the files.
        ASSERT_NO_FATAL_FAILURE(StartRun(row.damage));

        ASSERT_EQ(Quests().ActiveCount(), 3);
        if (row.sameSet) {
            EXPECT_EQ(ActiveIds(), set);
            EXPECT_EQ(Quests().ActiveQuest(0)->count, 1);
            EXPECT_TRUE(Quests().ActiveQuest(1)->isClaimed);
            EXPECT_EQ(Quests().ClaimState(), 1);
            EXPECT_FALSE(Quests().newQuestActived);
            // The unclaimed quests count again.
            Send(Quests().ActiveQuest(0)->messageType, {1});
            EXPECT_EQ(Quests().ActiveQuest(0)->count, 2);
        } else {
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Quests().ActiveQuest(i)->tier, i + 1);
                EXPECT_EQ(Quests().ActiveQuest(i)->count, 0);
                EXPECT_FALSE(Quests().ActiveQuest(i)->isClaimed);
            }
            EXPECT_EQ(Quests().ClaimState(), 0);
            EXPECT_TRUE(Quests().newQuestActived);
            EXPECT_EQ(broker->Placements().at(std::string(QuestController::kAdsPlacements[0])).viewCount, 0);
        }
        // Never a fourth quest, whatever the files said.
        int activated = 0;
        // Reads the file of each registered quest, not just the active ones, so a quest left
        // activated from the old set would show up as a fourth.
        for (const auto& quest : Quests().registerQuests) {
            activated += QuestFile(quest->assetName)["isActivated"] == true ? 1 : 0;
        }
        EXPECT_EQ(activated, 3);
    }
    // The unreadable file was kept aside, not destroyed.
    EXPECT_TRUE(DataFileExists(Quest::FileName(secondAsset) + ".bad"));
}

TEST_F(QuestTest, CountsReachTheFilesAtEverySceneChangePauseAndQuit)
{
    struct Case {
        const char* name;
        std::function<void()> moment;
    };
    const std::vector<Case> cases = {
        {"scene change", [&] { LoadMenu(); }},
        {"pause", [&] { engine.ApplicationPause(true); }},
        {"quit", [&] { engine.ApplicationQuit(); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Tier 3 holds a single quest, so this is the upgrade quest whatever was drawn elsewhere.
        // Three rounds of 30 gold stay well under its threshold of 300.
        Quest* quest = Quests().ActiveQuest(2);
        const int before = QuestFile(quest->assetName)["count"];
        Send(Type::OnUpgradeMachine, {2, 30});
        StepFrames(2);
        // Counting alone does not write the file. The old value here proves that the save checked
        // below comes from the moment itself.
        EXPECT_EQ(QuestFile(quest->assetName)["count"], before);
        row.moment();
        // The frames let a requested change take effect before the file is read.
        StepFrames(2);
        EXPECT_EQ(QuestFile(quest->assetName)["count"], before + 30);
    }
}

TEST_F(QuestTest, ASecondQuestServiceGoingAwayLeavesTheSavedProgressAlone)
{
    Complete(0);
    Quests().SaveToJson();
    const std::string asset = Quests().ActiveQuest(0)->assetName;
    const std::string saved = ReadDataFile(Quest::FileName(asset));
    // A scene with a service of its own: the copy removes itself at start, with definitions never read.
    auto* copy = engine.CreateObject("QuestCopy")->AddComponent<QuestController>();
    // This set is fresh, with counts at 0 and nothing activated. If the copy saved it on its way
    // out, the progress stored above would be wiped.
    copy->registerQuests = SmallSet();
    StepFrames(2);
    EXPECT_EQ(engine.FindObject("QuestCopy"), nullptr);
    EXPECT_EQ(ReadDataFile(Quest::FileName(asset)), saved);
}

TEST_F(QuestTest, ARefreshReplacesWithinTheTierOnlyWhenAnotherQuestQualifiesAndChargesOnlyThen)
{
    // With no video ready the rows offer the ruby refresh; with one ready they offer the video in
    // its place.
    ads->ready = false;
    LoadMenu();
    OpenPanel();
    // Tier 1 has another quest; tier 2's other one is locked and tier 3 has none: no refresh is offered there.
    EXPECT_TRUE(Shown(RowButton(QuestTemplates::kRowRubyRefresh, 0)));
    EXPECT_FALSE(Shown(RowButton(QuestTemplates::kRowRubyRefresh, 1)));
    EXPECT_FALSE(Shown(RowButton(QuestTemplates::kRowRubyRefresh, 2)));
    EXPECT_FALSE(Quests().HasReplacement(1));
    const std::vector<int> before = ActiveIds();
    EXPECT_FALSE(Quests().RenewQuest(2));
    auto* lonely = engine.FindObject("QuestRowHolder_2")->GetComponent<QuestElementController>();
    // Called directly because the button is hidden. Even so, no rubies may be taken when there is
    // nothing to change to.
    lonely->OnClickRubyRefresh();
    EXPECT_EQ(store->Ruby(), 20);
    EXPECT_EQ(ActiveIds(), before);

    struct Case {
        const char* name;
        int rubies;
        bool renewed;
    };
    // A refresh costs five rubies: 20 leaves 15, exactly 5 leaves 0, and 4 is refused.
    const std::vector<Case> cases = {{"plenty", 20, true}, {"exactly five", 5, true}, {"four", 4, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        store->SetRuby(row.rubies);
        Quest* old = Quests().ActiveQuest(0);
        // Tier 1 has just two quests, so the second round brings back the one replaced in the
        // first. It was left at count 1 here and must return at 0.
        old->count = 1;
        const int oldId = old->id;
        ASSERT_TRUE(Tap(RowButton(QuestTemplates::kRowRubyRefresh, 0)));
        StepSeconds(0.5f);
        if (row.renewed) {
            EXPECT_EQ(store->Ruby(), row.rubies - QuestElementController::kRefreshRubies);
            EXPECT_NE(Quests().ActiveQuest(0)->id, oldId);
            EXPECT_EQ(Quests().ActiveQuest(0)->tier, 1);
            EXPECT_EQ(Quests().ActiveQuest(0)->count, 0);
            // The replaced quest has to be switched off on disk too, or the next run would find
            // two active quests in tier 1.
            EXPECT_EQ(QuestFile(old->assetName)["isActivated"], false);
        } else {
            EXPECT_EQ(store->Ruby(), row.rubies);
            EXPECT_EQ(Quests().ActiveQuest(0)->id, oldId);
            auto* shop = engine.FindObjectOfType<ShopController>();
            ASSERT_NE(shop, nullptr);
            EXPECT_TRUE(shop->IsOpen());
            // Too few rubies lead to the shop instead of a refresh; it is closed again so that it
            // does not stay over the panel.
            shop->OnHide();
            StepSeconds(0.5f);
        }
        EXPECT_EQ(Quests().ActiveQuest(1)->id, before[1]);
        EXPECT_EQ(Quests().ActiveQuest(2)->id, before[2]);
    }
}

TEST_F(QuestTest, AVideoRefreshWatchedAfterThePanelClosedStillRenewsAndCountsTheView)
{
    LoadMenu();
    OpenPanel();
    const std::string video = RowButton(QuestTemplates::kRowVideoRefresh, 0);
    ASSERT_TRUE(Shown(video));
    EXPECT_FALSE(Shown(RowButton(QuestTemplates::kRowRubyRefresh, 0)));
    const int oldId = Quests().ActiveQuest(0)->id;
    ASSERT_TRUE(Tap(video));
    ASSERT_EQ(ads->shows.size(), 1u);
    // Closed between the start of the video and its reward, so the row that asked for it is gone.
    // The renewal must therefore not depend on the panel.
    ClosePanel();
    ads->EarnLast();
    StepSeconds(0.5f);
    EXPECT_NE(Quests().ActiveQuest(0)->id, oldId);
    EXPECT_EQ(broker->Placements().at(std::string(QuestController::kAdsPlacements[0])).viewCount, 1);
    EXPECT_EQ(store->Ruby(), 20);
}

TEST_F(QuestTest, TheMenuReplaysOnlyProgressMadeSinceItWasLastShown)
{
    Quest* changed = Quests().ActiveQuest(0);
    // Raises count but not tmpCount, the value last shown in the menu; the gap between the two is
    // what gets replayed.
    changed->count = 1;
    Complete(1);
    ASSERT_TRUE(Quests().ClaimQuest(1));
    engine.Scenes().LoadScene(std::string(MainMenuScene::kName));
    StepSeconds(0.5f);
    auto* note = engine.FindObjectOfType<QuestFloatUpNotification>();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(Shown("QuestNote"));
    EXPECT_EQ(note->tittle->text, changed->Name(engine));
    StepSeconds(1.2f);
    // Built from the threshold because the draw decides the quest: 1/2 for servings or 1/100 for
    // gold. Either way it is unfinished, so no tick appears.
    EXPECT_EQ(note->progressText->text, "1/" + std::to_string(changed->rewardThreshold));
    EXPECT_FALSE(note->tickImage->ActiveSelf());
    // The claimed quest and the unchanged one get no note.
    StepSeconds(1.0f);
    // The shown value has caught up with the count, so another visit to the menu would have
    // nothing to replay for this quest.
    EXPECT_EQ(changed->tmpCount, 1);
    EXPECT_FALSE(Shown("QuestNote"));
}

TEST_F(QuestTest, TheQuestButtonOpensOnePanelForTwoQuickPressesAndOnlyAToastWhileLocked)
{
    WriteResource("localization/en", R"({"daily_unlock_message":"Pass level {0} of {1} to open","res_name_1":"Cafe",
                                         "daily_quest_tittle":"Daily Quests"})");
    // Registered before the menu loads, so its texts come from the short list above and the toast
    // can be compared word for word.
    engine.Services().Add<services::Localization>(std::make_unique<services::Localization>(FilesService()));
    LoadMenu();
    StepSeconds(0.6f);
    auto* menu = engine.FindObjectOfType<QuestMenuController>();
    ASSERT_NE(menu, nullptr);
    // Two direct presses with no frame between them: the second arrives before the first panel has
    // had a frame to appear.
    menu->OnClickQuestBtn();
    menu->OnClickQuestBtn();
    StepSeconds(0.3f);
    EXPECT_EQ(engine.FindObjectsOfType<QuestPanelController>().size(), 1u);
    EXPECT_EQ(Registry().Stack(), std::vector<UIType>{UIType::QuestPanel});
    PressBack();
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<QuestPanelController>(), nullptr);
    EXPECT_EQ(Registry().StackLenght(), 0);

    store->SetLevelState(1, 14, 0);
    Quests().newQuestActived = true;
    // The level state changed while the menu was already up, so the icon is told to look at it
    // again.
    menu->DisplayQuestIcon();
    EXPECT_TRUE(Shown(QuestTemplates::kLock));
    StepSeconds(0.6f);
    ASSERT_TRUE(Tap(QuestTemplates::kQuestButton));
    StepSeconds(0.3f);
    EXPECT_EQ(engine.FindObjectOfType<QuestPanelController>(), nullptr);
    auto* toast = engine.FindObjectOfType<ItemMessagePanel>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->IsShown());
    // The level number fills {0}, the first restaurant's name fills {1}, and the quest title
    // follows after a space.
    EXPECT_EQ(toast->itemMessage->text, "Pass level 14 of Cafe to open Daily Quests");
    // The mark for new quests stays, since the locked button opened no panel in which they could
    // have been seen.
    EXPECT_TRUE(Shown(QuestTemplates::kNewDot));
}

TEST_F(QuestTest, EachKindCountsOnlyWhatItIsFor)
{
    struct Case {
        const char* name;
        // A factory and not a quest, so each row counts from 0 on an object of its own.
        std::function<std::unique_ptr<Quest>()> make;
        Message message;
        int counted;
    };
    // Returns a factory for the given type, so that a row can name the type in place.
    auto level = [](int type) {
        return [type] {
            auto quest = std::make_unique<LevelQuest>();
            quest->questType = type;
            return std::unique_ptr<Quest>(std::move(quest));
        };
    };
    auto upgrade = [](bool toTop) {
        return [toTop] {
            auto quest = std::make_unique<UpgradeQuest>();
            quest->isLevelQuest = toTop;
            return std::unique_ptr<Quest>(std::move(quest));
        };
    };
    auto item = [] {
        auto quest = std::make_unique<ItemQuest>();
        quest->itemType = ItemType::Double_Coin;
        return std::unique_ptr<Quest>(std::move(quest));
    };
    auto coin = [] { return std::unique_ptr<Quest>(std::make_unique<CoinQuest>()); };
    // Gold counts only when it is gained, and by its amount: 40 adds 40, -40 adds nothing. An item
    // quest compares the id in the message with its booster, 110000 for Double_Coin. An upgrade
    // message carries the level reached and the gold spent: a quest for the top adds 1 at level 3
    // and nothing at 2, while a gold quest adds all 500.
    const std::vector<Case> cases = {
        {"gold earned", coin, Message(Type::OnCoinChange, {40}), 40},
        {"gold spent", coin, Message(Type::OnCoinChange, {-40}), 0},
        {"its booster", item, Message(Type::OnUseItem, {110000}), 1},
        {"another booster", item, Message(Type::OnUseItem, {100000}), 0},
        {"any win", level(0), Message(Type::OnWinGame, {1, 2, 2, 2}), 1},
        {"a win with burned food", level(1), Message(Type::OnWinGame, {1, 2, 0, 0}), 0},
        {"a win with nothing thrown", level(2), Message(Type::OnWinGame, {1, 2, 0, 2}), 1},
        {"a win with a customer left", level(3), Message(Type::OnWinGame, {1, 0, 0, 1}), 0},
        {"a replayed three-star win", level(4), Message(Type::OnWinGame, {3, 1, 1, 1}), 1},
        {"a first win", level(4), Message(Type::OnWinGame, {0, 0, 0, 0}), 0},
        {"an unknown level type", level(9), Message(Type::OnWinGame, {3, 0, 0, 0}), 0},
        {"an upgrade to the top", upgrade(true), Message(Type::OnUpgradeMachine, {3, 500}), 1},
        {"an upgrade below the top", upgrade(true), Message(Type::OnUpgradeIngredient, {2, 500}), 0},
        {"upgrade gold", upgrade(false), Message(Type::OnUpgradeIngredient, {2, 500}), 500},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Quest> quest = row.make();
        // Handed to the quest directly, without bus or service, so the result depends only on the
        // quest's own rule and not on whether it is active.
        quest->Handle(row.message);
        EXPECT_EQ(quest->count, row.counted);
    }
}

TEST_F(QuestTest, AQuestFileGivesBackOnlyItsStateAndNamesWithUnderscores)
{
    CommonQuest quest;
    quest.assetName = "Serve  Lots";
    quest.id = 8;
    quest.tier = 2;
    quest.coinReward = 30;
    quest.rewardThreshold = 0;
    EXPECT_EQ(Quest::FileName(quest.assetName), "GameEvent/Quests/Serve__Lots.quest");
    // Spaces and underscores end up the same, so two asset names that differ only in these would
    // share one file.
    EXPECT_EQ(Quest::FileName("Serve_ Lots"), Quest::FileName(quest.assetName));
    // The file disagrees with the definition in id, tier, reward and message type. Those must come
    // from the definition, so that an edited or outdated file cannot raise a payout from 30 to
    // 5000.
    WriteDataFile(Quest::FileName(quest.assetName),
                  R"({"id":99,"tier":3,"coinReward":5000,"rewardThreshold":1,"count":4,"tmpCount":1,"isClaimed":true,)"
                  R"("isActivated":true,"defaultName":"Other","messageType":7})");
    EXPECT_EQ(quest.LoadFromJson(FilesService()), Quest::LoadResult::Loaded);
    EXPECT_EQ(quest.count, 4);
    // Follows the loaded count and not the 1 in the file, so progress from an earlier run is not
    // replayed as new.
    EXPECT_EQ(quest.tmpCount, 4);
    EXPECT_TRUE(quest.isClaimed);
    EXPECT_TRUE(quest.isActivated);
    EXPECT_EQ(quest.id, 8);
    EXPECT_EQ(quest.tier, 2);
    EXPECT_EQ(quest.coinReward, 30);
    EXPECT_EQ(quest.messageType, Type::OnGameStart);
    // A threshold of 0 is complete at once, with a full bar rather than a division by zero.
    EXPECT_TRUE(quest.IsCompleted());
    EXPECT_EQ(quest.ProgressFraction(), 1.0f);
}

TEST_F(QuestTest, TheCountdownStaysWithinTwelveHours)
{
    struct Case {
        const char* name;
        double remaining;
        const char* text;
    };
    // 43200 s is the full twelve hours. 3723.5 s is 3600 + 2 * 60 + 3.5, with the fraction
    // dropped. 90000 s would be 25 hours and is held at twelve, and a negative rest is held at
    // zero.
    const std::vector<Case> cases = {
        {"a fresh set", 43200.0, "12h 0m 0s"},
        {"an hour and a bit left", 3723.5, "1h 2m 3s"},
        {"the clock moved back", 90000.0, "12h 0m 0s"},
        {"the set over", -50.0, "0h 0m 0s"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QuestPanelController::CountDownText(row.remaining), row.text);
    }
}

}  // namespace
}  // namespace game
