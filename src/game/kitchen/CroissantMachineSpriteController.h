#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class Machine;

// The croissant stations and their locks, once at start: station i is shown when unlocked and
// within the machine count, and its lock exactly when it is not.
class CroissantMachineSpriteController : public engine::Component {
public:
    std::vector<engine::WeakRef<Machine>> croissantMachines;
    std::vector<engine::WeakRef<engine::Object>> crepeLockSprites;

protected:
    void Start() override;
};

}  // namespace game
