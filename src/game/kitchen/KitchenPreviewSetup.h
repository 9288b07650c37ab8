#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Scene;
}

namespace game {

class DataController;
class LevelDataController;

// A kitchen preview opened on its own has no start-up before it: this brings the progress store and
// the level catalogue it made to the restaurant's first level, before any kitchen unit starts (it
// is created ahead of them), so the units show as the player first sees them.
class KitchenPreviewSetup : public engine::Component {
public:
    int restaurantId = 1;
    engine::WeakRef<DataController> store;
    engine::WeakRef<LevelDataController> catalogue;

    // A scene opened with --scene has no stores yet: this brings them, set to the first level.
    // Does nothing when the start-up made them.
    static void BringStores(engine::Scene& scene);

protected:
    void Start() override;
};

}  // namespace game
