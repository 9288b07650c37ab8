/*
 * Drives the reward popup, the two ruby popups and the surprise box inside a built main menu
 * scene, and checks what they pay, show and leave on the UI stack. RewardPopupTest sets up the
 * engine, store, UI registry and ad broker, then finds the popup the scene made. A test opens a
 * popup with Init, works its buttons, and steps time so that closing can finish before it looks
 * again. Videos are played by hand, so the test decides when one pays. ChallengeBoxTest adds the
 * box, which hands its reward on to the same popup.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/core/UIView.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RewardEntry.h"
#include "game/menu/RewardPanelController.h"
#include "game/menu/RubyPopups.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Localization.h"
#include "support/AdProviders.h"

namespace {

using game::RewardEntry;
using game::RewardPanelController;
using game::UIType;

// Stands for a panel lying under the popup on the UI stack. Its hide count shows whether a back
// press meant for the popup reached the panel below as well.
class PanelBelow : public game::UIView {
public:
    void OnHide() override { ++hides; }
    int hides = 0;
};

// The menu scene over the fixture's store, with the ad broker on a hand-played network.
class RewardPopupTest : public tests::StoreFixture {
protected:
    RewardPopupTest()
    {
        auto provider = std::make_unique<tests::HandAdProvider>();
        // The raw pointer is taken before the move, because the engine's services own the provider
        // afterwards while the tests still set its readiness and fire its rewards.
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("AudioController")->AddComponent<game::AudioController>();
        broker = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
        game::AdsSettings settings;
        // The numbers are quota and cooldown in seconds. One view uses up "spent", while "default"
        // allows two views with a cooldown of 600 seconds after a view.
        settings.adsSettings = {{"default", 2, 600}, {"spent", 1, 3600}};
        broker->SetAdsSettings(settings);
        engine.Step();
        registry = game::UIController::Instance(engine);
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        // The scene is registered before it is loaded by name, and a frame passes before the popup
        // is searched for, because the menu scene is what creates it.
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // Past the new player's input blocker, so pointer taps reach the popups.
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds));
        popup = engine.FindObjectOfType<RewardPanelController>();
    }

    struct Card {
        bool shown = false;
        std::string label;
        engine::Sprite icon;
    };

    // Reads a slot's active state, the text found among its children and the picture on its first
    // child. A hidden slot can be read too, so label and icon mean something only when shown is
    // true.
    Card CardAt(std::size_t slot) const
    {
        Card card;
        engine::Object* object = popup->rewardElements[slot].Get();
        card.shown = object->ActiveSelf();
        card.label = object->GetComponentInChildren<engine::Text>(true)->text;
        card.icon = object->Child(0)->GetComponent<engine::Image>()->sprite;
        return card;
    }

    // Walks the slots in ascending order, so comparing the result with a list checks which slots
    // are lit and also that no other one is.
    std::vector<std::size_t> ShownSlots() const
    {
        std::vector<std::size_t> slots;
        for (std::size_t slot = 0; slot < RewardPanelController::kSlotCount; ++slot) {
            if (CardAt(slot).shown) {
                slots.push_back(slot);
            }
        }
        return slots;
    }

    // Counts the live props with this id across the engine. Props vanish after a while, so the
    // number depends on how long the test has stepped since the claim.
    int FlyingItems(int itemId) const
    {
        int count = 0;
        for (game::RewardItemProp* prop : engine.FindObjectsOfType<game::RewardItemProp>()) {
            count += prop->itemId == itemId ? 1 : 0;
        }
        return count;
    }

    static bool Shown(const engine::WeakRef<engine::Button>& button) { return button.Get()->GetObject().ActiveSelf(); }

    // Borrowed pointers, set in the constructor and not deleted here. They are good for as long as
    // the service and the engine objects behind them live.
    tests::HandAdProvider* ads = nullptr;
    game::AdsController* broker = nullptr;
    game::DataController* store = nullptr;
    game::UIController* registry = nullptr;
    RewardPanelController* popup = nullptr;
};

// One instance of each matters because the other tests fetch a popup by its type and must know
// which one they hold.
TEST_F(RewardPopupTest, TheMenuHoldsEachSharedPopupOnceHidden)
{
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<RewardPanelController>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<game::UpgradeWithRubyPanel>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<game::NeedRubyPanel>().size(), 1u);
    EXPECT_FALSE(popup->rewardPanel.Get()->ActiveSelf());
    EXPECT_EQ(registry->StackLenght(), 0);
}

TEST_F(RewardPopupTest, CardsFillTheSlotsOfTheirCountInOrder)
{
    // Icon 0 is the generic picture for merged items; the rows with separate items expect icons
    // from index 1 upwards.
    const engine::Sprite gift = popup->itemIcons[0];
    struct LayoutCase {
        const char* name;
        RewardEntry reward;
        std::vector<std::size_t> slots;
        std::vector<std::string> labels;
        std::vector<engine::Sprite> icons;
    };
    // The slots are split by card count: slot 0 for one card, 1 and 2 for two, 3 to 5 for three.
    // When more than three cards are due, the items share one card and the three-card slots are
    // used, so rubies plus three items fill just 3 and 4. With gold, rubies and energy all present
    // those slots are taken, and the merged card is not shown.
    const LayoutCase cases[] = {
        {"one card", {250, 0, 0, {}, {}}, {0}, {"250"}, {popup->coinIcon}},
        {"two cards", {0, 10, 15, {}, {}}, {1, 2}, {"10", "15 mins"}, {popup->rubyIcon, popup->energyIcon}},
        {"gold and two items, each its own icon",
         {100, 0, 0, {100000, 110000}, {1, 2}},
         {3, 4, 5},
         {"100", "1", "2"},
         {popup->coinIcon, popup->itemIcons[1], popup->itemIcons[2]}},
        {"four cards due: the items merge into one generic card",
         {0, 10, 0, {100000, 100300, 101000}, {1, 1, 1}},
         {3, 4},
         {"10", "3"},
         {popup->rubyIcon, gift}},
        {"after a merged reward a single item has its own icon again",
         {0, 0, 0, {102000}, {4}},
         {0},
         {"4"},
         {popup->itemIcons[9]}},
        {"every currency and items: the merged card has no slot left",
         {5, 6, 7, {100000}, {1}},
         {3, 4, 5},
         {"5", "6", "7 mins"},
         {popup->coinIcon, popup->rubyIcon, popup->energyIcon}},
        {"amounts of none make no card", {0, -3, 0, {100000, 110000}, {0, 2}}, {0}, {"2"}, {popup->itemIcons[2]}},
    };
    // The rows run on the same popup, so their order counts: item 102000 comes straight after a
    // merged reward and would show a leftover generic icon if Init did not set the picture again.
    for (const LayoutCase& row : cases) {
        SCOPED_TRACE(row.name);
        popup->Init(row.reward, false, "", nullptr);
        // Stops the test on a wrong layout, because the loop below would otherwise compare labels
        // of slots that are not lit.
        ASSERT_EQ(ShownSlots(), row.slots);
        for (std::size_t index = 0; index < row.slots.size(); ++index) {
            const Card card = CardAt(row.slots[index]);
            EXPECT_EQ(card.label, row.labels[index]);
            EXPECT_EQ(card.icon, row.icons[index]);
        }
        EXPECT_TRUE(popup->rewardPanel.Get()->ActiveSelf());
        popup->OnClickClaim();
        // 0.3 seconds is enough for the panel to finish disappearing, so the next row starts from
        // a closed popup and an empty stack.
        StepSeconds(0.3f);
        EXPECT_FALSE(popup->rewardPanel.Get()->ActiveSelf());
        EXPECT_EQ(registry->StackLenght(), 0);
    }
}

// The first claim pays and runs the callback; the second finds nothing left to claim, so gold
// rises by 30 and not by 60. Energy is given in minutes and kept in seconds, which turns 15 into
// 900.
TEST_F(RewardPopupTest, ClaimCreditsEverythingOnceAndCallsBack)
{
    const int gold = store->Gold();
    const int rubies = store->Ruby();
    int calls = 0;
    popup->Init({30, 4, 15, {100000, 110000}, {25, 3}}, false, "", [&calls] { ++calls; });
    EXPECT_EQ(registry->GetCurrentUi(), UIType::RewardPanel);
    popup->OnClickClaim();
    popup->OnClickClaim();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->Gold(), gold + 30);
    EXPECT_EQ(store->Ruby(), rubies + 4);
    EXPECT_EQ(store->UnlimitedEnergyDuration(), 15 * 60);
    EXPECT_EQ(store->GetItemQuantity(100000), 25);
    EXPECT_EQ(store->GetItemQuantity(110000), 3);
    // Ten props at most per kind; the whole amount is credited all the same.
    EXPECT_EQ(FlyingItems(100000), RewardPanelController::kMaxItemProps);
    EXPECT_EQ(FlyingItems(110000), 3);
    EXPECT_EQ(registry->StackLenght(), 0);
    // Three seconds outlast the props. The credit checked above does not wait for them: it is in
    // the store as soon as the claim returns.
    StepSeconds(3.0f);
    EXPECT_EQ(FlyingItems(100000), 0);
}

// The offer needs three things together: the caller asks for it, a video is ready and the
// placement has quota left. Each refusing row takes away just one of them.
TEST_F(RewardPopupTest, TheVideoIsOfferedOnlyWhenAskedReadyAndWithinQuota)
{
    struct OfferCase {
        const char* name;
        bool canDouble;
        bool ready;
        const char* placement;
        bool offered;
    };
    // One completed view is the whole quota of "spent", so the last row is refused although a
    // video is ready.
    broker->OnWatchAdsCompleted("spent");
    const OfferCase cases[] = {
        {"asked, ready, within quota", true, true, "default", true},
        {"not asked", false, true, "default", false},
        {"no video ready", true, false, "default", false},
        {"placement's quota used up", true, true, "spent", false},
    };
    for (const OfferCase& row : cases) {
        SCOPED_TRACE(row.name);
        ads->ready = row.ready;
        popup->Init({10, 0, 0, {}, {}}, row.canDouble, row.placement, nullptr);
        EXPECT_EQ(popup->IsVideoOffered(), row.offered);
        EXPECT_EQ(Shown(popup->videoRewardBtn), row.offered);
        // Two claim buttons share the job: claim1Btn accompanies the video button and claimBtn
        // replaces the pair when there is no offer, so exactly one of them is visible.
        EXPECT_EQ(Shown(popup->claim1Btn), row.offered);
        EXPECT_EQ(Shown(popup->claimBtn), !row.offered);
        popup->OnClickClaim();
        StepSeconds(0.3f);
    }
}

// The earned video claims the popup by itself with doubled amounts: 50 rubies become 100, 60
// minutes become 120 and are stored as 7200 seconds, and 2 items become 4. The view is booked on
// the placement passed to Init.
TEST_F(RewardPopupTest, AnEarnedVideoDoublesTheRewardAndCountsThePlacement)
{
    const int rubies = store->Ruby();
    int calls = 0;
    popup->Init({0, 50, 60, {100000}, {2}}, true, "default", [&calls] { ++calls; });
    ASSERT_TRUE(popup->IsVideoOffered());
    // Presses the button instead of calling its handler, so the wiring from the button to the ad
    // request is covered too.
    ASSERT_TRUE(popup->videoRewardBtn.Get()->Press());
    ASSERT_EQ(ads->shows.size(), 1u);
    ads->Earn(0);
    StepSeconds(0.2f);
    EXPECT_EQ(store->Ruby(), rubies + 100);
    EXPECT_EQ(store->UnlimitedEnergyDuration(), 120 * 60);
    EXPECT_EQ(store->GetItemQuantity(100000), 4);
    EXPECT_EQ(broker->Placements().at("default").viewCount, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(registry->StackLenght(), 0);
}

// A video's reward counts just for the opening that started it. Once that opening is claimed, by
// button or back key, a late reward is ignored even if the popup is open again: the third row pays
// the first opening's 10 and nothing of the second one's 7.
TEST_F(RewardPopupTest, AVideoEndingTooLatePaysNothing)
{
    struct LateCase {
        const char* name;
        // What happens between the video's start and its reward.
        std::function<void(RewardPanelController&)> meanwhile;
        int goldPaid;
    };
    const LateCase cases[] = {
        {"the reward was claimed by hand", [](RewardPanelController& p) { p.OnClickClaim(); }, 10},
        {"the back key claimed it", [](RewardPanelController& p) { p.OnHide(); }, 10},
        {"claimed, then the popup opened again for another reward",
         [](RewardPanelController& p) {
             p.OnClickClaim();
             p.Init({7, 0, 0, {}, {}}, false, "", nullptr);
         },
         10},
    };
    for (const LateCase& row : cases) {
        SCOPED_TRACE(row.name);
        const int gold = store->Gold();
        // Earlier shows are dropped so that index 0 is this row's video.
        ads->shows.clear();
        popup->Init({10, 0, 0, {}, {}}, true, "default", nullptr);
        popup->OnClickWatchAds();
        ASSERT_EQ(ads->shows.size(), 1u);
        row.meanwhile(*popup);
        ads->Earn(0);
        StepSeconds(0.2f);
        EXPECT_EQ(store->Gold(), gold + row.goldPaid);
        // The later opening is still open and unpaid.
        if (popup->canClaimReward) {
            // Reached in the third row alone, as the other two leave nothing to claim. An amount
            // of 7 shows that the late video did not double the new reward either.
            EXPECT_EQ(popup->goldAmount, 7);
            EXPECT_EQ(registry->GetCurrentUi(), UIType::RewardPanel);
            popup->HidePopup();
        }
        StepSeconds(0.3f);
        EXPECT_EQ(registry->StackLenght(), 0);
        // Clears the placement's views, since a view booked in one row could put "default" into
        // its cooldown and keep the next row from starting a video.
        broker->ResetAdsCount("default");
    }
}

// Amounts stop at INT_MAX instead of overflowing. INT_MAX / 2 + 1 is 1073741824, whose double is
// one more than INT_MAX, and INT_MAX - 5 plus 10 would pass it by 5. The popup's own doubling
// keeps the same limit, and a huge amount still sends out no more than the capped number of props.
TEST_F(RewardPopupTest, DoublingHoldsAtTheLargestAmount)
{
    EXPECT_EQ(RewardEntry::Doubled(21), 42);
    EXPECT_EQ(RewardEntry::Doubled(INT_MAX / 2 + 1), INT_MAX);
    EXPECT_EQ(RewardEntry::Added(INT_MAX - 5, 10), INT_MAX);
    popup->Init({0, 0, 0, {100000}, {INT_MAX / 2 + 10}}, true, "default", nullptr);
    popup->OnClickWatchAds();
    ads->Earn(0);
    StepSeconds(0.2f);
    EXPECT_EQ(store->GetItemQuantity(100000), INT_MAX);
    EXPECT_EQ(FlyingItems(100000), RewardPanelController::kMaxItemProps);
}

// The back key counts as a claim and takes just the popup's own entry off the stack. While the
// panel is still disappearing, further OnHide and HidePopup calls must neither pop the entry
// underneath nor pay the 40 gold again.
TEST_F(RewardPopupTest, BackKeyClaimsOnceAndTheClosingPopupLeavesTheStackAlone)
{
    PanelBelow* below = engine.CreateObject("Below")->AddComponent<PanelBelow>();
    // Puts the plain panel on the stack as ShopPanel, which makes the popup the second entry.
    registry->SetUIShop(below);
    const int gold = store->Gold();
    popup->Init({40, 0, 0, {}, {}}, true, "default", nullptr);
    ASSERT_EQ(registry->StackLenght(), 2);
    PressBack();
    EXPECT_EQ(store->Gold(), gold + 40);
    EXPECT_EQ(registry->Stack(), std::vector<UIType>{UIType::ShopPanel});
    EXPECT_EQ(below->hides, 0);
    // Still disappearing: its own back key hides nothing more and pops nothing else.
    popup->OnHide();
    popup->HidePopup();
    EXPECT_EQ(registry->Stack(), std::vector<UIType>{UIType::ShopPanel});
    EXPECT_EQ(store->Gold(), gold + 40);
    StepSeconds(0.3f);
    EXPECT_FALSE(popup->rewardPanel.Get()->ActiveSelf());
}

// The callback opens the popup again while its first opening is still closing. The pending close
// belongs to the old opening and must not hide the new one, so after 0.3 seconds the panel is
// still up with a single stack entry.
TEST_F(RewardPopupTest, APopupReopenedFromItsCallbackStaysOpen)
{
    popup->Init({5, 0, 0, {}, {}}, false, "", [this] { popup->Init({0, 3, 0, {}, {}}, false, "", nullptr); });
    popup->OnClickClaim();
    StepSeconds(0.3f);
    EXPECT_TRUE(popup->rewardPanel.Get()->ActiveSelf());
    EXPECT_EQ(registry->Stack(), std::vector<UIType>{UIType::RewardPanel});
    popup->OnHide();
    EXPECT_EQ(registry->StackLenght(), 0);
}

// The cost is the missing gold divided by 20 with the remainder dropped, and at least 1. So 39
// missing gives 1, 40 gives 2, and 15 would give 0 but is raised to 1. Holding more gold than the
// price also gives 1, not a negative number.
TEST_F(RewardPopupTest, MissingGoldCostsOneRubyPerTwentyAndAtLeastOne)
{
    struct CoverCase {
        const char* name;
        int price;
        int gold;
        int rubies;
    };
    const CoverCase cases[] = {
        {"15 missing", 1000, 985, 1},
        {"500 missing", 1000, 500, 25},
        {"39 missing, truncated", 100, 61, 1},
        {"40 missing", 100, 60, 2},
        {"nothing missing", 100, 200, 1},
    };
    for (const CoverCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(game::UpgradeWithRubyPanel::RubiesFor(row.price, row.gold), row.rubies);
    }
}

// 500 gold is missing, which costs 25 of the 30 rubies and leaves 5; the 500 gold in hand is spent
// as well. The first press uses up the opening, so the second press and the close change nothing.
// The closed flag stays 0 because it marks leaving without paying.
TEST_F(RewardPopupTest, PayingWithRubiesActsOncePerOpening)
{
    auto* panel = engine.FindObjectOfType<game::UpgradeWithRubyPanel>();
    store->SetGold(500);
    store->SetRuby(30);
    int upgrades = 0;
    panel->Init(1000, [&upgrades] { ++upgrades; }, "upgrade.machine");
    EXPECT_EQ(panel->ruby, 25);
    EXPECT_EQ(panel->goldAmount.Get()->text, "500/1000");
    EXPECT_EQ(registry->GetCurrentUi(), UIType::UpgradeWithRubyPanel);
    panel->OnClickUpgrade();
    panel->OnClickUpgrade();
    panel->OnClickClose();
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(store->Ruby(), 5);
    EXPECT_EQ(store->Gold(), 0);
    EXPECT_EQ(registry->StackLenght(), 0);
    EXPECT_EQ(Settings().GetInt(game::UpgradeWithRubyPanel::kClosedKey), 0);
    StepSeconds(0.3f);
    EXPECT_FALSE(panel->panel.Get()->ActiveSelf());
}

// The price is again 25 rubies, with 3 in hand. The press opens the shop on top and leaves the
// panel open beneath it, so the player returns to the same offer after the shop; neither currency
// is touched.
TEST_F(RewardPopupTest, TooFewRubiesOpensTheRubyShopAndSpendsNothing)
{
    auto* panel = engine.FindObjectOfType<game::UpgradeWithRubyPanel>();
    store->SetGold(500);
    store->SetRuby(3);
    int upgrades = 0;
    panel->Init(1000, [&upgrades] { ++upgrades; }, "upgrade.machine");
    panel->OnClickUpgrade();
    EXPECT_EQ(upgrades, 0);
    EXPECT_EQ(store->Ruby(), 3);
    EXPECT_EQ(store->Gold(), 500);
    EXPECT_TRUE(panel->IsOpen());
    game::ShopController* shop = game::ShopController::Find(engine);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_TRUE(shop->rubyPanel.IsAlive()) << "on the ruby tab";
    EXPECT_EQ(registry->GetCurrentUi(), UIType::ShopPanel);
    // The shop is closed first because the back key acts on the top of the stack and has to reach
    // the ruby panel.
    shop->OnClickClose();
    // Closing without paying is noted for the detail panel.
    PressBack();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(Settings().GetInt(game::UpgradeWithRubyPanel::kClosedKey), 1);
    EXPECT_EQ(registry->StackLenght(), 0);
}

// This panel does not enter the UI stack, which stays empty until the shop opens. Two presses open
// the shop once, and a new Init arms the button again.
TEST_F(RewardPopupTest, NeedRubiesLeadsToTheShopOncePerOpening)
{
    auto* panel = engine.FindObjectOfType<game::NeedRubyPanel>();
    panel->Init(12);
    EXPECT_EQ(panel->rubyAmount.Get()->text, "12");
    EXPECT_EQ(registry->StackLenght(), 0);
    panel->OnClickBuy();
    panel->OnClickBuy();
    game::ShopController* shop = game::ShopController::Find(engine);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(registry->Stack(), std::vector<UIType>{UIType::ShopPanel}) << "opened once";
    StepSeconds(0.3f);
    EXPECT_FALSE(panel->panel.Get()->ActiveSelf());
    shop->OnClickClose();
    StepSeconds(0.2f);
    EXPECT_FALSE(shop->shopPanel.Get()->ActiveSelf());
    panel->Init(4);
    panel->OnClickBuy();
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(registry->Stack(), std::vector<UIType>{UIType::ShopPanel});
}

// Needs no scene, as the row follows from the chapter number alone. In the rows tested, chapters 1
// to 6 give 10 rubies and 15 minutes, 7 to 10 give 15 and 30, 11 and 12 give 20 and 45. Chapters
// 6, 10 and 12 pay their row but reveal nothing, and numbers outside 1 to 12 get the smallest
// reward without a reveal.
TEST(NewRestaurantRewardTest, EachChapterPaysItsRow)
{
    struct RowCase {
        int chapter;
        int rubies;
        int minutes;
        bool revealsNext;
    };
    const RowCase cases[] = {
        {1, 10, 15, true},   {5, 10, 15, true},   {6, 10, 15, false},  {7, 15, 30, true},
        {10, 15, 30, false}, {11, 20, 45, true},  {12, 20, 45, false}, {13, 10, 15, false},
        {40, 10, 15, false}, {0, 10, 15, false},  {-2, 10, 15, false},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE("chapter " + std::to_string(row.chapter));
        const RewardEntry::NewRestaurant reward = RewardEntry::ForNewRestaurant(row.chapter);
        EXPECT_EQ(reward.rubies, row.rubies);
        EXPECT_EQ(reward.unlimitedEnergyTime, row.minutes);
        EXPECT_EQ(reward.revealsNext, row.revealsNext);
    }
}

}  // namespace

// --- The surprise box ---

class ChallengeBoxTest : public RewardPopupTest {
protected:
    // The base constructor has already loaded the menu by now, so the box can be found.
    ChallengeBoxTest() { box = engine.FindObjectOfType<game::ChallengeBoxPanelController>(); }

    bool BoxShown() const { return box->SurpriseBoxPanel.Get()->ActiveSelf(); }
    bool RewardShown() const { return popup->rewardPanel.Get()->ActiveSelf(); }
    // A pointer tap, as the player's: the box picture itself must take it.
    void TapBox() { ASSERT_TRUE(Tap(game::RewardPopupTemplates::kChallengeBoxButton)); }

    // Takes the newest event, so a test that loops reads the record of its current row and not of
    // an earlier one. Without such an event the result is a default record.
    services::AnalyticsRecord LastEarnedRuby()
    {
        const std::vector<services::AnalyticsRecord> earned =
            BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "earn_ruby");
        return earned.empty() ? services::AnalyticsRecord{} : earned.back();
    }

    game::ChallengeBoxPanelController* box = nullptr;
};

// Keys ending in 1 belong to a new restaurant and those ending in 2 to a challenge box. Init picks
// the texts anew, so removing the localization service between rows is enough to bring up the
// built-in ones.
TEST_F(ChallengeBoxTest, TheBoxShowsTheTextsOfItsKindOrTheirFallbacks)
{
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(engine.FindObjectsOfType<game::ChallengeBoxPanelController>().size(), 1u);
    EXPECT_FALSE(BoxShown());
    struct TextCase {
        const char* name;
        bool unlockRes;
        bool translated;
        const char* title;
        const char* description;
    };
    const TextCase cases[] = {
        {"new restaurant, translated", true, true, "T1", "D1"},
        {"challenge box, translated", false, true, "T2", "D2"},
        {"new restaurant, fallback", true, false, "New Restaurant",
         "Congratulations, you've unlocked a new restaurant!"},
        {"challenge box, fallback", false, false, "Challenge Box", "Congratulations ! You have passed the challenge !"},
    };
    WriteResource("localization/en", R"({"challenge_box_title_1":"T1","challenge_box_description_1":"D1",)"
                                     R"("challenge_box_title_2":"T2","challenge_box_description_2":"D2"})");
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.translated) {
            engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        } else {
            engine.Services().Remove<services::Localization>();
        }
        box->Init(row.unlockRes, 0, 10, 30);
        EXPECT_TRUE(BoxShown());
        EXPECT_EQ(box->title.Get()->text, row.title);
        EXPECT_EQ(box->description.Get()->text, row.description);
    }
}

TEST_F(ChallengeBoxTest, OpeningIgnoresASecondTapAndHandsTheStoredRewardOnAfterTwoSeconds)
{
    const std::vector<int> ids = {100000};
    const std::vector<int> amounts = {2};
    box->Init(false, 40, 10, 30, &ids, &amounts);
    TapBox();
    EXPECT_TRUE(box->isClick);
    EXPECT_EQ(box->boxSkeletonGraphic.Get()->GetCurrent(0)->animationName, "start");
    StepSeconds(1.0f);
    TapBox();
    StepSeconds(0.9f);
    EXPECT_TRUE(BoxShown());
    EXPECT_FALSE(RewardShown());
    StepSeconds(0.2f);
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(box->isClick);
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(popup->goldAmount, 40);
    EXPECT_EQ(popup->rubyAmount, 10);
    EXPECT_EQ(popup->unlimitedEnergyTime, 30);
    EXPECT_EQ(popup->itemIds, ids);
    EXPECT_EQ(popup->itemAmounts, amounts);
    EXPECT_TRUE(popup->IsVideoOffered());
    EXPECT_EQ(popup->adsName, "default");
    const services::AnalyticsRecord earned = LastEarnedRuby();
    EXPECT_EQ(std::get<std::string>(earned.Find("source")->value), "ruby.challenge.box");
    EXPECT_EQ(std::get<std::int64_t>(earned.Find("amount")->value), 10);
    // The second tap opened nothing more: one reward popup opening.
    const std::uint64_t opening = popup->Opening();
    // An opening begun by the second tap would end 3 seconds after the first tap. This wait runs
    // to 4.6, so a second hand-over would show up as a changed opening number.
    StepSeconds(2.5f);
    EXPECT_EQ(popup->Opening(), opening);
}

// Init gets no amounts here: the reward comes from the store's current chapter, which is set
// before Init. The ruby balance is read before the box opens and has risen by exactly one row
// after the claim, so the opening itself pays nothing.
TEST_F(ChallengeBoxTest, ANewRestaurantPaysTheRowOfTheCurrentChapter)
{
    struct ChapterCase {
        int chapter;
        int rubies;
        int minutes;
        bool revealsNext;
    };
    const ChapterCase cases[] = {{1, 10, 15, true},  {6, 10, 15, false},  {8, 15, 30, true},  {10, 15, 30, false},
                                 {11, 20, 45, true}, {12, 20, 45, false}, {13, 10, 15, false}};
    int reveals = 0;
    box->openNextRestaurant = [&reveals] { ++reveals; };
    for (const ChapterCase& row : cases) {
        SCOPED_TRACE("chapter " + std::to_string(row.chapter));
        store->currentChapter = row.chapter;
        const int rubies = store->Ruby();
        box->Init(true);
        TapBox();
        StepSeconds(2.1f);
        ASSERT_TRUE(RewardShown());
        EXPECT_EQ(popup->goldAmount, 0);
        EXPECT_EQ(popup->rubyAmount, row.rubies);
        EXPECT_EQ(popup->unlimitedEnergyTime, row.minutes);
        EXPECT_TRUE(popup->itemIds.empty());
        const services::AnalyticsRecord earned = LastEarnedRuby();
        EXPECT_EQ(std::get<std::string>(earned.Find("source")->value), "ruby.new.res");
        EXPECT_EQ(std::get<std::int64_t>(earned.Find("amount")->value), row.rubies);
        // Counted just before the claim, so the reveal has to happen in the claim itself to be
        // seen.
        const int before = reveals;
        popup->OnClickClaim();
        EXPECT_EQ(store->Ruby(), rubies + row.rubies);
        EXPECT_EQ(reveals, before + (row.revealsNext ? 1 : 0));
        StepSeconds(0.3f);
    }
}

TEST_F(ChallengeBoxTest, AChallengeBoxStartsTheChallengePackOnlyPastLevelOneThree)
{
    int starts = 0;
    box->startChallengePack = [&starts] { ++starts; };
    // The value serves both as the state of level 1-3 and as the expected count. The counter is
    // not reset: the pass with 0 adds nothing and the pass with 1 adds one, so the total matches
    // both times.
    for (const int stages : {0, 1}) {
        SCOPED_TRACE("level 1-3 at " + std::to_string(stages) + " stages");
        store->SetLevelState(1, 3, stages);
        box->Init(false, 0, 5, 0);
        TapBox();
        StepSeconds(2.1f);
        ASSERT_TRUE(RewardShown());
        popup->OnClickClaim();
        EXPECT_EQ(starts, stages);
        StepSeconds(0.3f);
    }
}
