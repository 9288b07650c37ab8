#pragma once

#include <vector>

#include "platform/engine/Trackable.h"

namespace engine {
class Component;
}

namespace game {

class Machine;

// The unlock and machine count of a station group, read with its first station's id from the main
// progress store at the current level. A group without a first station reads as locked (log line).
struct MachineUnlock {
    bool unlocked = false;
    int count = 0;

    static MachineUnlock Read(const engine::Component& owner, const std::vector<engine::WeakRef<Machine>>& machines);
    // Unit i is shown: unlocked and within the count.
    bool Shows(std::size_t index) const { return unlocked && static_cast<int>(index) < count; }
};

}  // namespace game
