/*
 * Drives the continue offer of a level through its real panels and checks what each outcome does
 * to the rubies, the owned items, the ad records and the level flow. The shared fixture sets up
 * config, services and store first, then loads a scene that holds only the offer parts and a level
 * flow. A test usually prepares balances or running offers, opens the offer through the launcher,
 * presses buttons by name or calls the handlers directly, and steps frames or seconds so that
 * videos and close delays can finish. Store, settings and services outlive a scene load, while the
 * flow and the panels are made anew with each one.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/ChallengePackController.h"
#include "game/monetisation/FreeRubyPanelController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/ShopController.h"
#include "game/monetisation/StarterPackController.h"
#include "game/play/GameController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "game/scenes/level/OfferParts.h"
#include "game/upgrades/EnergyPanelController.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/OverlayAdProvider.h"
#include "support/FakeStore.h"

namespace game {
namespace {

// These ids have to match the entries in kItems, because the launcher and the store are both asked
// for items by these numbers.
constexpr int kAddCustomers = 100100;
constexpr int kAddSeconds = 100200;
constexpr int kSecondChance = 100300;

constexpr std::string_view kItems = R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":100100,"itemName":"Add_Customers","unlock":"1_1","cost":15},
 {"id":100200,"itemName":"Add_Seconds","unlock":"1_1","cost":15},
 {"id":100300,"itemName":"Second_Chance","unlock":"1_1","cost":15}]})";

// The starter offer's two windows of a day each.
constexpr std::string_view kPacks = R"({"packs":[
 {"id":"com.pellbright.morvabell.starterpack","lifeTime":86400},
 {"id":"com.pellbright.morvabell.starterpack90","lifeTime":86400}]})";

// The continue offer of a level scene: the offer parts on a panel canvas, a level flow that does not run a
// level (its continue operations are the real ones), a panel registry, the ad broker and the ad stand-in.
class ContinueOfferTest : public tests::StoreFixture {
protected:
    // The configs are written and the services registered before the store starts and loads, and
    // the level scene comes last because its panels work on all of them.
    ContinueOfferTest()
    {
        WriteResource("item_config", kItems);
        WriteResource("iap_packs", kPacks);
        auto provider = std::make_unique<services::OverlayAdProvider>(engine);
        // A one-second video sets the waits in the tests: stepping 1.2 or 1.5 seconds after
        // pressing the video button is enough to reach its end.
        provider->SetVideoSeconds(1.0f);
        // The plain pointer has to be taken before the move below, which leaves provider empty and
        // hands ownership to the engine's services.
        ads = provider.get();
        engine.Services().Add<services::AdProvider>(std::move(provider));
        engine::Object* services = engine.CreateObject("Services");
        services->AddComponent<UIController>();
        broker = services->AddComponent<AdsController>();
        AddNeighbours();
        store = &StartStore();
        store->LoadData();
        // The builder runs on each load of "Level", so a reload brings a new GameController with
        // its counts back at zero and a new launcher that has no video watched yet.
        engine.Scenes().Register("Level", [](engine::Scene& scene) {
            engine::Object* canvas = UiKit::MakeCanvas(scene, "PanelCanvas", 20);
            scene.CreateObject("GameController")->AddComponent<GameController>();
            LevelSceneContext context{scene};
            context.panelCanvas = canvas;
            BuildOfferParts(context);
        });
        BuildLevel();
    }

    // A fresh level scene (a replay starts one too).
    void BuildLevel()
    {
        engine.Scenes().LoadScene("Level");
        StepFrames(3);
        // An open offer sets the time scale to 0, and that value belongs to the engine and not to
        // the scene. Without this line a level built after an offer would start with its clock
        // stopped.
        engine.Time().SetTimeScale(1.0f);
    }

    // These look the object up on every call and keep no pointer, so they still find the right one
    // after BuildLevel has replaced the scene. Offer() returns a pointer because having no offer
    // is a normal answer that the tests check for.
    GameController& Flow() { return *engine.FindObjectOfType<GameController>(); }
    EndGameItemPanel& Launcher() { return *EndGameItemPanel::Find(engine); }
    BuyOrWatchAdsItemPanel* Offer() { return BuyOrWatchAdsItemPanel::Find(engine); }

    // No level runs here to reach its end, so waiting is set by hand, as the state that paying or
    // refusing has to clear. The returned panel belongs to the scene, so the reference must not be
    // used once the offer has closed.
    BuyOrWatchAdsItemPanel& Open(int itemId)
    {
        Flow().waiting = true;
        Launcher().Init(itemId);
        StepFrames(1);
        BuyOrWatchAdsItemPanel* offer = Offer();
        EXPECT_NE(offer, nullptr);
        return *offer;
    }

    // After a payment or a refusal the panel is gone within its close delay, on real time.
    void ExpectClosed()
    {
        // Find stops returning the panel as soon as it is paid or refused, even though its object
        // may live on for the close delay. Hence the first check comes before the wait, and the
        // check for leftover objects after it.
        EXPECT_EQ(Offer(), nullptr);
        StepSeconds(0.3f);
        EXPECT_EQ(engine.FindObjectsOfType<BuyOrWatchAdsItemPanel>().size(), 0u);
        EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);
    }

    // A weak reference whose object is already destroyed counts as not shown, so tests may ask
    // about parts of a panel that is gone.
    bool Shown(const engine::WeakRef<engine::Object>& object) { return object.Get() && object.Get()->ActiveSelf(); }

    // The menu started the starter offer (level 1-6 passed twice) just now.
    void StartStarterOffer()
    {
        store->SetLevelState(1, 6, 2);
        // The starter offer keeps its start time as a float, while the two packs below keep theirs
        // as an int. Code that resets these keys has to use the same types.
        Settings().SetFloat(StarterPackController::STARTER_PACK_HASH, static_cast<float>(TimeBaseNow()));
    }
    // A challenge or unlock-restaurant offer that started just now.
    void StartPack(std::string_view key) { Settings().SetInt(key, static_cast<int>(TimeBaseNow())); }

    // Counts every ads_show event since the test began, including those of earlier offers, so it
    // is useful as a difference between two moments and not as an absolute number.
    int AdsShown() { return static_cast<int>(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "ads_show").size()); }

    // None of these pointers own anything. They are set once in the constructor and stay usable
    // when BuildLevel loads the scene again.
    services::OverlayAdProvider* ads = nullptr;
    AdsController* broker = nullptr;
    DataController* store = nullptr;
};

// Opening the offer is what hands out the three units, so the use button is there from the start
// and the buy button is not. The two texts show the difference in worth: 30 seconds for a unit, 10
// for a video.
TEST_F(ContinueOfferTest, FirstOfferGivesThreeUnitsOnceAndStopsTheClock)
{
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    EXPECT_EQ(store->GetItemQuantity(kAddSeconds), 3);
    EXPECT_TRUE(Shown(offer.useItem));
    EXPECT_FALSE(Shown(offer.buyItem));
    EXPECT_EQ(offer.itemQuantity.Get()->text, "3");
    EXPECT_EQ(offer.descriptionText.Get()->text, "+30s");
    EXPECT_EQ(offer.adsDescriptionText.Get()->text, "+10s");
    EXPECT_EQ(engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(Flow().IsShowAds());
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::WatchOrBuyItemPanel);

    Tap(OfferPartNames::kUseItem);
    EXPECT_EQ(Flow().bonusTime, 30);
    EXPECT_FALSE(Flow().waiting);
    ExpectClosed();

    // The gift is given once per save, not once per offer.
    Open(kAddSeconds);
    // Three given and one used leaves two. A second gift on this opening would show a higher
    // number.
    EXPECT_EQ(store->GetItemQuantity(kAddSeconds), 2);
}

// One row of the grant table: the item, the way it is paid, and the state expected afterwards. The
// name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct GrantCase {
    const char* name;
    int itemId;
    enum class Way { OwnedUnit, Rubies, Video } way;
    int bonusTime;
    int bonusCustomer;
    int quantityAfter;
};

class ContinueGrantTest : public ContinueOfferTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(ContinueGrantTest, EachWayToPayGrantsItsContinue)
{
    const GrantCase& row = GetParam();
    // ClaimFree uses up the first-offer gift and has to run before Open. Otherwise the offer would
    // hand out three units and show the use button in place of the buy button.
    if (row.way == GrantCase::Way::Rubies) {
        // None owned and exactly the price: the owned-unit grant, and nothing left.
        store->ClaimFree(row.itemId);
        store->SetRuby(BuyOrWatchAdsItemPanel::kRubyPrice);
    }
    // Both start out non-zero so that the Second_Chance rows can show them being cleared. With an
    // empty list and a count of 0 the checks further down would pass without any grant.
    Flow().burnedFoods = {101};
    Flow().totalUnservedCustomer = 2;
    BuyOrWatchAdsItemPanel& offer = Open(row.itemId);
    switch (row.way) {
    case GrantCase::Way::OwnedUnit:
        Tap(OfferPartNames::kUseItem);
        break;
    case GrantCase::Way::Rubies:
        ASSERT_TRUE(Shown(offer.buyItem));
        Tap(OfferPartNames::kBuyItem);
        EXPECT_EQ(store->Ruby(), 0);
        EXPECT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "spend_ruby").size(), 1u);
        break;
    case GrantCase::Way::Video:
        ASSERT_TRUE(Shown(offer.freeItem));
        Tap(OfferPartNames::kWatchAds);
        StepSeconds(1.2f);
        EXPECT_TRUE(Launcher().hasWatchAds);
        EXPECT_EQ(broker->Placements().at(std::string(OfferPartNames::kContinuePlacement)).viewCount, 1);
        break;
    }
    EXPECT_EQ(Flow().bonusTime, row.bonusTime);
    EXPECT_EQ(Flow().bonusCustomer, row.bonusCustomer);
    // A continue counts as one used item whichever way it was paid, the video included, although a
    // video takes no unit from the store.
    EXPECT_EQ(Flow().itemUsed, 1);
    EXPECT_EQ(store->GetItemQuantity(row.itemId), row.quantityAfter);
    if (row.itemId == kSecondChance) {
        EXPECT_TRUE(Flow().burnedFoods.empty());
        EXPECT_EQ(Flow().totalUnservedCustomer, 0);
    }
    ExpectClosed();
}

// The last number follows from the gift of three: an owned unit leaves 2, a video leaves 3, and
// the ruby rows start from none and end at 0. Second_Chance has no bonus in either column, since
// its effect is the cleared food list and customer count.
INSTANTIATE_TEST_SUITE_P(
    Ways, ContinueGrantTest,
    ::testing::Values(GrantCase{"seconds_owned", kAddSeconds, GrantCase::Way::OwnedUnit, 30, 0, 2},
                      GrantCase{"seconds_rubies", kAddSeconds, GrantCase::Way::Rubies, 30, 0, 0},
                      GrantCase{"seconds_video", kAddSeconds, GrantCase::Way::Video, 10, 0, 3},
                      GrantCase{"customers_owned", kAddCustomers, GrantCase::Way::OwnedUnit, 0, 3, 2},
                      GrantCase{"customers_rubies", kAddCustomers, GrantCase::Way::Rubies, 0, 3, 0},
                      GrantCase{"customers_video", kAddCustomers, GrantCase::Way::Video, 0, 1, 3},
                      GrantCase{"second_chance_owned", kSecondChance, GrantCase::Way::OwnedUnit, 0, 0, 2},
                      GrantCase{"second_chance_rubies", kSecondChance, GrantCase::Way::Rubies, 0, 0, 0},
                      GrantCase{"second_chance_video", kSecondChance, GrantCase::Way::Video, 0, 0, 3}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.name); });

TEST_F(ContinueOfferTest, ThreeContinuesInOneLevelMayBeForDifferentItems)
{
    store->SetRuby(100);
    Open(kAddSeconds);
    Tap(OfferPartNames::kUseItem);
    // The paid panel needs its close delay before the next offer opens. After the video below, the
    // first step reaches the reward and the second covers that same delay.
    StepSeconds(0.3f);
    Open(kAddCustomers);
    Tap(OfferPartNames::kWatchAds);
    StepSeconds(1.2f);
    StepSeconds(0.3f);
    store->UseItem(kSecondChance, 0);
    Open(kSecondChance);
    Tap(OfferPartNames::kUseItem);
    // Two continues paid with units and one with a video make three. The seconds unit gives the 30
    // and the video gives the single customer, so neither bonus spills over to another item.
    EXPECT_EQ(Flow().itemUsed, 3);
    EXPECT_EQ(Flow().bonusTime, 30);
    EXPECT_EQ(Flow().bonusCustomer, 1);
    ExpectClosed();
}

TEST_F(ContinueOfferTest, VideoPaysAtMostOneContinuePerLevel)
{
    AdsSettings settings;
    settings.adsSettings = {{"default", 5, 1}};
    broker->SetAdsSettings(settings);
    Open(kAddSeconds);
    // Taken after the first offer has opened, so that offer's own ads_show is already in the
    // number and only later ones can raise it.
    const int shownBefore = AdsShown();
    Tap(OfferPartNames::kWatchAds);
    StepSeconds(1.5f);
    ASSERT_EQ(Flow().bonusTime, 10);
    Clock().Advance(10.0);

    // A later offer of the same level, even for another item, has no video; the pay buttons take the middle.
    BuyOrWatchAdsItemPanel& second = Open(kAddCustomers);
    EXPECT_FALSE(Shown(second.freeItem));
    EXPECT_EQ(second.buyOrUseItem.Get()->GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vec2{});
    EXPECT_EQ(AdsShown(), shownBefore) << "no ads_show for a hidden video";
    Tap(OfferPartNames::kClose);
    StepSeconds(0.3f);

    // A replay is a new level scene: the video is back.
    BuildLevel();
    // The mark for a watched video sits on the launcher, which the reload has replaced, so the
    // button returns and a further ads_show is recorded.
    BuyOrWatchAdsItemPanel& replay = Open(kAddSeconds);
    EXPECT_TRUE(Shown(replay.freeItem));
    EXPECT_GT(AdsShown(), shownBefore);
}

TEST_F(ContinueOfferTest, VideoClosedEarlyOrNotReadyLeavesTheOfferOpen)
{
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    Tap(OfferPartNames::kWatchAds);
    Tap(services::OverlayAdProvider::kCloseButtonName);
    // Waits longer than the whole video would have lasted, so a reward that still arrived after
    // the early close would be noticed.
    StepSeconds(1.5f);
    EXPECT_EQ(Offer(), &offer);
    EXPECT_EQ(Flow().bonusTime, 0);
    EXPECT_FALSE(Launcher().hasWatchAds);

    ads->SetVideoReady(false);
    offer.UpdateDisplay();
    EXPECT_FALSE(Shown(offer.freeItem));
    // The button is hidden now, so the handler is called directly: it has to check by itself that
    // a video is ready, and must leave the offer open when there is none.
    offer.OnClickWatchAds();
    StepSeconds(1.5f);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_EQ(Offer(), &offer);
}

TEST_F(ContinueOfferTest, EachButtonActsOncePerPress)
{
    // 200 rubies would pay for several continues, so a second charge could not go unnoticed: one
    // purchase at 40 leaves 160, two would leave 120. The handlers are called back to back with no
    // frame between them, so the first has to block the others at once.
    store->SetRuby(200);
    store->ClaimFree(kAddSeconds);
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    offer.OnClickBuyAndUseItem();
    offer.OnClickBuyAndUseItem();
    offer.OnClickUseItem();
    offer.OnClickClose();
    offer.OnEarnReward();
    EXPECT_EQ(store->Ruby(), 160);
    EXPECT_EQ(Flow().bonusTime, 30);
    EXPECT_EQ(Flow().itemUsed, 1);
    ExpectClosed();

    // A video that ends after the panel was paid grants nothing more.
    store->AddItem(kAddSeconds, 1);
    BuyOrWatchAdsItemPanel& next = Open(kAddSeconds);
    Tap(OfferPartNames::kWatchAds);
    next.OnClickUseItem();
    StepSeconds(1.5f);
    EXPECT_EQ(Flow().bonusTime, 60);
    EXPECT_FALSE(Launcher().hasWatchAds);
}

// Refusing has to clear waiting without counting a used item. ExpectClosed then checks that the
// registry names no current panel, since an entry left behind would still be taken for the open
// one.
TEST_F(ContinueOfferTest, RefusingLetsTheLevelEndAndFreesTheBackKey)
{
    BuyOrWatchAdsItemPanel& offer = Open(kAddCustomers);
    offer.OnHide();
    EXPECT_FALSE(Flow().waiting);
    EXPECT_EQ(Flow().itemUsed, 0);
    // The clock stays stopped for the result panel; the panel still goes.
    ExpectClosed();
}

TEST_F(ContinueOfferTest, TooFewRubiesWalkTheOfferChain)
{
    // arrange puts the settings into the state of the row, and opened is the start of the name of
    // the backdrop that must appear.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* opened;
    };
    const Case cases[] = {
        {"starter offer", [this] { StartStarterOffer(); }, "StarterPack"},
        {"challenge pack", [this] { StartPack(ChallengePackController::TIMESTAMP_CHALLENGE_PACK); }, "ChallengePack"},
        {"unlock-restaurant pack", [this] { StartPack(ChallengePackController::TIMESTAMP_UNLOCK_RES_PACK); },
         "ChallengePack"},
        {"expired packs: the shop",
         [this] {
             StartPack(ChallengePackController::TIMESTAMP_CHALLENGE_PACK);
             // One second past the window makes the pack started just above count as expired, so
             // the chain passes over it and reaches the shop.
             Clock().Advance(ChallengePackController::kChallengeSeconds + 1.0);
         },
         "Shop"},
        {"nothing else: the shop", [] {}, "Shop"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Settings and level states survive the scene load, so each row first clears what the
        // previous one started. The scene is built only after arrange, so that it starts from the
        // finished state.
        Settings().SetInt(ChallengePackController::TIMESTAMP_CHALLENGE_PACK, ChallengePackController::kNoOffer);
        Settings().SetInt(ChallengePackController::TIMESTAMP_UNLOCK_RES_PACK, ChallengePackController::kNoOffer);
        Settings().SetFloat(StarterPackController::STARTER_PACK_HASH, 0.0f);
        store->SetLevelState(1, 6, 0);
        row.arrange();
        BuildLevel();
        store->ClaimFree(kAddSeconds);
        // One ruby below the price of 40, the closest balance that still has to be turned down.
        store->SetRuby(39);
        BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
        Tap(OfferPartNames::kBuyItem);
        EXPECT_EQ(store->Ruby(), 39);
        // The press is released again after the refusal. If it stayed set, the buttons of the
        // offer that remains open would no longer react.
        EXPECT_FALSE(offer.isTouch());
        EXPECT_EQ(Offer(), &offer) << "the offer stays open";
        EXPECT_NE(engine.FindObject(std::string(row.opened) + "BoxBackdrop"), nullptr);
        EXPECT_EQ(Flow().itemUsed, 0);
    }
}

TEST_F(ContinueOfferTest, ClosingEachOfferWalksOnToTheFreeRubies)
{
    StartStarterOffer();
    store->SetLevelState(1, 2, 1);
    // The shop takes the balance when the scene is set up.
    store->SetRuby(39);
    StartPack(ChallengePackController::TIMESTAMP_CHALLENGE_PACK);
    StartPack(ChallengePackController::TIMESTAMP_UNLOCK_RES_PACK);
    BuildLevel();
    store->ClaimFree(kAddSeconds);
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    Tap(OfferPartNames::kBuyItem);
    // The challenge and the unlock-restaurant offer use the same box, so its name comes up twice
    // in a row. Closing one step must open the next before the loop looks for it.
    const char* walk[] = {"StarterPack", "ChallengePack", "ChallengePack", "Shop"};
    for (const char* step : walk) {
        SCOPED_TRACE(step);
        ASSERT_NE(engine.FindObject(std::string(step) + "BoxBackdrop"), nullptr);
        Tap(std::string(step) + "Close");
    }
    // The shop closed with the balance it started with: free rubies for a video.
    auto* freeRuby = FreeRubyPanelController::Find(engine);
    ASSERT_TRUE(freeRuby->IsOpen());
    // Even the smallest reward is enough: 39 and 2 make 41, which covers the price of 40 when the
    // offer is pressed again below.
    EXPECT_GE(freeRuby->rewardAmount(), 2);
    EXPECT_LE(freeRuby->rewardAmount(), 4);
    Tap("FreeRubyBuy");
    StepSeconds(1.5f);
    EXPECT_EQ(store->Ruby(), 39 + freeRuby->rewardAmount());
    EXPECT_FALSE(freeRuby->IsOpen());

    // Rich enough now: the offer is still there and takes the rubies.
    ASSERT_EQ(Offer(), &offer);
    Tap(OfferPartNames::kBuyItem);
    EXPECT_EQ(Flow().bonusTime, 30);
    ExpectClosed();
}

TEST_F(ContinueOfferTest, ClosingTheShopAfterGainingRubiesEndsTheOfferChain)
{
    store->SetRuby(39);
    BuildLevel();
    store->ClaimFree(kAddSeconds);
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    Tap(OfferPartNames::kBuyItem);
    ASSERT_NE(engine.FindObject("ShopBoxBackdrop"), nullptr);
    // What a ruby pack's grant does.
    store->SetRuby(store->Ruby() + 50);
    Tap("ShopClose");
    StepSeconds(0.3f);
    EXPECT_FALSE(FreeRubyPanelController::Find(engine)->IsOpen());
    EXPECT_EQ(engine.FindObject("ShopBoxBackdrop"), nullptr);
    ASSERT_EQ(Offer(), &offer);
    Tap(OfferPartNames::kBuyItem);
    EXPECT_EQ(Flow().bonusTime, 30);
}

TEST_F(ContinueOfferTest, AStarterPurchaseInALevelIsGrantedOnceWithoutMovingTheChain)
{
    auto fake = std::make_unique<tests::FakeStore>(std::vector<services::StoreCatalogueEntry>{
        {"com.pellbright.morvabell.starterpack", "Starter pack", "", " $1.99 ", "1.99"}});
    tests::FakeStore* storeDouble = fake.get();
    engine.Services().Add<services::Store>(std::move(fake));
    // The store double delivers its answers from Update, so it is driven once per frame here. The
    // three frames stepped after the purchase give the completion time to arrive.
    engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
        if (auto* service = engine.Service<services::Store>()) {
            service->Update();
        }
    });
    // A store that delivers each completion twice.
    storeDouble->SetAnswersTwice(true);
    StartStarterOffer();
    BuildLevel();
    store->ClaimFree(kAddSeconds);
    BuyOrWatchAdsItemPanel& offer = Open(kAddSeconds);
    Tap(OfferPartNames::kBuyItem);
    Tap("StarterPackBuy");
    StepFrames(3);
    EXPECT_EQ(store->Ruby(), 200);
    EXPECT_TRUE(store->IsUnlimitedEnergy());
    for (int itemId : {100000, kAddCustomers, kAddSeconds, kSecondChance}) {
        SCOPED_TRACE(itemId);
        // Add_Seconds had its free gift claimed and none left, so its three units come from the
        // pack alone. Granting the repeated completion as well would push the units and the 200
        // rubies higher.
        EXPECT_EQ(store->GetItemQuantity(itemId), 3);
    }
    EXPECT_EQ(Settings().GetInt(StarterPackController::kBoughtKey), 1);
    EXPECT_EQ(storeDouble->Confirmed().size(), 1u);
    EXPECT_FALSE(StarterPackController::Find(engine)->IsOpen());
    // The day-long window is still running at this point, so it is the purchase that stops the
    // pack from being offered again.
    EXPECT_FALSE(StarterPackController::Find(engine)->CanDisplayPack());
    // Bought, not refused: the chain stays where it was and the continue offer waits.
    EXPECT_EQ(engine.FindObject("ChallengePackBoxBackdrop"), nullptr);
    EXPECT_EQ(Offer(), &offer);
}

TEST_F(ContinueOfferTest, RubyPackPopupShowsThePlayersClassAndClosesOnBack)
{
    Open(kAddSeconds);
    Tap(OfferPartNames::kBuyRuby);
    StepFrames(1);
    UIController* registry = UIController::Instance(engine);
    // The registry returns the popup as a more general type, and the cast gives null if something
    // else is registered there, which the next check catches.
    auto* popup = dynamic_cast<GamePlayBuyRuby*>(registry->UIBuyRuby());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(registry->GetCurrentUi(), UIType::BuyRubyPanel);
    EXPECT_EQ(popup->shownClass(), 0);
    EXPECT_TRUE(popup->firstPacks[0].Get()->ActiveSelf());
    EXPECT_FALSE(popup->firstPacks[1].Get()->ActiveSelf());
    popup->OnHide();
    StepFrames(1);
    // The registry goes back to the panel beneath and not to none, so the continue offer is the
    // current panel again once the popup has closed.
    EXPECT_EQ(registry->GetCurrentUi(), UIType::WatchOrBuyItemPanel);
    EXPECT_NE(Offer(), nullptr);
}

TEST_F(ContinueOfferTest, EnergyPopupSellsEnergyForRubiesOrAVideo)
{
    store->SetEnergy(1);
    // Exactly the price of one refill. The video must therefore cost no rubies, or the purchase
    // later in this test could not go through and end at 0.
    store->SetRuby(EnergyPanelController::kRefillRubyPrice);
    int refills = 0;
    engine::Object* canvas = engine.FindObject("PanelCanvas");
    EnergyPanelController* popup = EnergyPanelController::Spawn(engine, *canvas, [&refills] { ++refills; });
    ASSERT_NE(popup, nullptr);
    StepFrames(1);
    EXPECT_TRUE(Flow().IsShowAds());
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::EnergyPanel);
    EXPECT_EQ(BackEnd().Recorder().Find(services::AnalyticsRecord::Kind::Event, "energy").size(), 1u);

    // A video gives one unit and closes the popup.
    Tap("EnergyWatchAds");
    StepSeconds(1.5f);
    EXPECT_EQ(store->Energy(), 2);
    EXPECT_EQ(engine.FindObjectOfType<EnergyPanelController>(), nullptr);
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);

    // Rubies fill it up and close it too.
    ASSERT_NE(EnergyPanelController::Spawn(engine, *canvas, [&refills] { ++refills; }), nullptr);
    StepFrames(1);
    Tap("EnergyBuyRuby");
    EXPECT_EQ(store->Energy(), 5);
    EXPECT_EQ(store->Ruby(), 0);
    // The callback runs once for the video and once for the rubies, so whoever opens the popup
    // hears of both kinds of refill.
    EXPECT_EQ(refills, 2);
    StepSeconds(0.5f);
    EXPECT_EQ(engine.FindObjectOfType<EnergyPanelController>(), nullptr);
    EXPECT_EQ(UIController::Instance(engine)->GetCurrentUi(), UIType::none);
}

}  // namespace
}  // namespace game
