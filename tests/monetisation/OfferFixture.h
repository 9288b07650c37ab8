/*
 * Prepares the main menu and its offers for tests without loading the scene: the constructor
 * writes the resource files, starts the store, creates the controllers and registers the scenes. A
 * test then arranges the saved state through store, Settings() and SetPlayerClass and calls
 * LoadMenu, which opens the menu on that state. Active and TextOf read the outcome back by object
 * name. A test that buys something installs UseStoreDouble before its first LoadMenu.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "support/FakeStore.h"

namespace tests {

// The menu scene over the fixture's store, with the long-lived objects it reaches, a spending classifier and a
// pack catalogue of round lifetimes.
class OfferFixture : public StoreFixture {
protected:
    static constexpr double kDay = 86400.0;

    OfferFixture()
    {
        WriteResource("localization/en", R"({"sale_description":"Sale time left:"})");
        engine.Services().Add(std::make_unique<services::Localization>(FilesService()));
        WriteResource("item_config", R"({"items":[
 {"id":100000,"itemName":"Anti_OverCook","unlock":"1_1","cost":10},
 {"id":110000,"itemName":"Double_Coin","unlock":"1_2","cost":20}]})");
        WriteResource("iap_packs", R"({"packs":[
 {"id":"com.pellbright.morvabell.starterpack","lifeTime":86400},
 {"id":"com.pellbright.morvabell.starterpack90","lifeTime":86400},
 {"id":"com.pellbright.morvabell.challengepack","lifeTime":3600,"rubyAmount":120,"unlimitedEnergyTime":30,
  "itemIds":[100000],"itemAmounts":[2]},
 {"id":"com.pellbright.morvabell.unlockrespack","lifeTime":7200,"rubyAmount":200},
 {"id":"com.pellbright.morvabell.salepack0_0","lifeTime":3840,"rubyAmount":150,"itemIds":[110000],"itemAmounts":[3]}]})");
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        engine.CreateObject("UIController")->AddComponent<game::UIController>();
        engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
        engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
        classify = engine.CreateObject("PlayerClassify")->AddComponent<game::PlayerClassifyController>();
        // Gives the new controllers one frame before a test or the menu scene uses them.
        engine.Step();
        engine.Scenes().Register("Loading", [](engine::Scene&) {});
        engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    }

    // A store double over the offers' products that delivers each completion twice, answered once a frame.
    tests::FakeStore& UseStoreDouble()
    {
        std::vector<services::StoreCatalogueEntry> catalogue;
        for (const char* id : {"com.pellbright.morvabell.starterpack", "com.pellbright.morvabell.challengepack",
                               "com.pellbright.morvabell.unlockrespack", "com.pellbright.morvabell.salepack0_0"}) {
            catalogue.push_back({id, "Pack", "", " $2.99 ", "2.99"});
        }
        auto fake = std::make_unique<tests::FakeStore>(std::move(catalogue));
        // Moving the unique_ptr hands over ownership but leaves the object in place, so this
        // reference stays valid for as long as the service list keeps the double.
        tests::FakeStore& double_ = *fake;
        double_.SetAnswersTwice(true);
        engine.Services().Add<services::Store>(std::move(fake));
        engine.AddFrameHook(engine::FramePhase::BeforeUpdate, [this] {
            // Looked up again on each frame, so the hook holds no pointer of its own and does
            // nothing while no store is registered.
            if (auto* service = engine.Service<services::Store>()) {
                service->Update();
            }
        });
        return double_;
    }

    void LoadMenu()
    {
        engine.Scenes().LoadScene(std::string(game::MainMenuScene::kName));
        engine.Step();
        // Steps through the new-player block as well, so the checks that follow see the menu after
        // it.
        StepSeconds(static_cast<float>(game::MainMenuController::kNewPlayerBlockSeconds));
    }

    // Classes 0 to 5: 1 and 2 by key thresholds a player without keys meets, 3 to 5 by money spent.
    void SetPlayerClass(int playerClass)
    {
        game::PlayerClassifyData data;
        // Class 0 gives {15, 30}, class 1 {0, 30} and class 2 or higher {0, 0}; a player with no
        // keys reaches just the thresholds that are 0.
        data.keyThresholds = {playerClass >= 1 ? 0 : 15, playerClass >= 2 ? 0 : 30};
        classify->SetPlayerClassifyData(data);
        // Indexed by class, so playerClass has to be 0 to 5. Classes 0 to 2 write 0 as well, which
        // clears the amount left by an earlier, higher class.
        constexpr float kSpent[] = {0.0f, 0.0f, 0.0f, 0.5f, 6.0f, 20.0f};
        Settings().SetFloat(game::PlayerClassifyController::kUserIapValueKey, kSpent[playerClass]);
    }

    bool Active(std::string_view name)
    {
        engine::Object* object = engine.FindObject(name);
        return object && object->ActiveInHierarchy();
    }

    std::string TextOf(std::string_view name)
    {
        engine::Object* object = engine.FindObject(name);
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    game::DataController* store = nullptr;
    game::PlayerClassifyController* classify = nullptr;
};

}  // namespace tests
