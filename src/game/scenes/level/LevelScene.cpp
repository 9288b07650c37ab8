/*
 * Registers a scene builder for each restaurant in the two content folders that passes the checks,
 * and assembles the scene when it is opened. Registration captures only the restaurant's id; Build
 * then creates one LevelSceneContext that the part builders share, so their order matters. Missing
 * services come first, the kitchen next, and the wiring last, because it finds the flow and its
 * panels by type among the objects already built. When neither the progress store nor the level
 * catalogue exists, a setup component loads the stores made here and selects the level once the
 * scene starts.
 */
#include "game/scenes/level/LevelScene.h"

#include <optional>
#include <string>

#include "game/core/AudioController.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/CookMachine.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/KitchenLayout.h"
#include "game/kitchen/MultiMachineController.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/kitchen/PlateLevelController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/WaterMachine.h"
#include "game/kitchen/WineMachine.h"
#include "game/kitchen/YakitoriMachineController.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/play/GameController.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/play/panels/EventLosePanel.h"
#include "game/play/panels/EventWinPanelController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/kitchen/KitchenScene.h"
#include "game/scenes/level/BoosterParts.h"
#include "game/scenes/level/CustomerSceneParts.h"
#include "game/scenes/level/HudEffectParts.h"
#include "game/scenes/level/LevelHud.h"
#include "game/scenes/level/LevelPanelParts.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "game/scenes/level/OfferParts.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Files.h"

namespace game {
namespace {

constexpr std::string_view kRestaurantsFolder = "RestaurantsData";
constexpr std::string_view kEventRestaurantsFolder = "Events/RestaurantsData";
constexpr std::string_view kScenePrefix = "Restaurant";

// Scenes of the first runs of a level that will hold a tutorial; until a tutorial exists the scene
// is its restaurant's own scene.
constexpr std::string_view kTutorialVariants[] = {
    "Restaurant1_1",  "Restaurant1_2",  "Restaurant1_3",  "Restaurant2_1",  "Restaurant2_2",  "Restaurant2_3",
    "Restaurant3_1",  "Restaurant3_2",  "Restaurant3_3",  "Restaurant4_1",  "Restaurant4_2",  "Restaurant5_1",
    "Restaurant5_2",  "Restaurant6_1",  "Restaurant7_1",  "Restaurant7_2",  "Restaurant7_3",  "Restaurant8_1",
    "Restaurant8_2",  "Restaurant8_3",  "Restaurant8_4",  "Restaurant9_1",  "Restaurant9_2",  "Restaurant9_3",
    "Restaurant10_1", "Restaurant10_2", "Restaurant10_3", "Restaurant11_1", "Restaurant11_2", "Restaurant12_1",
    "Restaurant12_2", "Restaurant12_3",
};

// A level scene opened on its own (--scene) has no start-up before it: this brings the stores it
// made to the restaurant's first level before the flow starts (it is created ahead of it), started
// as any level is.
class LevelSceneSetup : public engine::Component {
public:
    int restaurantId = 1;
    int levelId = 1;
    // The references are weak, so a store destroyed before Start reads as null and its step is
    // skipped.
    engine::WeakRef<DataController> store;
    engine::WeakRef<EventDataController> events;
    engine::WeakRef<LevelDataController> catalogue;

protected:
    // Reads progress, then event data, then selects the level, so that the selection is made with
    // both stores loaded. Each step runs only if its store is still alive and is the engine's
    // current instance; when another instance holds that place, the one made here is left alone.
    void Start() override
    {
        engine::Engine& engine = GetEngine();
        // Only the reading part of the load: the preparation that follows it would leave this scene
        // for the first scene of the game.
        if (DataController* progress = store.Get(); progress && DataController::Instance(engine) == progress) {
            progress->LoadLocalData();
        }
        if (EventDataController* eventStore = events.Get();
            eventStore && EventDataController::Instance(engine) == eventStore) {
            eventStore->LoadData();
        }
        if (LevelDataController* levels = catalogue.Get(); levels && LevelDataController::Instance(engine) == levels) {
            levels->SetCurrentLevel(restaurantId, levelId);
        }
    }
};

// Puts a missing service on a root object of its own. The caller does the Instance test, so the
// template needs nothing from T except that it is a component.
template <typename T>
void AddIfMissing(engine::Scene& scene, const char* name, bool present)
{
    if (!present) {
        scene.CreateObject(name)->AddComponent<T>();
    }
}

// The four services are tested one by one, but the stores are made as a set or not at all. After a
// normal start-up the function therefore adds nothing and `levelId` has no effect.
void AddStandAloneServices(engine::Scene& scene, int restaurantId, int levelId)
{
    engine::Engine& engine = scene.GetEngine();
    AddIfMissing<MessageManager>(scene, "MessageManager", MessageManager::Instance(engine) != nullptr);
    AddIfMissing<AudioController>(scene, "AudioController", AudioController::Instance(engine) != nullptr);
    AddIfMissing<UIController>(scene, "UIController", UIController::Instance(engine) != nullptr);
    // The loader the result and pause panels leave the level through, to the menu or for a replay.
    const bool hasLoader = SceneController::Instance(engine) != nullptr;
    // `hasLoader` keeps the answer from before this call, because the end of the function must
    // still know whether the loader is new.
    AddIfMissing<SceneController>(scene, "SceneController", hasLoader);
    // Either store being present counts as a start-up already done; making a second set would
    // compete with the progress and level chosen there.
    if (DataController::Instance(engine) || LevelDataController::Instance(engine)) {
        return;
    }
    LOG_INFO << "The level scene of restaurant " << restaurantId << " opens without a start-up; it plays level "
             << levelId;
    engine::Object* stores = scene.CreateObject("LevelStores");
    auto* catalogue = stores->AddComponent<LevelDataController>();
    auto* events = stores->AddComponent<EventDataController>();
    auto* store = stores->AddComponent<DataController>();
    // The setup shares one object with the stores it loads, and its ids and references are filled
    // in here, before its Start needs them.
    auto* setup = stores->AddComponent<LevelSceneSetup>();
    setup->restaurantId = restaurantId;
    setup->levelId = levelId;
    setup->store = store;
    setup->events = events;
    setup->catalogue = catalogue;
    // Only a loader made by this call is connected to the new store; one that was already there is
    // left as it is.
    if (!hasLoader) {
        SceneController::ConnectStore(*store);
    }
}

// Fills one field of the flow with the first T in the scene. If there is none, the field keeps the
// value it had and the build carries on, so the missing part shows up only in the log.
template <typename T, typename Field>
void Wire(engine::Scene& scene, Field& field, std::string_view what)
{
    if (T* found = LevelScene::FindInScene<T>(scene)) {
        field = found;
    } else {
        LOG_INFO << "Level scene " << scene.Name() << " has no " << what << " yet; the flow goes without it";
    }
}

// The fold runs the lambda once for each type in the pack, under each root object. Passing true
// takes in inactive units too, so a unit that is switched on later already carries the flag.
template <typename... T>
void MarkEvent(engine::Scene& scene)
{
    for (const auto& root : scene.RootObjects()) {
        (
            [&root] {
                for (T* unit : root->GetComponentsInChildren<T>(true)) {
                    unit->isEvent = true;
                }
            }(),
            ...);
    }
}

// Event kitchens read their levels and unlocks from the event store: the units learn it before they
// start.
void MarkKitchenAsEvent(engine::Scene& scene)
{
    MarkEvent<IngredientHolder, ToppingIngredient, CookMachine, BunMachine, WaterMachine, MultiWaterMachine,
              MultiMachineController, WineMachine, PlateLevelController, YakitoriMachineController,
              YakitoriServePlateController>(scene);
}

// Accepts the prefix followed by digits alone: "Restaurant12" gives 12, while "Restaurant",
// "Restaurant1_2" and "Kitchen3" give nothing. Tutorial variants are thus never taken for a
// restaurant's own scene.
std::optional<int> RestaurantOfScene(std::string_view name)
{
    if (name.substr(0, kScenePrefix.size()) != kScenePrefix) {
        return std::nullopt;
    }
    const std::string digits(name.substr(kScenePrefix.size()));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoi(digits);
}

}  // namespace

std::vector<std::string> LevelScene::TutorialVariants(std::string_view baseScene)
{
    std::vector<std::string> names;
    // The underscore belongs to the prefix so that "Restaurant1" picks up "Restaurant1_1" but not
    // "Restaurant10_1".
    const std::string prefix = std::string(baseScene) + "_";
    for (std::string_view variant : kTutorialVariants) {
        if (variant.substr(0, prefix.size()) == prefix &&
            variant.substr(prefix.size()).find_first_not_of("0123456789") == std::string_view::npos) {
            names.emplace_back(variant);
        }
    }
    return names;
}

void LevelScene::Register(engine::Engine& engine)
{
    const services::Files* files = engine.Service<services::Files>();
    if (!files) {
        LOG_WARNING << "No file service; no level scene is registered";
        return;
    }
    engine::SceneManager& scenes = engine.Scenes();
    // The ordinary folder is read first, and a scene name that is already registered is skipped
    // further down, so on a duplicate the earlier entry stays.
    for (std::string_view folder : {kRestaurantsFolder, kEventRestaurantsFolder}) {
        for (const auto& [name, text] : files->LoadResourceFolder(folder)) {
            // A file that does not parse into a restaurant is passed over, and the rest of the
            // folder is still registered.
            const std::optional<RestaurantData> restaurant = RestaurantData::FromJson(text, name);
            if (!restaurant) {
                continue;
            }
            const std::string layout = KitchenLayout::RestaurantLayoutName(restaurant->id);
            // The text is loaded only to learn whether the layout exists; Build asks for it again
            // by the same layout name.
            if (!files->LoadResourceText(KitchenLayout::ResourceFor(layout))) {
                LOG_DEBUG << "Restaurant " << restaurant->id << " has no kitchen layout yet; its scene is not registered";
                continue;
            }
            // The scene name comes from content: only the restaurant's own "RestaurantN" becomes a scene.
            const std::string& scene = restaurant->sceneName;
            if (RestaurantOfScene(scene) != restaurant->id) {
                LOG_WARNING << "Restaurant " << restaurant->id << " names scene \"" << scene
                            << "\", not its own; it is not registered";
                continue;
            }
            // Skipping here also skips the variants, so they are added only together with the base
            // scene.
            if (scenes.IsRegistered(scene)) {
                continue;
            }
            const int id = restaurant->id;
            // The id is captured by value because `restaurant` ends with this pass of the loop,
            // long before the scene may be opened. Build gets its default level, 1, which counts
            // only when the scene opens without stores.
            auto build = [id](engine::Scene& target) { Build(target, id); };
            scenes.Register(scene, build);
            // Variants share the base scene's builder: "Restaurant2_3" builds restaurant 2 exactly
            // as "Restaurant2" does. A variant name that something else has registered keeps its
            // own builder.
            for (const std::string& variant : TutorialVariants(scene)) {
                if (!scenes.IsRegistered(variant)) {
                    scenes.Register(variant, build);
                }
            }
        }
    }
}

void LevelScene::Build(engine::Scene& scene, int restaurantId, int standAloneLevel)
{
    LevelSceneContext context{scene};
    context.restaurantId = restaurantId;
    // Chosen by id alone: from the first event chapter upwards the kitchen units are flagged and
    // the event win and lose panels are wired.
    context.isEvent = restaurantId >= EventDataController::kFirstEventChapter;

    AddStandAloneServices(scene, restaurantId, standAloneLevel);
    KitchenScene::BuildKitchen(scene, KitchenLayout::RestaurantLayoutName(restaurantId));
    if (context.isEvent) {
        // Must follow BuildKitchen, since it can only flag units that exist. Later builders'
        // objects are not visited.
        MarkKitchenAsEvent(scene);
    }
    LevelHud::Build(context);
    BuildCustomerParts(context);
    BuildHudEffectParts(context);
    BuildBoosterParts(context);
    BuildLevelPanelParts(context);
    BuildOfferParts(context);
    // Has to stay last: a panel built after this call would not be found, and its field in the
    // flow would stay unset.
    WireGameController(context);
}

void LevelScene::WireGameController(LevelSceneContext& context)
{
    engine::Scene& scene = context.scene;
    GameController* flow = LevelScene::FindInScene<GameController>(scene);
    // Without a flow there is nothing to hold the references, so this is logged as an error,
    // unlike a single missing panel.
    if (!flow) {
        LOG_ERROR << "Level scene " << scene.Name() << " has no level flow; nothing is wired";
        return;
    }
    Wire<PausePanelController>(scene, flow->pausePanel, "pause panel");
    // The same two fields take either the event or the ordinary panels, so the flow does not need
    // to know which kind of level it runs.
    if (context.isEvent) {
        Wire<EventWinPanelController>(scene, flow->winPanel, "event win panel");
        Wire<EventLosePanel>(scene, flow->losePanel, "event lose panel");
    } else {
        Wire<WinPanelController>(scene, flow->winPanel, "win panel");
        Wire<LosePanelController>(scene, flow->losePanel, "lose panel");
    }
    Wire<EndGameItemPanel>(scene, flow->itemPanel, "continue offer");
}

}  // namespace game
