#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace engine {
class Engine;
class SkeletonAnimation;
}

namespace game {

class GameController;

// The level's trash bin: records every thrown-away food with the level flow and, in a level where
// nothing may be thrown away, sends the condition breach on the bus at most once per 0.25 s while
// play runs (the throttle starts with the bin).
class TrashBinController : public engine::Component, public engine::ISelectHandler {
public:
    static constexpr float kViolationInterval = 0.25f;
    static constexpr const char* kOpenAnimation = "on";

    engine::WeakRef<GameController> gameController;
    std::string binOpenSound;
    std::string tapTrash;
    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    // Game time of the last violation message; the bin's start time at first.
    float tossTimeStamp = 0.0f;

    // The scene's bin, or null (log line).
    static TrashBinController* Find(engine::Engine& engine);

    void TossTrash(int foodId);
    void OnSelect() override;

protected:
    void Start() override;
};

}  // namespace game
