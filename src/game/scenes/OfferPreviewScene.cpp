/*
 * Stages a saved game in which the starter offer is running, then shows the ordinary main menu
 * over it. Build brings the stores first, then adds the object whose Start edits them, and builds
 * the menu last.
 */
#include "game/scenes/OfferPreviewScene.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/monetisation/OfferTime.h"
#include "game/monetisation/StarterPackController.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

namespace game {
namespace {

// Runs after the stores were loaded and before the menu's offers start.
class OfferPreviewSetup : public engine::Component {
protected:
    void Start() override
    {
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        if (!store) {
            return;
        }
        for (int level = 1; level <= 12; ++level) {
            // std::max only raises a state: a level at 0 becomes 1, one already at 2 stays at 2.
            store->SetLevelState(1, level, std::max(1, store->GetLevelState(1, level)));
        }
        store->SetLevelState(1, 6, std::max(2, store->GetLevelState(1, 6)));
        // A stamp of 0.0 counts as not set; an existing stamp is kept.
        if (OfferTime::ReadStamp(engine, StarterPackController::STARTER_PACK_HASH) == 0.0) {
            OfferTime::WriteStamp(engine, StarterPackController::STARTER_PACK_HASH, store->Now() - 3600.0);
        }
    }
};

}  // namespace

void OfferPreviewScene::Build(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    scene.CreateObject("OfferPreviewSetup")->AddComponent<OfferPreviewSetup>();
    MainMenuScene::Build(scene);
}

}  // namespace game
