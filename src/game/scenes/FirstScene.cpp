#include "game/scenes/FirstScene.h"

#include <string>

#include "game/account/APIController.h"
#include "game/account/DatabaseController.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "game/core/AudioController.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/AdsController.h"
#include "game/monetisation/IAPSilentProcesser.h"
#include "game/monetisation/OrvoAdsController.h"
#include "game/retention/AchivementController.h"
#include "game/retention/PushNotification.h"
#include "game/retention/QuestController.h"
#include "game/scenes/QuestTemplates.h"
#include "game/scenes/OrvoAdsTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/tutorials/EventManager.h"
#include "game/scenes/TipTemplates.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Vec2 kChefPosition{0.0f, 40.0f};
constexpr engine::Vec2 kChefSize{200.0f, 200.0f};
constexpr engine::Vec2 kStatusPosition{0.0f, -120.0f};
constexpr engine::Vec2 kStatusSize{900.0f, 60.0f};

// One root object per service, named after it: a later copy of some of them removes its whole object.
template <typename T>
T* AddService(engine::Scene& scene, const char* name)
{
    return scene.CreateObject(name)->AddComponent<T>();
}

void BuildServices(engine::Scene& scene)
{
    AddService<MessageManager>(scene, "MessageManager");
    AddService<AudioController>(scene, "AudioController");
    AddService<UIController>(scene, "UIController");
    AddService<SceneController>(scene, "SceneController");

    DataController* store = AddService<DataController>(scene, "DataController");
    SceneController::ConnectStore(*store);
    engine::Object& storeObject = store->GetObject();
    AddService<EventDataController>(scene, "EventDataController");
    AddService<LevelDataController>(scene, "LevelDataController");
    AddService<PlayerClassifyController>(scene, "PlayerClassifyController");
    AddService<AchivementController>(scene, "AchivementController");
    AddService<QuestController>(scene, "QuestController")->registerQuests = QuestTemplates::Definitions();
    // The notifications, the game events and the silent purchase processor ride the store's object: they
    // mark nothing themselves, and the store's preparation, which calls them, runs after this scene is gone.
    storeObject.AddComponent<PushNotification>();
    TipTemplates::Register(scene.GetEngine());
    TipTemplates::AddEvents(*storeObject.AddComponent<EventManager>());
    AdsController* ads = AddService<AdsController>(scene, "AdsController");
    // The broker's providers are its children, in priority order behind the mediation network.
    OrvoAdsTemplates::Register(scene.GetEngine());
    auto* promo = ads->GetObject().CreateChild("OrvoAdsController")->AddComponent<OrvoAdsController>();
    OrvoAdsTemplates::Bind(*promo);
    storeObject.AddComponent<IAPSilentProcesser>();
    AddService<APIController>(scene, "APIController");
    AddService<DatabaseController>(scene, "DatabaseController");
    AccountPopupTemplates::Register(scene.GetEngine());

    // Last: it starts the game once everything above has started.
    AddService<FirebaseServiceController>(scene, "FirebaseServiceController");
}

// What shows while the start-up runs, and stays shown when it cannot go on.
void BuildBackdrop(engine::Scene& scene)
{
    engine::Object* canvas = UiKit::MakeCanvas(scene, "FirstCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground);
    engine::Image* chef = UiKit::MakeImage(*canvas, "Chef", kChefPosition, kChefSize, engine::Color::White());
    chef->sprite = engine::Sprite::Emoji("🧑‍🍳");
    engine::Text* status = UiKit::MakeLabel(*canvas, "Status", kStatusPosition, kStatusSize,
                                            UiKit::Localize(scene.GetEngine(), "first_scene_starting"),
                                            UiKit::kHeadingFontSize, UiKit::kTextLight);
    status->bold = true;
}

}  // namespace

void FirstScene::Build(engine::Scene& scene)
{
    BuildBackdrop(scene);
    BuildServices(scene);
}

}  // namespace game
