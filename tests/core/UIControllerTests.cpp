/*
 * Checks the registry that tracks open panels as a stack of kinds and keeps a pointer to each
 * panel under its own property. Setting a property stores the panel and pushes its kind, while
 * closing only pops. A switch for the back key blocks plain pushes and pops, but neither property
 * pushes nor clearing. Two tables run these rules, one of step sequences and one of properties,
 * and the remaining tests cover destroyed panels, a second registry and a scene change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PanelStandIns.h"
#include "game/core/UIController.h"
#include "platform/engine/Object.h"
#include "support/EngineFixture.h"

namespace {

using game::UIController;
using game::UIType;
using game::UIView;
using Stack = std::vector<UIType>;

class UIControllerTest : public EngineFixture {
protected:
    UIControllerTest()
    {
        engine.Scenes().Register("Menu", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Menu");
        registry = engine.CreateObject("UIController")->AddComponent<UIController>();
        engine.Step();
    }

    // Each call creates a new object that belongs to the engine; the pointer is good until that
    // object is destroyed.
    tests::CountingView* MakePanel(const char* name = "Panel")
    {
        return engine.CreateObject(name)->AddComponent<tests::CountingView>();
    }

    UIController* registry = nullptr;
};

TEST_F(UIControllerTest, StartsAsTheInstanceWithAnEmptyStackAndTheBackKeyAllowed)
{
    EXPECT_EQ(UIController::Instance(engine), registry);
    EXPECT_TRUE(registry->CanBack());
    EXPECT_EQ(registry->StackLenght(), 0);
}

TEST_F(UIControllerTest, AnEmptyStackReportsNoneAndIgnoresAPop)
{
    EXPECT_EQ(registry->GetCurrentUi(), UIType::none);
    // Popping an empty stack must leave the length at 0 and not push it below.
    registry->PopUiOutStack();
    EXPECT_EQ(registry->StackLenght(), 0);
    EXPECT_EQ(registry->GetCurrentUi(), UIType::none);
}

// One step of a stack scenario.
struct Step {
    // Store and StoreNull go through Register, with a panel or with null; Allow and Forbid set the
    // back key switch. Only Push, Store and StoreNull use the kind, so the other steps leave it at
    // none.
    enum class Op { Push, Pop, Clear, Store, StoreNull, Allow, Forbid } op;
    UIType kind = UIType::none;
};

struct StackCase {
    const char* name;
    std::vector<Step> steps;
    Stack expected;
};

TEST_F(UIControllerTest, StackOperationsFollowTheBackKeySwitch)
{
    using Op = Step::Op;
    // The rows show how the switch divides the operations. After Forbid, Push and Pop are skipped
    // and not queued for later: in the row that allows again, the first Pop is lost and only the
    // second empties the stack. Store and Clear work regardless.
    const StackCase cases[] = {
        {"pushes stack up in order",
         {{Op::Push, UIType::ShopPanel}, {Op::Push, UIType::PauseGamePanel}},
         {UIType::ShopPanel, UIType::PauseGamePanel}},
        {"a push while forbidden is skipped", {{Op::Forbid}, {Op::Push, UIType::PauseGamePanel}}, {}},
        {"storing a property while forbidden still pushes",
         {{Op::Forbid}, {Op::Store, UIType::ShopPanel}},
         {UIType::ShopPanel}},
        {"storing a property twice pushes twice",
         {{Op::Store, UIType::ShopPanel}, {Op::Store, UIType::ShopPanel}},
         {UIType::ShopPanel, UIType::ShopPanel}},
        {"two pops empty a property stored twice",
         {{Op::Store, UIType::ShopPanel}, {Op::Store, UIType::ShopPanel}, {Op::Pop}, {Op::Pop}},
         {}},
        {"storing a kind already pushed pushes it again",
         {{Op::Push, UIType::ItemMessagePanel}, {Op::Store, UIType::ItemMessagePanel}},
         {UIType::ItemMessagePanel, UIType::ItemMessagePanel}},
        {"a pop while forbidden is skipped",
         {{Op::Push, UIType::PauseGamePanel}, {Op::Forbid}, {Op::Pop}},
         {UIType::PauseGamePanel}},
        {"a clear works while forbidden",
         {{Op::Push, UIType::ShopPanel}, {Op::Push, UIType::ItemMessagePanel}, {Op::Forbid}, {Op::Clear}},
         {}},
        {"allowing again lets pops through",
         {{Op::Push, UIType::PauseGamePanel}, {Op::Forbid}, {Op::Pop}, {Op::Allow}, {Op::Pop}},
         {}},
        {"storing no panel pushes nothing", {{Op::StoreNull, UIType::ShopPanel}}, {}},
        {"a kind without a property is refused", {{Op::Store, UIType::PauseGamePanel}}, {}},
    };
    for (const StackCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one registry, and several of them end with entries on the stack or the
        // switch off, so both are reset first.
        registry->ClearStack();
        registry->SetCanBack(true);
        tests::CountingView* panel = MakePanel();
        for (const Step& step : row.steps) {
            switch (step.op) {
            case Op::Push: registry->PushUitoStack(step.kind); break;
            case Op::Pop: registry->PopUiOutStack(); break;
            case Op::Clear: registry->ClearStack(); break;
            case Op::Store: registry->Register(step.kind, panel); break;
            case Op::StoreNull: registry->Register(step.kind, nullptr); break;
            case Op::Allow: registry->SetCanBack(true); break;
            case Op::Forbid: registry->SetCanBack(false); break;
            }
        }
        EXPECT_EQ(registry->Stack(), row.expected);
        EXPECT_EQ(registry->StackLenght(), static_cast<int>(row.expected.size()));
        // The current kind is the entry pushed last; with an empty stack it is none.
        EXPECT_EQ(registry->GetCurrentUi(), row.expected.empty() ? UIType::none : row.expected.back());
        // Ends the row's panel before the next row, so no property goes on pointing at a live
        // panel from an earlier one.
        panel->GetObject().Destroy();
        engine.Step();
    }
}

// Each registry property with the kind it pushes.
struct PropertyCase {
    // The kind that has to be on the stack after set has stored a panel; get reads the same
    // property back.
    UIType kind;
    UIView* (*get)(const UIController&);
    void (*set)(UIController&, UIView*);
};

// Plain functions rather than member-function pointers: g++ 12's undefined-
// behaviour checker reports a false vptr error on calls through a long table
// of member-function pointers.
#define PROPERTY(kind, name)                                                   \
    PropertyCase                                                               \
    {                                                                          \
        UIType::kind, [](const UIController& c) { return c.UI##name(); },      \
            [](UIController& c, UIView* view) { c.SetUI##name(view); }         \
    }

TEST_F(UIControllerTest, EveryPropertyStoresItsPanelAndPushesItsKind)
{
    // Kind and property names often differ, as with SelectLevelPanel and SeleclLevel, so each pair
    // is written out. A new property needs a row here to be covered.
    const PropertyCase cases[] = {
        PROPERTY(ShopPanel, Shop),
        PROPERTY(SelectLevelPanel, SeleclLevel),
        PROPERTY(UpgradeWithRubyPanel, UpgradeWithRuby),
        PROPERTY(ZoneUnlockPanel, UnlockZone),
        PROPERTY(EnergyPanel, Energy),
        PROPERTY(FreeCoinPanel, Freecoin),
        PROPERTY(ItemMessagePanel, ItemMessage),
        PROPERTY(SettingPanel, Setting),
        PROPERTY(RewardPanel, Reward),
        PROPERTY(FeedBackPanel, Feedback),
        PROPERTY(DailyRewardPanel, DailyReward),
        PROPERTY(LoginPanel, Login),
        PROPERTY(StarterPackPanel, StarterPack),
        PROPERTY(RatePanel, RateGame),
        PROPERTY(LanguagePanel, Language),
        PROPERTY(SalePackPanel, SalePack),
        PROPERTY(KeyUnlockPanel, UnlockKey),
        PROPERTY(IceCreamPanel0, Cream0),
        PROPERTY(IceCreamPanel1, Cream1),
        PROPERTY(RestaurantUnlockPanel, IUnlockRestaurant),
        PROPERTY(NoInternetPanel, NoInternet),
        PROPERTY(NoAds, NoAds),
        PROPERTY(AchivementPanel, Achivement),
        PROPERTY(EventDetailPanel, EventSeleclLevel),
        PROPERTY(QuestPanel, Quest),
        PROPERTY(LogoutPanel, LogOut),
        PROPERTY(LevelUpPanel, LevelUp),
        PROPERTY(EventRewardPanel, EventReward),
        PROPERTY(ChrismateEventPanel, ChrismateEvent),
        PROPERTY(EventWinPanel, EventWinPanel),
        PROPERTY(EventLosePanel, EventLosePanel),
        PROPERTY(FreeGiftPanel, FreeGiftPanel),
        PROPERTY(WatchOrBuyItemPanel, WatchAdsOrBuyItem),
        PROPERTY(BuyItemPanel, BuyItem),
        PROPERTY(BuyRubyPanel, BuyRuby),
    };
    // One panel serves all rows. Since a row first expects its own property to be null, an earlier
    // setter that wrote to the wrong property would be noticed when that property's row comes up.
    tests::CountingView* panel = MakePanel();
    for (const PropertyCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        // Removes the previous row's kind, so the comparison below sees this row's push alone.
        registry->ClearStack();
        EXPECT_EQ(row.get(*registry), nullptr);
        row.set(*registry, panel);
        EXPECT_EQ(row.get(*registry), panel);
        EXPECT_EQ(registry->Stack(), Stack{row.kind});
    }
}

TEST_F(UIControllerTest, APropertyKeepsItsPanelAfterClosingAndReadsNoneOnceItIsDestroyed)
{
    tests::CountingView* shop = MakePanel("Shop");
    registry->SetUIShop(shop);
    // Closing takes the kind off the stack but leaves the property set, so the panel can be found
    // again later.
    registry->PopUiOutStack();
    EXPECT_EQ(registry->UIShop(), shop);

    shop->GetObject().Destroy();
    // After this frame the panel is gone, and the property must read null, not a pointer to a dead
    // object.
    engine.Step();
    EXPECT_EQ(registry->UIShop(), nullptr);
}

TEST_F(UIControllerTest, ALaterRegistryRemovesItselfAndTheFirstStaysInCharge)
{
    // Gives the first registry some state of its own, which shows at the end that the copy neither
    // replaced nor cleared it.
    registry->PushUitoStack(UIType::ShopPanel);
    auto* copy = engine.CreateObject("SecondRegistry")->AddComponent<UIController>();
    // The copy removes itself during the next two frames, so it is watched through a weak
    // reference and its raw pointer is not used again.
    engine::WeakRef<UIController> weakCopy(copy);
    engine.Step();
    engine.Step();
    EXPECT_FALSE(weakCopy.IsAlive());
    EXPECT_EQ(UIController::Instance(engine), registry);
    EXPECT_EQ(registry->Stack(), Stack{UIType::ShopPanel});
}

TEST_F(UIControllerTest, TheRegistrySurvivesASceneChangeWithItsSwitch)
{
    // The switch starts on, so turning it off makes the last check meaningful: a registry created
    // anew by the scene change would allow the back key again.
    registry->SetCanBack(false);
    engine.Scenes().Register("Other", [](engine::Scene&) {});
    engine.Scenes().LoadScene("Other");
    engine.Step();
    ASSERT_EQ(UIController::Instance(engine), registry);
    EXPECT_FALSE(registry->CanBack());
}

}  // namespace
