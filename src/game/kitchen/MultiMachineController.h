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

// A group of identical stations under one tap. Which units show follows the first unit's unlock and
// machine count; a tap goes to the units by machine level, stopping at the first that takes it.
// Counts never reach past the unit list or the collider list.
class MultiMachineController : public engine::Component, public engine::ISelectHandler {
public:
    std::vector<engine::WeakRef<Machine>> machines;
    // One per machine level; the one of the current level is switched on.
    std::vector<engine::WeakRef<engine::Object>> machineColliders;
    // Overlays parallel to `machines`: lock i covers unit i while that unit is not shown.
    std::vector<engine::WeakRef<engine::Object>> machineLocks;
    int machineLevel = 1;
    bool isEvent = false;

    // Re-reads unlock, level and count from the store and shows the units that apply.
    void Refresh();
    // Units switched on by the last Refresh.
    int ActiveCount() const { return m_activeCount; }
    void OnSelect() override;

protected:
    void Start() override;

private:
    int m_activeCount = 0;
};

}  // namespace game
