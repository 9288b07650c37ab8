/*
 * Builds the fixture scene by passing its own layout name to KitchenScene::BuildKitchen.
 */
#include "game/scenes/kitchen/KitchenFixtureScene.h"

#include "game/scenes/kitchen/KitchenScene.h"

namespace game {

void KitchenFixtureScene::Build(engine::Scene& scene)
{
    KitchenScene::BuildKitchen(scene, kLayout);
}

}  // namespace game
