/*
 * Tests the boosters in a small level scene: the boost panel with its toggles, the buy popup, the
 * ice cream and the pudding, with one last test in a full restaurant scene. Owned units and rubies
 * live in the progress store, while the boosters active in a level are listed in the level
 * catalogue. Toggles only collect ids; Continue takes the units and moves the ids to the
 * catalogue. Most tests stock the store first, then load the scene and step time past the panel
 * and hand-over delays.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StoreFixture.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/play/CustomerController.h"
#include "game/play/CustomerFactory.h"
#include "game/play/GameController.h"
#include "game/play/boosters/BuyBoostController.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "game/play/boosters/GamePlayItemBtn.h"
#include "game/play/boosters/IceCreamItem.h"
#include "game/play/boosters/PuddingItemController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/BoosterParts.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"
#include "support/TempDir.h"

namespace {

using game::BuyBoostController;
using game::CustomerController;
using game::GamePlayBuyItemPanelController;
using services::AnalyticsRecord;

// These ids must match the item table below. The scene objects carry them in their names too, as
// in "Toggle100000" and "Active100000".
constexpr int kAntiOverCook = 100000;
constexpr int kDoubleCoin = 110000;
constexpr int kInstantCook = 120000;
constexpr int kAutoServe = 130000;
constexpr int kPudding = 101000;
constexpr int kIceCream = 102000;
constexpr const char* kSceneName = "BoosterRig";

// Double Coin has no price, Auto Serve unlocks only after level 1-2 is won.
constexpr std::string_view kItems = R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_1","cost":0},
 {"id":120000,"itemName":"Instant_Cook","unlock":"1_1","cost":30},
 {"id":130000,"itemName":"AutoServe","unlock":"1_3","cost":25},
 {"id":101000,"itemName":"Pudding","unlock":"1_1","cost":25},
 {"id":102000,"itemName":"IceCream","unlock":"1_1","cost":20}]})";

// Level 1-3 is a hearts level; patience 30 s on every stage.
constexpr std::string_view kHeartsLevel =
    R"({"chapter":1,"id":3,"key":1,"objectiveType":[2,2,2],"objective":[10,20,30],"limitType":[1,1,1],)"
    R"("limit":[60,60,60],"conditionType":[0,0,0],"experiences":[50,50,50],"waves":["1_1","1_2","2_2"],)"
    R"("foodSpawnPercents":["101_100","101_100","101_100"],"customerSpeed":[1,1,1],)"
    R"("customerIntervals":[5,5,4],"customerWaitTime":[30,30,30]})";

// A level scene reduced to what the boosters meet: the two canvases, the flow (counting only),
// the customer spawner and the booster parts.
void BuildRig(engine::Scene& scene)
{
    // Runs when the scene is loaded, not when it is registered, so the store, the catalogue and
    // the panel stack from the fixture already exist. Both canvases have to be in the context
    // before BuildBoosterParts is called with it.
    engine::Engine& engine = scene.GetEngine();
    game::LevelSceneContext context{scene};
    context.hudCanvas = game::UiKit::MakeCanvas(scene, "CanvasHud", 10);
    context.panelCanvas = game::UiKit::MakeCanvas(scene, "CanvasPanels", 20);
    engine.CreateObject("GameController")->AddComponent<game::GameController>();
    engine.CreateObject("CustomerFactory")->AddComponent<game::CustomerFactory>();
    game::BuildBoosterParts(context);
}

// Prepares the data and registers the small scene without loading it, so that a test can still add
// items, rubies or active boosters that the scene should find at its start.
class BoosterTest : public tests::StoreFixture {
protected:
    // The level id picks the patience rules: 1 for an ordinary level, 3 for the hearts level
    // written below. Both resources are written before the store starts and the level is loaded,
    // as those read them.
    explicit BoosterTest(int levelId = 1)
    {
        WriteResource("item_config", kItems);
        WriteResource("LevelsData/level_1_3", kHeartsLevel);
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        store->currentChapter = 1;
        catalogue = game::LevelDataController::Instance(engine);
        catalogue->LoadLevel(1, levelId);
        // No booster may count as active before a test commits one or puts it in the list itself.
        catalogue->items.clear();
        // A ruby popup stand-in, so the shortage path has something to open.
        engine.Templates().Register(std::string(game::GamePlayBuyRuby::kTemplateName), [](engine::Object& root) {
            root.AddComponent<game::GamePlayBuyRuby>();
        });
        engine.Scenes().Register(kSceneName, BuildRig);
    }

    // Kept apart from the constructor because stock must be in place before the scene starts. It
    // returns void since ASSERT_NE leaves the function without a value.
    void LoadRig()
    {
        ASSERT_NE(engine.Scenes().LoadScene(kSceneName), nullptr);
        StepFrames(1);
        boost = BuyBoostController::Find(engine);
        ASSERT_NE(boost, nullptr);
    }

    // "Name" or "Name/child/...": the first object of that name, then a path below it.
    engine::Object* FindPath(std::string_view path) const
    {
        // Without a slash the position is npos, and substr then yields the whole path as the name.
        // Inactive objects are included so that hidden parts can be found and checked.
        const std::size_t slash = path.find('/');
        engine::Object* object = engine.FindObjectIncludingInactive(path.substr(0, slash));
        if (object && slash != std::string_view::npos) {
            object = object->Find(path.substr(slash + 1));
        }
        return object;
    }

    bool Shown(std::string_view path) const
    {
        // An object that does not exist counts as not shown, so a negative check also passes on a
        // misspelt name; pair it with a positive one where possible.
        engine::Object* object = FindPath(path);
        return object && object->ActiveInHierarchy();
    }

    GamePlayBuyItemPanelController* OpenPopup() const
    {
        return engine.FindObjectOfType<GamePlayBuyItemPanelController>();
    }

    CustomerController* AddCustomer(const char* name, float remainTime)
    {
        // Patience is full at 30 seconds, which puts the ice-cream threshold at 6 on an ordinary
        // level and at 15 on a hearts level. Joining the factory's active list is what makes the
        // customer visible to the boosters.
        auto* customer = engine.CreateObject(name)->AddComponent<CustomerController>();
        customer->waitTime = 30.0f;
        customer->remainTime = remainTime;
        customer->isWaiting = true;
        game::CustomerFactory::Instance(engine)->AddActiveCustomer(*customer);
        return customer;
    }

    std::size_t EventCount(std::string_view name)
    {
        return BackEnd().Recorder().Find(AnalyticsRecord::Kind::Event, name).size();
    }

    std::string CountText(const char* button) const
    {
        engine::Object* object = FindPath(std::string(button) + "/CountBadge/Count");
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        // The question mark can never equal a number, so a missing badge fails the comparison
        // instead of passing as zero.
        return text ? text->text : std::string("?");
    }

    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    BuyBoostController* boost = nullptr;
};

// --- Boost panel and toggles ---

TEST_F(BoosterTest, BoostButtonAppearsAtTheFourSecondMark)
{
    LoadRig();
    StepSeconds(3.9f);
    EXPECT_FALSE(Shown("BoostButton"));
    StepSeconds(0.2f);
    EXPECT_TRUE(Shown("BoostButton"));
}

// Ticks are provisional until Continue: the list of pending ids changes with the toggles while the
// stock stays untouched. On Continue each pending booster costs one unit, so 2 becomes 1 and 1
// becomes 0, and the pending list is emptied, which is why the second press finds nothing to
// spend.
TEST_F(BoosterTest, TicksAreCommittedOnceWhenTheBoostPanelCloses)
{
    store->AddItem(kAntiOverCook, 2);
    store->AddItem(kInstantCook, 1);
    LoadRig();
    StepSeconds(4.5f);
    ASSERT_TRUE(Tap("BoostButton"));
    EXPECT_TRUE(Shown("BoostPanel"));
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);

    ASSERT_TRUE(Tap("Toggle100000"));
    // Tick, untick, tick: pending once.
    ASSERT_TRUE(Tap("Toggle120000"));
    ASSERT_TRUE(Tap("Toggle120000"));
    ASSERT_TRUE(Tap("Toggle120000"));
    EXPECT_EQ(boost->activeItems, (std::vector<int>{kAntiOverCook, kInstantCook}));
    EXPECT_EQ(store->GetItemQuantity(kAntiOverCook), 2) << "nothing is spent before Continue";

    ASSERT_TRUE(Tap("ContinueButton"));
    // A second press while the panel closes spends nothing more.
    boost->OnClickContinue();
    EXPECT_EQ(store->GetItemQuantity(kAntiOverCook), 1);
    EXPECT_EQ(store->GetItemQuantity(kInstantCook), 0);
    EXPECT_TRUE(catalogue->CheckItemActive(kAntiOverCook));
    EXPECT_TRUE(catalogue->CheckItemActive(kInstantCook));
    EXPECT_FALSE(catalogue->CheckItemActive(kDoubleCoin));
    EXPECT_TRUE(boost->activeItems.empty());
    EXPECT_EQ(EventCount("pause_panel"), 2u);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);

    // The closing takes a moment of its own, although the units, the active list and the time
    // scale were settled in the tap.
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("BoostPanel"));
    EXPECT_TRUE(Shown("Active100000"));
    EXPECT_TRUE(Shown("Active120000"));
    EXPECT_FALSE(Shown("Active110000"));

    // Opened again: the committed ones are ticked and frozen, and closing spends nothing more.
    ASSERT_TRUE(Tap("BoostButton"));
    EXPECT_TRUE(Shown("Toggle100000/Tick"));
    // Tapping a committed booster must not make it pending again, or the next Continue would take
    // a second unit and list the id twice.
    ASSERT_TRUE(Tap("Toggle100000"));
    EXPECT_TRUE(boost->activeItems.empty());
    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_EQ(store->GetItemQuantity(kAntiOverCook), 1);
    EXPECT_EQ(std::count(catalogue->items.begin(), catalogue->items.end(), kAntiOverCook), 1);
}

TEST_F(BoosterTest, FourActiveBoostersHideTheBoostButtonFromTheFirstClose)
{
    // Written straight into the catalogue, so the boosters are active without owning or spending a
    // unit.
    catalogue->items = {kAntiOverCook, kDoubleCoin, kInstantCook, kAutoServe};
    LoadRig();
    StepSeconds(4.1f);
    // The unlocked anti-burn booster brings the button back after the icon refresh.
    EXPECT_TRUE(Shown("BoostButton"));
    EXPECT_TRUE(Shown("Active130000"));
    ASSERT_TRUE(Tap("BoostButton"));
    ASSERT_TRUE(Tap("ContinueButton"));
    StepSeconds(0.3f);
    EXPECT_FALSE(Shown("BoostButton"));
}

// The stock is checked again at the commit and not just at the tick. The last unit is taken away
// between the two, and the booster must then neither become active nor push the count below zero.
TEST_F(BoosterTest, ATickWhoseUnitIsGoneByTheCommitGrantsNothing)
{
    store->AddItem(kInstantCook, 1);
    LoadRig();
    StepSeconds(4.1f);
    ASSERT_TRUE(Tap("BoostButton"));
    ASSERT_TRUE(Tap("Toggle120000"));
    store->UseItem(kInstantCook, 1);
    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_FALSE(catalogue->CheckItemActive(kInstantCook));
    EXPECT_EQ(store->GetItemQuantity(kInstantCook), 0);
}

// A clock that is already burning reads the active boosters no more by itself, so the commit has
// to switch it. The clock that is not burning keeps its anti-burn face hidden.
TEST_F(BoosterTest, CommittingAntiOverCookSwitchesBurningClocksAtOnce)
{
    store->AddItem(kAntiOverCook, 1);
    LoadRig();
    // Builds a machine clock with a hidden "Anti" child and returns the child, whose active flag
    // is what the test looks at.
    auto makeClock = [this](const char* name, bool burning) {
        engine::Object* object = engine.CreateObject(name);
        auto* clock = object->AddComponent<game::MachineClockController>();
        engine::Object* anti = object->CreateChild("Anti");
        anti->SetActive(false);
        clock->antiClock = anti;
        clock->isInRedFire = burning;
        return anti;
    };
    engine::Object* burningAnti = makeClock("Burning", true);
    engine::Object* workingAnti = makeClock("Working", false);
    StepSeconds(4.1f);
    ASSERT_TRUE(Tap("BoostButton"));
    ASSERT_TRUE(Tap("Toggle100000"));
    ASSERT_TRUE(Tap("ContinueButton"));
    EXPECT_TRUE(burningAnti->ActiveSelf());
    EXPECT_FALSE(workingAnti->ActiveSelf());
}

// An unowned booster has two outcomes. Auto Serve is still locked and opens no popup, while an
// unlocked one opens the buy popup for its id. Neither becomes pending.
TEST_F(BoosterTest, ToggleWithNoneOwnedOpensTheBuyPopupAndALockedOneStaysOff)
{
    LoadRig();
    StepSeconds(4.5f);
    ASSERT_TRUE(Tap("BoostButton"));

    ASSERT_TRUE(Tap("Toggle130000"));
    EXPECT_TRUE(boost->activeItems.empty());
    EXPECT_EQ(OpenPopup(), nullptr) << "a locked booster only explains how to unlock it";

    ASSERT_TRUE(Tap("Toggle100000"));
    EXPECT_TRUE(boost->activeItems.empty());
    EXPECT_FALSE(Shown("Toggle100000/Tick"));
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(OpenPopup()->itemId, kAntiOverCook);
    EXPECT_EQ(game::UIController::Instance(engine)->GetCurrentUi(), game::UIType::BuyItemPanel);
}

// --- Buy popup ---

TEST_F(BoosterTest, BuyPopupSellsThreeUnitsForRubiesOnlyWhenPricedAndAffordable)
{
    struct Row {
        const char* label;
        int itemId;
        int rubies;
        int unitsAfter;
        int rubiesAfter;
        bool closes;
        bool rubyPopup;
        bool priced;
    };
    const Row rows[] = {
        {"priced and affordable", kAntiOverCook, 50, 3, 40, true, false, true},
        {"exactly affordable", kInstantCook, 30, 3, 0, true, false, true},
        {"no positive cost: not for sale", kDoubleCoin, 50, 0, 50, false, false, false},
        {"unknown item: not for sale", 999999, 50, 0, 50, false, false, false},
        {"too few rubies: the ruby popup opens", kAntiOverCook, 9, 0, 9, false, true, true},
    };
    LoadRig();
    engine::Object* canvas = engine.FindObject("CanvasPanels");
    ASSERT_NE(canvas, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        store->SetRuby(row.rubies);
        auto* popup = GamePlayBuyItemPanelController::Spawn(row.itemId, *canvas);
        ASSERT_NE(popup, nullptr);
        // A sold popup destroys itself after its closing delay, so later steps ask this weak
        // reference instead of using the raw pointer.
        const engine::WeakRef<GamePlayBuyItemPanelController> weak = popup;
        popup->OnClickBuy();
        // A second press of the same popup never buys twice.
        popup->OnClickBuyAndUse();
        EXPECT_EQ(store->GetItemQuantity(row.itemId), row.unitsAfter);
        EXPECT_EQ(store->Ruby(), row.rubiesAfter);
        EXPECT_EQ(popup->IsClosing(), row.closes);
        // The button is disabled by a missing price alone. With too few rubies it stays usable,
        // since the press is what leads to the ruby popup.
        EXPECT_EQ(popup->buyButton->interactable, row.priced);
        EXPECT_EQ(engine.FindObjectOfType<game::GamePlayBuyRuby>() != nullptr, row.rubyPopup);
        StepSeconds(0.3f);
        EXPECT_EQ(weak.IsAlive(), !row.closes);
        // Popups that sold nothing are still open and are closed by hand, so the next row starts
        // from an empty screen.
        if (auto* open = weak.Get()) {
            open->OnClickClose();
            StepSeconds(0.3f);
        }
        EXPECT_FALSE(weak.IsAlive());
        // A ruby popup left from this row would make the next row's check see one it did not open.
        if (auto* ruby = engine.FindObjectOfType<game::GamePlayBuyRuby>()) {
            ruby->OnClickClose();
            StepFrames(1);
        }
        // Takes back the three units bought. The first booster appears again in the last row,
        // which expects none owned.
        store->UseItem(row.itemId, 10);
    }
    // One report per sale, and just the first two rows sell.
    EXPECT_EQ(EventCount("spend_ruby"), 2u);
}

// The popup takes its ruby text from the store when it opens and follows later changes, so rubies
// bought while it is open show at once.
TEST_F(BoosterTest, BuyPopupFollowsTheRubyCount)
{
    LoadRig();
    store->SetRuby(12);
    auto* popup = GamePlayBuyItemPanelController::Spawn(kInstantCook, *engine.FindObject("CanvasPanels"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->rubyText->text, "12");
    EXPECT_EQ(popup->costText->text, "30");
    store->SetRuby(70);
    EXPECT_EQ(popup->rubyText->text, "70");
}

// --- Ice cream ---

class IceCreamTest : public BoosterTest {
protected:
    // Passes the level on, so the hearts-level fixture below can reuse all of this with another
    // threshold.
    explicit IceCreamTest(int levelId = 1) : BoosterTest(levelId) {}
};

// A fifth of 30 is 6 and the patience must lie below it: 6 is not, 5 and 4 are, and the lowest
// wins. With a single unit in stock one customer is served.
TEST_F(IceCreamTest, OnlyTheLeastPatientCustomerBelowTheThresholdGetsTheLastOne)
{
    store->AddItem(kIceCream, 1);
    LoadRig();
    // Threshold: a fifth of 30 s.
    CustomerController* calm = AddCustomer("Calm", 6.0f);
    CustomerController* low = AddCustomer("Low", 5.0f);
    CustomerController* lower = AddCustomer("Lower", 4.0f);
    StepFrames(1);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 0);
    EXPECT_EQ(EventCount("use_icecream"), 1u);
    // The unit and the event are booked as soon as the ice cream sets off, while the patience is
    // refilled on arrival. The exact values below rely on patience not running down by itself in
    // this rig.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(lower->remainTime, 30.0f);
    EXPECT_FLOAT_EQ(low->remainTime, 5.0f);
    EXPECT_FLOAT_EQ(calm->remainTime, 6.0f);
    EXPECT_EQ(CountText("IceCreamButton"), "0");
}

// A tutorial customer with the least patience blocks the automatic ice cream altogether, even at 1
// second. The tutorial's direct call skips that check and the threshold, spends one unit and sends
// no use event.
TEST_F(IceCreamTest, PatienceAtTheThresholdOrATutorialCustomerFirstGetsNone)
{
    store->AddItem(kIceCream, 2);
    LoadRig();
    CustomerController* atThreshold = AddCustomer("AtThreshold", 6.0f);
    StepFrames(3);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 2);

    CustomerController* tutorial = AddCustomer("Tutorial", 1.0f);
    tutorial->IsTut = true;
    StepFrames(3);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 2);
    EXPECT_FLOAT_EQ(atThreshold->remainTime, 6.0f);

    // The tutorial's own call has no gates.
    engine.FindObjectOfType<game::IceCreamItem>()->UseIceCreamTut();
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(tutorial->remainTime, 30.0f);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 1);
    EXPECT_EQ(EventCount("use_icecream"), 0u);
}

// A tap needs no low patience: 25 of 30 seconds is well above the threshold. The second tap falls
// into the running hand-over and is ignored, so 3 units become 2 and not 1.
TEST_F(IceCreamTest, ATapUsesOneAtOnceAndAtMostOnePerHandOver)
{
    store->AddItem(kIceCream, 3);
    LoadRig();
    CustomerController* customer = AddCustomer("Patient", 25.0f);
    auto* iceCream = engine.FindObjectOfType<game::IceCreamItem>();
    iceCream->OnClickIceCream();
    iceCream->OnClickIceCream();
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 2);
    // The badge is hidden for the length of the hand-over and returns when the customer has been
    // served.
    EXPECT_FALSE(Shown("IceCreamButton/CountBadge"));
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(customer->remainTime, 30.0f);
    EXPECT_TRUE(Shown("IceCreamButton/CountBadge"));
}

class HeartsLevelIceCreamTest : public IceCreamTest {
protected:
    HeartsLevelIceCreamTest() : IceCreamTest(3) {}
};

// On a hearts level the threshold is half the patience, 15 of 30 seconds. As on other levels the
// limit itself does not count, so 15.0 gets nothing and 14.9 does.
TEST_F(HeartsLevelIceCreamTest, StepsInBelowHalfThePatience)
{
    store->AddItem(kIceCream, 1);
    LoadRig();
    CustomerController* customer = AddCustomer("Half", 15.0f);
    StepFrames(3);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 1);
    customer->remainTime = 14.9f;
    StepFrames(1);
    EXPECT_EQ(store->GetItemQuantity(kIceCream), 0);
}

// --- Pudding ---

TEST_F(BoosterTest, PuddingRefillsAndFreezesPatienceAndStopsThePlayClockForItsRealTime)
{
    store->AddItem(kPudding, 1);
    LoadRig();
    auto* flow = engine.FindObjectOfType<game::GameController>();
    CustomerController* customer = AddCustomer("Customer", 3.0f);
    ASSERT_TRUE(Tap("PuddingButton"));
    EXPECT_EQ(store->GetItemQuantity(kPudding), 0);
    EXPECT_TRUE(flow->isPuddingActive);
    EXPECT_TRUE(customer->isUnderPuddingEffect);
    EXPECT_FLOAT_EQ(customer->remainTime, 30.0f);
    EXPECT_EQ(EventCount("use_pudding"), 1u);

    // A tap while it lasts does nothing, and the freeze counts real time even with the game clock stopped.
    store->AddItem(kPudding, 1);
    ASSERT_TRUE(Tap("PuddingButton"));
    EXPECT_EQ(store->GetItemQuantity(kPudding), 1);
    // With the game clock stopped, an effect counted in game time would never end; the flags
    // falling below prove that it counts real time.
    engine.Time().SetTimeScale(0.0f);
    const float duration = engine.FindObjectOfType<game::PuddingItemController>()->itemDurationEffect;
    // The duration is read from the component, so the test follows a changed setting. The two
    // steps end 0.5 seconds before and 0.1 seconds after the end of the effect.
    StepSeconds(duration - 0.5f);
    EXPECT_TRUE(flow->isPuddingActive);
    StepSeconds(0.6f);
    EXPECT_FALSE(flow->isPuddingActive);
    EXPECT_FALSE(customer->isUnderPuddingEffect);
}

// Tapping without stock stops the game clock and opens the popup. Three units are bought for 25 of
// the 100 rubies and one is used at once, which leaves 2 units and 75 rubies. The use event
// belongs to the button's own path and is not sent here.
TEST_F(BoosterTest, PuddingBoughtFromItsPopupIsUsedAtOnceWithoutTheUseEvent)
{
    store->SetRuby(100);
    LoadRig();
    auto* flow = engine.FindObjectOfType<game::GameController>();
    ASSERT_TRUE(Tap("PuddingButton"));
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    GamePlayBuyItemPanelController* popup = OpenPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->itemId, kPudding);
    // The popup is modal; a second press must not open another one.
    engine.FindObjectOfType<game::PuddingItemController>()->OnClickPudding();
    EXPECT_EQ(engine.FindObjectsOfType<GamePlayBuyItemPanelController>().size(), 1u);

    popup->OnClickBuyAndUse();
    StepSeconds(0.3f);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(store->GetItemQuantity(kPudding), 2);
    EXPECT_EQ(store->Ruby(), 75);
    EXPECT_TRUE(flow->isPuddingActive);
    EXPECT_EQ(EventCount("use_pudding"), 0u);
}

// Leaving the popup must restart the game clock that opening it stopped, without granting or using
// a pudding.
TEST_F(BoosterTest, PuddingPopupClosedWithoutBuyingUsesNothing)
{
    LoadRig();
    auto* flow = engine.FindObjectOfType<game::GameController>();
    ASSERT_TRUE(Tap("PuddingButton"));
    ASSERT_NE(OpenPopup(), nullptr);
    // The back key closes the popup through the panel stack.
    game::UIController::Instance(engine)->OnBackKey(game::UIController::BackKeyColumn::Level, {});
    StepSeconds(0.3f);
    EXPECT_EQ(OpenPopup(), nullptr);
    EXPECT_EQ(engine.Time().TimeScale(), 1.0f);
    EXPECT_EQ(store->GetItemQuantity(kPudding), 0);
    EXPECT_FALSE(flow->isPuddingActive);
}

// --- In the level scene ---

class BoosterLevelSceneTest : public EngineFixture {
protected:
    // Unlike the small rig, this uses the default resources and the registered game scenes. The
    // file service is added first, with a temporary folder for the data, so that scenes loaded
    // later find it.
    BoosterLevelSceneTest()
    {
        engine.Services().Add(
            std::make_unique<services::Files>(dataDir.Path(), services::Files::DefaultResourcesRoot()));
        game::RegisterScenes(engine);
    }

    tests::TempDir dataDir;
};

// Repeats the pudding check with real customers and a running play clock. The rig cannot show that
// the clock itself stands still, so here playTime is compared before, during and after the effect.
TEST_F(BoosterLevelSceneTest, PuddingStopsThePlayClockAndFreezesCustomersForItsRealTime)
{
    engine.Scenes().LoadScene("Restaurant1");
    StepFrames(3);
    auto* flow = engine.FindObjectOfType<game::GameController>();
    ASSERT_NE(flow, nullptr);
    // Gives the level time to get through its opening and start playing; before that the play
    // clock would stand still with or without a pudding.
    StepSeconds(8.0f);
    ASSERT_TRUE(flow->isPlaying);
    // The pudding opens after level 2-24; the button hid itself at the start, so show it by hand.
    game::DataController* store = game::DataController::Instance(engine);
    store->SetLevelState(2, 24, 1);
    store->AddItem(kPudding, 1);
    engine::Object* button = engine.FindObjectIncludingInactive("PuddingButton");
    ASSERT_NE(button, nullptr);
    button->SetActive(true);
    auto* pudding = button->GetComponent<game::PuddingItemController>();
    pudding->OnClickPudding();
    ASSERT_TRUE(flow->isPuddingActive);

    // Keeps the customers waiting at the moment of use, as those arriving later are not part of
    // the check. The pointers are read again while the freeze still holds.
    std::vector<CustomerController*> present;
    for (const auto& ref : game::CustomerFactory::Instance(engine)->activeCustomers) {
        if (CustomerController* customer = ref.Get(); customer && customer->isWaiting) {
            present.push_back(customer);
            EXPECT_FLOAT_EQ(customer->remainTime, customer->waitTime);
        }
    }
    const float playTime = flow->playTime;
    // Stops half a second short of the end, where clock and patience must be unchanged. The full
    // second that follows passes the end by half a second, enough for playTime to move on.
    StepSeconds(pudding->itemDurationEffect - 0.5f);
    EXPECT_FLOAT_EQ(flow->playTime, playTime);
    for (CustomerController* customer : present) {
        EXPECT_FLOAT_EQ(customer->remainTime, customer->waitTime);
    }
    StepSeconds(1.0f);
    EXPECT_FALSE(flow->isPuddingActive);
    EXPECT_GT(flow->playTime, playTime);
}

}  // namespace
