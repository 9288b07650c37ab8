#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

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

protected:
    void Start() override;
};

}  // namespace game
