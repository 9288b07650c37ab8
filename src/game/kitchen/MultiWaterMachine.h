#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace engine {
class Object;
}

namespace game {

class Machine;

// A group of drink stations under one tap. At start the machine count shows the units and the
// machine level picks the body and collider; a tap asks the units below the machine level in order
// and stops at the first that serves. Never reaches past its lists.
class MultiWaterMachine : public engine::Component, public engine::ISelectHandler {
public:
    // One body and one collider per machine level.
    std::vector<engine::WeakRef<engine::Object>> machineBodies;
    std::vector<engine::WeakRef<Machine>> machines;
    std::vector<engine::WeakRef<engine::Object>> machineColliders;
    // Overlays parallel to `machines`: lock i covers unit i while the machine count leaves it out.
    std::vector<engine::WeakRef<engine::Object>> machineLocks;
    bool isEvent = false;
    // Whether the last tap served.
    bool isServeFood = false;
    int machineLevel = 1;

    void OnSelect() override;
    // Tutorials' stand-in for a tap. True when a unit served.
    bool ServeFood();

protected:
    void Start() override;
};

}  // namespace game
