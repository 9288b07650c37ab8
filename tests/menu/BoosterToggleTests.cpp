/*
 * Drives the booster toggles shown over the main menu, together with the shop, the unlock popup
 * and the guide pointers they lead to. The fixture builds the menu once in its constructor; a test
 * then sets stock and finished guides in the store and calls SpawnRow, so the row comes up in the
 * state under test. Taps go through the scene, and results are read from the toggle, from the
 * catalogue that holds the chosen boosters, from the store's tutorial list and from the recorded
 * analytics events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/ItemBtnController.h"
#include "game/menu/LevelSelectHelper.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "game/menu/UnlockItemPanelController.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/BoosterTemplates.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Localization.h"

namespace {

using game::ItemBtnController;
using services::AnalyticsRecord;

constexpr int kAntiOverCook = 100000;
constexpr int kDoubleCoin = 110000;
constexpr int kInstantCook = 120000;

// The menu over the fixture's restaurant with the four boosters (instant cook and auto serve locked
// until level 1-2 is won), the menu's shop, and the toggle row under the menu's canvas.
class BoosterToggleTest : public tests::StoreFixture {
protected:
    // Order matters here: texts and item configuration are written before the services and stores
    // that read them start, and the UI controller exists before the menu loads. The current level
    // is set after the menu is up, so that the row is spawned for level 1-1.
    BoosterToggleTest()
    {
        WriteResource("localization/en", R"({"item_panel_message":"Unlocks at level {0} of {1}",
 "res_name_1":"Test Diner","instant_cook_item":"Instant Cook"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_1","cost":20},
 {"id":120000,"itemName":"Instant_Cook","unlock":"1_3","cost":30},
 {"id":130000,"itemName":"AutoServe","unlock":"1_3","cost":30}]})");
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        catalogue = game::LevelDataController::Instance(engine);
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.Step();
        // Setting this level does not unlock instant cook: the tests below still find it locked.
        store->SetLevelState(1, 15, 1);
        // An empty builder is enough, since the tests need the scene name to exist but nothing in
        // the scene.
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        catalogue->SetCurrentLevel(1, 1);

        shop = game::ShopController::Find(engine);
        // A fatal assertion cannot be used in a constructor, so a missing shop is only reported
        // here and the test body still runs.
        EXPECT_NE(shop, nullptr) << "the menu has a shop";
    }

    // Call this after setting stock and finished guides. A failed assertion leaves only this
    // helper, not the calling test.
    void SpawnRow()
    {
        ASSERT_NE(game::SpawnBoosterToggles(engine, *engine.FindObject("MainMenuCanvas")), nullptr);
        StepSeconds(0.2f);
    }

    // Needs a spawned row, because the object found by name is dereferenced at once. The name is
    // the prefix followed by the item id, so destroying a row and spawning another makes this
    // return the new toggle.
    ItemBtnController& Toggle(int id)
    {
        return *engine.FindObject(std::string(game::BoosterTemplates::kTogglePrefix) + std::to_string(id))
                    ->GetComponent<ItemBtnController>();
    }
    bool TapToggle(int id) { return Tap(std::string(game::BoosterTemplates::kTogglePrefix) + std::to_string(id)); }
    static bool Shown(const engine::WeakRef<engine::Object>& object) { return object.Get()->ActiveSelf(); }
    // The badge is the parent object of the count text, so the text can still be read while the
    // badge is hidden.
    static bool BadgeShown(ItemBtnController& toggle) { return toggle.itemCount->GetObject().Parent()->ActiveSelf(); }
    // The tutorial list holds one number per finished guide: the item id for the equip guide and
    // the id plus one for the buy guide. For double coin these are 110000 and 110001.
    bool GuideDone(int id) const
    {
        const std::vector<int>& done = store->GetTutorialData();
        return std::find(done.begin(), done.end(), id) != done.end();
    }
    // Both kinds of guide share one event name and differ by the field they carry, so an event
    // counts when it has a field called kind, whatever its value.
    std::size_t GuideEvents(const std::string& kind)
    {
        std::size_t count = 0;
        for (const AnalyticsRecord& record :
             BackEnd().Recorder().Find(AnalyticsRecord::Kind::Event, ItemBtnController::kGuideEvent)) {
            count += record.Find(kind) ? 1 : 0;
        }
        return count;
    }
    // Asks the catalogue and not the toggle, so a tick that shows without a real choice would be
    // noticed.
    bool Chosen(int id) const { return catalogue->CheckItemActive(id); }

    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::ShopController* shop = nullptr;
};

TEST_F(BoosterToggleTest, EachToggleShowsItsLockCountOrBuyMarkAndRecordsItsFirstGuide)
{
    store->AddItem(kAntiOverCook, 2);
    SpawnRow();
    struct Case {
        const char* name;
        int id;
        bool unlocked;
        std::string label;
        bool plus;
        // Zero means that no guide is expected, as for a locked booster.
        int guide;
        // Level 1-1 asks for gold: double coin is the one to suggest.
        bool recommended;
    };
    const Case cases[] = {
        {"owned", kAntiOverCook, true, "2", false, kAntiOverCook, false},
        {"none owned", kDoubleCoin, true, "+", true, kDoubleCoin + 1, true},
        {"locked", kInstantCook, false, "", false, 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ItemBtnController& toggle = Toggle(row.id);
        // Sprite 0 is the locked picture and sprite 1 the unlocked one.
        EXPECT_EQ(toggle.boosterImage->sprite.content, toggle.boostSprites[row.unlocked ? 1 : 0].content);
        EXPECT_EQ(toggle.itemCount->text, row.label);
        EXPECT_EQ(Shown(toggle.plusIcon), row.plus);
        EXPECT_EQ(BadgeShown(toggle), row.unlocked);
        EXPECT_FALSE(Shown(toggle.tick));
        EXPECT_EQ(Shown(toggle.recommendTag), row.recommended);
        toggle.ShowHelperHandTutorial();
        // The hand is requested on all three toggles but may appear only on the recommended one.
        EXPECT_EQ(Shown(toggle.helperHand), row.recommended);
        if (row.guide != 0) {
            EXPECT_TRUE(GuideDone(row.guide));
        }
    }
    EXPECT_FALSE(GuideDone(kInstantCook));
    EXPECT_FALSE(GuideDone(kInstantCook + 1));
    // One equip event comes from the owned booster and one buy event from the empty one; the
    // locked booster adds none.
    EXPECT_EQ(GuideEvents("equip"), 1u);
    EXPECT_EQ(GuideEvents("buy"), 1u);
}

TEST_F(BoosterToggleTest, ALockedBoosterSaysWhereItUnlocks)
{
    SpawnRow();
    ASSERT_TRUE(TapToggle(kInstantCook));
    auto* toast = engine.FindObjectOfType<game::ItemMessagePanel>();
    StepSeconds(0.5f);
    ASSERT_TRUE(toast->IsShown());
    // The unlock value "1_3" is split into restaurant 1 and level 3. The level fills {0}, and the
    // restaurant's name, looked up as res_name_1, fills {1}.
    EXPECT_EQ(toast->itemMessage->text, "Unlocks at level 3 of Test Diner");
    EXPECT_FALSE(Chosen(kInstantCook));
}

TEST_F(BoosterToggleTest, ATapChoosesASecondUnchoosesAndAnotherLevelDropsTheChoice)
{
    store->AddItem(kAntiOverCook, 2);
    SpawnRow();
    ItemBtnController& toggle = Toggle(kAntiOverCook);
    ASSERT_TRUE(TapToggle(kAntiOverCook));
    EXPECT_TRUE(Chosen(kAntiOverCook));
    // Tick and count badge take turns: choosing shows the tick and hides the badge, and unchoosing
    // swaps them back.
    EXPECT_TRUE(Shown(toggle.tick));
    EXPECT_FALSE(BadgeShown(toggle));

    ASSERT_TRUE(TapToggle(kAntiOverCook));
    EXPECT_FALSE(Chosen(kAntiOverCook));
    EXPECT_FALSE(Shown(toggle.tick));
    EXPECT_TRUE(BadgeShown(toggle));

    ASSERT_TRUE(TapToggle(kAntiOverCook));
    // Called directly to act out a level change while the booster is chosen; the choice must not
    // follow the player to another level.
    toggle.OnSelectLevelChange();
    EXPECT_FALSE(Chosen(kAntiOverCook));
    EXPECT_FALSE(Shown(toggle.tick));
    EXPECT_TRUE(BadgeShown(toggle));
    // Choosing spends nothing: after two choices and two releases the stock is still 2.
    EXPECT_EQ(store->GetItemQuantity(kAntiOverCook), 2);
}

TEST_F(BoosterToggleTest, AnEmptyBoosterOpensTheShopAndItsEquipGuideRunsOnceTheShopCloses)
{
    SpawnRow();
    ItemBtnController& toggle = Toggle(kDoubleCoin);
    ASSERT_TRUE(TapToggle(kDoubleCoin));
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_FALSE(Chosen(kDoubleCoin));
    EXPECT_FALSE(GuideDone(kDoubleCoin));
    // Opening the shop must not count as equipping, so the equip guide stays open until there is
    // stock.
    EXPECT_EQ(GuideEvents("equip"), 0u);

    // Stock arrives while the shop is still open, as a purchase would bring it, so that the close
    // finds something to equip.
    store->AddItem(kDoubleCoin, 3);
    shop->OnHide();
    // Checked without stepping, so the guide has to be recorded within the close itself; the label
    // below gets time to refresh first.
    EXPECT_TRUE(GuideDone(kDoubleCoin));
    EXPECT_EQ(GuideEvents("equip"), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(toggle.itemCount->text, "3");
    EXPECT_FALSE(Shown(toggle.plusIcon));

    // The guide ran: the next shop closing runs nothing.
    shop->OpenShopPanel(game::ShopController::kItemTab);
    shop->OnHide();
    EXPECT_EQ(GuideEvents("equip"), 1u);
    ASSERT_TRUE(TapToggle(kDoubleCoin));
    EXPECT_TRUE(Chosen(kDoubleCoin));
}

TEST_F(BoosterToggleTest, TheUnlockPopupNamesItsBoosterAndClosesOnTheFirstContinue)
{
    game::SceneMenuPopups popups(engine);
    ASSERT_TRUE(popups.TryOpenBoosterUnlock(kInstantCook));
    StepFrames(1);
    auto* popup = engine.FindObjectOfType<game::UnlockItemPanelController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->itemName->text, "Instant Cook");
    // Instant cook is the third booster in the item configuration, so its icon sits at index 2.
    EXPECT_EQ(popup->itemImage->sprite.content, popup->itemIcons[2].content);

    ASSERT_TRUE(Tap(game::BoosterTemplates::kUnlockContinue));
    EXPECT_TRUE(popup->isClicked);
    EXPECT_TRUE(popup->anim->IsPlaying("Disappear"));
    // A second Continue while it closes is ignored; the popup goes once.
    Tap(game::BoosterTemplates::kUnlockContinue);
    // The result of the second tap is not checked because it may find no button; what counts is
    // that the popup is gone after its closing animation.
    StepSeconds(0.3f);
    EXPECT_EQ(engine.FindObjectOfType<game::UnlockItemPanelController>(true), nullptr);
}

TEST_F(BoosterToggleTest, WinningTheLevelBeforeABoostersUnlockOpensItsPopupOnce)
{
    game::LevelData passed;
    passed.chapter = 1;
    passed.id = 2;
    passed.experiences = {10, 20, 30};
    // Level 1-2 is the one just before the "1_3" unlock, so winning it is what makes instant cook
    // available.
    catalogue->SetCurrentLevel(1, 2);
    catalogue->lastestPassedLevel = passed;
    // Past the pointer at the first restaurant, which the first credited win shows before anything else.
    store->GetTutorialData().push_back(202);
    // The constructor has already loaded the menu once without a win; this load is the one that
    // handles the passed level.
    engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
    StepSeconds(3.0f);
    auto* popup = engine.FindObjectOfType<game::UnlockItemPanelController>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->itemName->text, "Instant Cook");
    // The stored flag records that this popup has been shown. The second load below must then open
    // none.
    EXPECT_EQ(Settings().GetInt("popup_instant_cook", 0), 1);
    ASSERT_TRUE(Tap(game::BoosterTemplates::kUnlockContinue));
    StepSeconds(0.3f);

    engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
    StepSeconds(3.0f);
    EXPECT_EQ(engine.FindObjectOfType<game::UnlockItemPanelController>(true), nullptr);
}

TEST_F(BoosterToggleTest, TheLevelSelectHelperStaysDormant)
{
    auto* helper = game::LevelSelectHelper::Find(engine);
    ASSERT_NE(helper, nullptr);
    // The helper exists in the menu, yet it must refuse to show.
    EXPECT_FALSE(helper->CanShowHelper());
}

// A new booster's pointer holds the back key while it shows; its one tap is the toggle's own tap.
TEST_F(BoosterToggleTest, AnOwnedBoostersPointerEquipsItOnceAndGivesTheBackKeyBack)
{
    // Double coin has no stock and would ask for its buy guide. Marking 110001 as done leaves the
    // equip pointer of the owned booster as the only one.
    store->GetTutorialData().push_back(kDoubleCoin + 1);
    store->AddItem(kAntiOverCook, 2);
    SpawnRow();
    auto* registry = game::UIController::Instance(engine);
    EXPECT_FALSE(registry->CanBack());
    // The back key is held as soon as the row is up, but the pointer's button needs this time
    // before it can be tapped.
    StepSeconds(1.2f);
    ASSERT_TRUE(Tap(game::GuideTemplates::kGuideButton));
    StepSeconds(0.2f);
    EXPECT_EQ(engine.FindObject(game::GuideTemplates::kGuideButton), nullptr);
    EXPECT_TRUE(registry->CanBack());
    EXPECT_TRUE(Chosen(kAntiOverCook));
    EXPECT_TRUE(Shown(Toggle(kAntiOverCook).tick));
    EXPECT_EQ(GuideEvents("equip"), 1u);
    const std::vector<int>& done = store->GetTutorialData();
    // Counting entries instead of searching for one also catches a guide that is stored twice.
    EXPECT_EQ(std::count(done.begin(), done.end(), kAntiOverCook), 1);

    // Shown again, the row points at nothing.
    engine.Destroy(*Toggle(kAntiOverCook).GetObject().Parent());
    StepSeconds(0.1f);
    SpawnRow();
    StepSeconds(1.2f);
    EXPECT_EQ(engine.FindObject(game::GuideTemplates::kGuideButton), nullptr);
    EXPECT_TRUE(registry->CanBack());
}

TEST_F(BoosterToggleTest, AnEmptyBoostersPointerOpensTheShopAndTheShopsCloseBringsTheEquipPointer)
{
    // Nothing is owned here, so the first booster's buy guide is marked as done to leave the
    // pointer to double coin.
    store->GetTutorialData().push_back(kAntiOverCook + 1);
    SpawnRow();
    StepSeconds(1.2f);
    ASSERT_TRUE(Tap(game::GuideTemplates::kGuideButton));
    StepSeconds(0.2f);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(GuideEvents("buy"), 1u);

    store->AddItem(kDoubleCoin, 3);
    shop->OnHide();
    // No time is stepped after the close, so the equip pointer must take the back key at once,
    // before its button can be tapped.
    EXPECT_FALSE(game::UIController::Instance(engine)->CanBack());
    StepSeconds(1.2f);
    ASSERT_TRUE(Tap(game::GuideTemplates::kGuideButton));
    StepSeconds(0.2f);
    EXPECT_TRUE(Chosen(kDoubleCoin));
    EXPECT_TRUE(game::UIController::Instance(engine)->CanBack());
    EXPECT_EQ(GuideEvents("equip"), 1u);
    const std::vector<int>& done = store->GetTutorialData();
    // The whole path leaves two separate entries, 110001 for buying and 110000 for equipping, each
    // stored once.
    EXPECT_EQ(std::count(done.begin(), done.end(), kDoubleCoin + 1), 1);
    EXPECT_EQ(std::count(done.begin(), done.end(), kDoubleCoin), 1);
}

}  // namespace
