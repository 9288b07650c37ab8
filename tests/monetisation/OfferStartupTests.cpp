/*
 * Follows the starter offer through the normal start of the game: first scene, login as a guest,
 * menu, popup, purchase. The fixture registers the game's scenes and a store double with one
 * product, and a frame hook updates the store so its answers arrive while frames are stepped. The
 * test must write the save and the offer's start before it taps Play, because the menu is built
 * from them.
 */
#include <memory>
#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/data/DataController.h"
#include "game/monetisation/StarterPackController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LoginScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "support/FakeStore.h"

namespace game {
namespace {

class OfferStartupTest : public tests::StoreFixture {
protected:
    OfferStartupTest()
    {
        WriteResource("iap_packs", R"({"packs":[
 {"id":"com.pellbright.morvabell.starterpack","lifeTime":86400},
 {"id":"com.pellbright.morvabell.starterpack90","lifeTime":86400}]})");
        // The price is padded with blanks on purpose: the popup is expected to show "$1.99"
        // without them.
        auto fake = std::make_unique<tests::FakeStore>(std::vector<services::StoreCatalogueEntry>{
            {"com.pellbright.morvabell.starterpack", "Starter pack", "", " $1.99 ", "1.99"}});
        // Kept as a plain pointer for the checks; the service list owns the double from the next
        // line on.
        storeDouble = fake.get();
        engine.Services().Add<services::Store>(std::move(fake));
        engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
            if (auto* service = engine.Service<services::Store>()) {
                service->Update();
            }
        });
        RegisterScenes(engine);
    }

    std::string TextOf(std::string_view name)
    {
        engine::Object* object = engine.FindObject(name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    tests::FakeStore* storeDouble = nullptr;
};

TEST_F(OfferStartupTest, APlayerAnHourIntoTheStarterOfferOpensAndBuysItFromTheMenu)
{
    engine.Scenes().LoadScene(std::string(kFirstScene));
    StepSeconds(2.0f);
    DataController* store = DataController::Instance(engine);
    ASSERT_NE(store, nullptr);
    // An earlier save: level 1-6 passed twice about an hour ago (a whole float step of the stamp), which started the offer.
    store->LoadLocalData();
    for (int level = 1; level <= 6; ++level) {
        store->gameData.SetLevelState(1, level, level == 6 ? 2 : 1);
    }
    ASSERT_TRUE(store->SaveData(false));
    Settings().SetInt(DataController::kLoginTypeKey, DataController::kLoginTypeGuest);
    // 3584 is 28 times 128, the spacing of floats between 2^30 and 2^31, so the subtraction adds
    // no rounding of its own to the stored stamp.
    Settings().SetFloat(StarterPackController::STARTER_PACK_HASH, static_cast<float>(TimeBaseNow() - 3584.0));

    ASSERT_TRUE(Tap(LoginScene::kPlayButton));
    StepSeconds(4.0f);
    ASSERT_EQ(engine.Scenes().ActiveScene()->Name(), DataController::kMainMenuScene);
    // 86400 - 3584 = 82816 seconds, which is 23 hours and 16 seconds. The popup below shows the
    // same time, since stepping frames does not move the clock.
    EXPECT_EQ(TextOf("StarterPackBtnCountdown"), "23h 0m 16s");
    EXPECT_EQ(TextOf("StarterPackTag"), "80%\noff");

    ASSERT_TRUE(Tap("StarterPackBtn"));
    StepFrames(1);
    EXPECT_EQ(TextOf("StarterPackCountdown"), "Sale time left:23h 0m 16s");
    EXPECT_EQ(TextOf("StarterPackPrice"), "$1.99");
    const int rubies = store->Ruby();
    ASSERT_TRUE(Tap("StarterPackBuy"));
    StepSeconds(2.0f);
    // The starter pack's entry above names no rubyAmount, so these 200 rubies do not come from the
    // iap_packs resource.
    EXPECT_EQ(store->Ruby(), rubies + 200);
    EXPECT_EQ(storeDouble->Confirmed().size(), 1u);
    StarterPackController* starter = StarterPackController::Find(engine);
    EXPECT_FALSE(starter->starterPackBtn.Get()->ActiveSelf());
    EXPECT_FALSE(starter->IsOpen());
}

}  // namespace
}  // namespace game
