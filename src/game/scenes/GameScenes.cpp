/*
 * Pairs scene names with builder functions in the engine's scene manager, so the start-up, login,
 * loading, menu, kitchen and level scenes and the previews can be loaded by name. No scene is
 * built while this runs: the manager is handed functions that take the scene to fill. Order
 * matters where names repeat, because a later registration takes the place of an earlier one. The
 * restaurants' plain levels therefore go in first, then their tutorial variants, then the special
 * tutorial levels.
 */
#include "game/scenes/GameScenes.h"

#include <string>

#include "game/scenes/EnergyTemplates.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/EventSelectorTemplates.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "game/scenes/FirstScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/LoginScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RetentionTemplates.h"
#include "game/scenes/QuestTemplates.h"
#include "game/scenes/OfferPreviewScene.h"
#include "game/scenes/RestaurantMapTemplates.h"
#include "game/scenes/IceCreamTemplates.h"
#include "game/scenes/TipTemplates.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/OrvoAdsTemplates.h"
#include "game/scenes/RewardPopupTemplates.h"
#include "game/scenes/SettingsTemplates.h"
#include "game/scenes/kitchen/KitchenFixtureScene.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "game/scenes/level/LevelScene.h"
#include "game/scenes/level/TutorialScene.h"
#include "game/scenes/level/TutorialLevelScenes.h"
#include "platform/engine/Engine.h"

namespace game {

// Has to run before the first scene is loaded by name, since a name can be found only once its
// entry is in the manager.
void RegisterScenes(engine::Engine& engine)
{
    engine::SceneManager& scenes = engine.Scenes();
    // The names are string views, so each is turned into a std::string for the call. The opening
    // scene goes by kFirstScene, whose text is "Boot" and not the class's name.
    scenes.Register(std::string(kFirstScene), FirstScene::Build);
    scenes.Register(std::string(LoginScene::kName), LoginScene::Build);
    scenes.Register(std::string(LoadingScene::kName), LoadingScene::Build);
    scenes.Register(std::string(MainMenuScene::kName), MainMenuScene::Build);
    scenes.Register(std::string(KitchenFixtureScene::kName), KitchenFixtureScene::Build);
    scenes.Register(std::string(KitchenScene::kPreviewName), KitchenScene::BuildPreview1);
    scenes.Register(std::string(RewardPopupTemplates::kPreviewScene), RewardPopupTemplates::BuildPreview);
    scenes.Register(std::string(DetailPanelTemplates::kPreviewScene), DetailPanelTemplates::BuildPreview);
    scenes.Register(std::string(DetailPanelTemplates::kUpgradePreviewScene), DetailPanelTemplates::BuildUpgradePreview);
    scenes.Register(std::string(DetailPanelTemplates::kBoxPreviewScene), DetailPanelTemplates::BuildBoxPreview);
    scenes.Register(std::string(EnergyTemplates::kPreviewScene), EnergyTemplates::BuildPreview);
    scenes.Register(std::string(RetentionTemplates::kPreviewScene), RetentionTemplates::BuildPreview);
    scenes.Register(std::string(QuestTemplates::kPreviewScene), QuestTemplates::BuildPreview);
    scenes.Register(std::string(OfferPreviewScene::kName), OfferPreviewScene::Build);
    scenes.Register(std::string(OrvoAdsTemplates::kPreviewScene), OrvoAdsTemplates::BuildPreview);
    // One builder serves three preview names, told apart by zone 0, 1 or 2. The same number
    // indexes kZonePreviews, so that array needs at least as many names as the loop has turns.
    for (int zone = 0; zone < 3; ++zone) {
        // The zone is captured by value because the builder runs after the loop has ended, when a
        // captured reference would point at a variable that no longer exists.
        scenes.Register(std::string(RestaurantMapTemplates::kZonePreviews[static_cast<std::size_t>(zone)]),
                        [zone](engine::Scene& scene) { RestaurantMapTemplates::BuildZonePreview(scene, zone); });
    }
    scenes.Register(std::string(RestaurantMapTemplates::kChooserPreview), RestaurantMapTemplates::BuildChooserPreview);
    scenes.Register(std::string(IceCreamTemplates::kPreviewScene), IceCreamTemplates::BuildPreview);
    scenes.Register(std::string(TipTemplates::kPreviewScene), TipTemplates::BuildPreview);
    scenes.Register(std::string(GuideTemplates::kPreviewScene), GuideTemplates::BuildPreview);
    scenes.Register(std::string(GuideTemplates::kLevelsTabPreviewScene), GuideTemplates::BuildLevelsTabPreview);
    // The restaurants configured with a kitchen layout, with their tutorial variants.
    LevelScene::Register(engine);
    // The tutorial variants replace the plain variants registered with their restaurants.
    TutorialScene::Register(engine);
    scenes.Register(std::string(AccountPopupTemplates::kLoginPreview), AccountPopupTemplates::BuildLoginPreview);
    scenes.Register(std::string(AccountPopupTemplates::kChoicePreview), AccountPopupTemplates::BuildChoicePreview);
    scenes.Register(std::string(SettingsTemplates::kPreviewScene), SettingsTemplates::BuildPreview);
    scenes.Register(std::string(DetailPanelTemplates::kKeyBoxPreviewScene), DetailPanelTemplates::BuildKeyBoxPreview);
    scenes.Register(std::string(EventSelectorTemplates::kPreviewScene), EventSelectorTemplates::BuildPreview);
    // The first-play, combo and asparagus levels over their plain variants.
    TutorialLevelScenes::Register(engine);
}

}  // namespace game
