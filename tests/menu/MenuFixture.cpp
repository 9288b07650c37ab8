/*
 * Puts around the main menu the objects it works with and prepares the store so that tests can tap
 * straight away. The menu scene is only registered here; a test loads it once its store is ready.
 * The returned pointers are borrowed from objects the engine holds.
 */
#include "menu/MenuFixture.h"

#include <string>

#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/menu/MainMenuController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/AdsSettings.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Object.h"

namespace tests {

MenuFixture::MenuNeighbours MenuFixture::StartMenuNeighbours(game::DataController& store)
{
    MenuNeighbours neighbours;
    neighbours.registry = engine.CreateObject("UIController")->AddComponent<game::UIController>();
    engine.CreateObject("MessageManager")->AddComponent<game::MessageManager>();
    engine.CreateObject("SceneController")->AddComponent<game::SceneController>();
    neighbours.ads = engine.CreateObject("AdsController")->AddComponent<game::AdsController>();
    game::AdsSettings settings;
    settings.adsSettings = {{"default", 5, 0}};
    // Set before the first frame runs, so the ad controller never steps without a placement.
    neighbours.ads->SetAdsSettings(settings);
    engine.Step();
    engine.Scenes().Register(std::string(game::MainMenuScene::kName), game::MainMenuScene::Build);
    Device().SetInternetReachable(false);
    store.SetLevelState(game::MainMenuController::kNewPlayerChapter, game::MainMenuController::kNewPlayerLevel, 1);
    return neighbours;
}

void MenuFixture::SeeBoosterPointers(game::DataController& store)
{
    // Each number is recorded with its successor, as 100000 with 100001. Entries are appended
    // without a check, so a second call on the same store adds duplicates.
    for (int itemId : {100000, 110000, 120000, 130000}) {
        store.GetTutorialData().push_back(itemId);
        store.GetTutorialData().push_back(itemId + 1);
    }
}

}  // namespace tests
