#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class Machine;

// Lock overlays of the sausage and steak grills, once at start: lock i is shown when its group is
// locked or i is at least the machine count. Only locks that have a station in the group are set.
class GrillMachineController : public engine::Component {
public:
    std::vector<engine::WeakRef<Machine>> sausageMachines;
    std::vector<engine::WeakRef<Machine>> steakMachines;
    std::vector<engine::WeakRef<engine::Object>> sausageLocks;
    std::vector<engine::WeakRef<engine::Object>> steakLocks;

protected:
    void Start() override;

private:
    void ShowLocks(const std::vector<engine::WeakRef<Machine>>& machines,
                   const std::vector<engine::WeakRef<engine::Object>>& locks);
};

}  // namespace game
