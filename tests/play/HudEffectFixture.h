/*
 * Supplies the scene, services and helpers that the heads-up effect tests run on. The constructor
 * starts the store, places the services on an object that survives scene loads, subscribes the
 * listener and registers the scene builders. LoadLevel then sets the current level and loads a
 * scene by name, which runs Build. The services therefore stay the same through a test, while the
 * flow, the combo bar and the icons are new after each load and are looked up on each call.
 */
#pragma once

#include <string>
#include <vector>

#include "data/StoreFixture.h"
#include "game/core/IMessageHandle.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/play/ComboBarController.h"
#include "game/play/GameController.h"
#include "game/play/PropFactory.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/HudEffectParts.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Image.h"

namespace tests {

// A level scene cut down to what the heads-up effects meet: a top bar with the flow's objective,
// limit and condition icons, the flow itself (counters only: it runs no level), and the effects
// under test; over the progress store, the catalogue, the panel registry, the bus and the player
// classification.
class HudEffectFixture : public StoreFixture {
protected:
    static constexpr int kGold = game::GameController::kObjectiveGold;
    static constexpr int kHearts = game::GameController::kObjectiveHeart;
    static constexpr int kDishes = game::GameController::kObjectiveDish;

    // Records every bus message it is subscribed to.
    class Listener : public game::IMessageHandle {
    public:
        // Keeps only the type of the message, in order of arrival; the rest of it is dropped.
        void Handle(const game::Message& message) override { heard.push_back(message.type); }
        int Count(game::PanlarkMessageType type) const
        {
            int count = 0;
            for (game::PanlarkMessageType kind : heard) {
                count += kind == type ? 1 : 0;
            }
            return count;
        }
        // Not cleared between level loads, so Count covers the whole test.
        std::vector<game::PanlarkMessageType> heard;
    };

    HudEffectFixture()
    {
        AddNeighbours();
        store = &StartStore();
        store->LoadLocalData();
        catalogue = game::LevelDataController::Instance(engine);
        engine::Object* services = engine.CreateObject("LevelServices");
        // Without this the first LoadScene would destroy the services and leave panels and bus
        // pointing at dead objects.
        services->DontDestroyOnLoad();
        panels = services->AddComponent<game::UIController>();
        bus = services->AddComponent<game::MessageManager>();
        services->AddComponent<game::PlayerClassifyController>();
        // Gives the new services one frame to run their start steps before the bus is used.
        engine.Step();
        for (game::PanlarkMessageType type :
             {game::PanlarkMessageType::OnCombo3, game::PanlarkMessageType::OnCombo4,
              game::PanlarkMessageType::OnCombo5, game::PanlarkMessageType::OnHeartReceived}) {
            // Only these four types reach the listener, so Count gives 0 for others. A type added
            // here must be added to the destructor's list too.
            bus->AddSubcriber(type, listener);
        }

        // Registering only stores the builder under its name; the scene is built when LoadScene
        // asks for that name.
        engine.Scenes().Register("Restaurant1", [](engine::Scene& scene) { Build(scene, false); });
        engine.Scenes().Register("Restaurant51", [](engine::Scene& scene) { Build(scene, true); });
        engine.Scenes().Register("MainMenu", [](engine::Scene& scene) { scene.CreateObject("Menu"); });
    }

    ~HudEffectFixture() override
    {
        // Asks the engine for the bus again and skips the clean-up if there is none left.
        if (game::MessageManager* live = game::MessageManager::Instance(engine)) {
            for (game::PanlarkMessageType type :
                 {game::PanlarkMessageType::OnCombo3, game::PanlarkMessageType::OnCombo4,
                  game::PanlarkMessageType::OnCombo5, game::PanlarkMessageType::OnHeartReceived}) {
                // The listener is a member of this class and is destroyed before the StoreFixture
                // base, so the bus must let go of it here.
                live->RemoveSubcriber(type, listener);
            }
        }
    }

    // Static, so the registered builders capture nothing and depend only on the scene and the
    // event flag.
    static void Build(engine::Scene& scene, bool isEvent)
    {
        using game::UiKit;
        game::LevelSceneContext context{scene};
        context.isEvent = isEvent;
        context.restaurantId = isEvent ? 51 : 1;
        context.hudCanvas = UiKit::MakeCanvas(scene, "HudCanvas", 10);
        context.panelCanvas = UiKit::MakeCanvas(scene, "PanelCanvas", 20);
        engine::Image* bar =
            UiKit::MakeImage(*context.hudCanvas, "TopBar", {0.0f, 326.0f}, {1280.0f, 68.0f}, UiKit::kBarFill);
        context.topBar = &bar->GetObject();
        engine::Object* group = UiKit::MakeElement(*context.topBar, "GameController", {-470.0f, 0.0f}, {320.0f, 60.0f});
        auto* flow = group->AddComponent<game::GameController>();
        // The objective icon hangs under the flow's group and the other two directly under the
        // bar, so their local positions have different origins and can't be compared directly.
        flow->objectiveIcon = UiKit::MakeImage(*group, "ObjectiveIcon", {-128.0f, 0.0f}, {52.0f, 52.0f},
                                               engine::Color::White());
        flow->limitIcon = UiKit::MakeImage(*context.topBar, "LimitIcon", {-250.0f, 0.0f}, {52.0f, 52.0f},
                                           engine::Color::White());
        flow->conditionIcon = UiKit::MakeImage(*context.topBar, "ConditionIcon", {-100.0f, 0.0f}, {52.0f, 52.0f},
                                               engine::Color::White());
        // Each sprite has its own letter, so a test can tell from the content which list and entry
        // was chosen.
        flow->objectiveSprites = {engine::Sprite::Emoji("G"), engine::Sprite::Emoji("H"), engine::Sprite::Emoji("D")};
        flow->limitSprites = {engine::Sprite::Emoji("S"), engine::Sprite::Emoji("C")};
        flow->conditionSprites = {engine::Sprite::Emoji("B"), engine::Sprite::Emoji("T"), engine::Sprite::Emoji("U")};
        // Runs last, because the context must already hold the canvases and the top bar, and the
        // flow its icons and sprites.
        game::BuildHudEffectParts(context);
    }

    // Makes the level the current one and opens its scene (one frame: every start step has run).
    void LoadLevel(int objectiveType, int conditionType = 1, int chapter = 1)
    {
        game::LevelData level;
        level.chapter = chapter;
        level.id = 1;
        // The three entries are equal here and in the lists below, so a test gets the same goal
        // whichever entry is read.
        level.objectiveType = {objectiveType, objectiveType, objectiveType};
        level.objective = {40, 40, 40};
        level.limitType = {2, 2, 2};
        level.conditionType = {conditionType, conditionType, conditionType};
        // Must be set before the scene loads, as the start steps run within this call and need the
        // new level.
        catalogue->currentLevel = level;
        // Chapter 50 still opens the normal scene; 51 is the first to open the event scene.
        engine.Scenes().LoadScene(chapter > 50 ? "Restaurant51" : "Restaurant1");
        engine.Step();
    }

    // Tier 1 needs the second restaurant.
    void SetPlayerTier(int tier)
    {
        // Both values stay in the store for later loads in the same test, and the chapter remains
        // 2 even when the tier goes back to 0.
        store->currentChapter = 2;
        store->gameData.SetPlayerTier(tier);
    }

    // Valid only while a level scene is open, since the menu scene has no flow; don't keep the
    // reference across a load.
    game::GameController& Flow() { return *engine.FindObjectOfType<game::GameController>(); }
    game::ComboBarController& Combo() { return *game::ComboBarController::Find(engine); }
    game::PropFactory& Factory() { return *game::PropFactory::Instance(engine); }

    // These four are borrowed pointers, set once in the constructor and not deleted here.
    game::DataController* store = nullptr;
    game::LevelDataController* catalogue = nullptr;
    game::UIController* panels = nullptr;
    game::MessageManager* bus = nullptr;
    Listener listener;
};

}  // namespace tests
