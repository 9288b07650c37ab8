#pragma once

#include <cstdint>

namespace game {

enum class MachineStates : std::int32_t {
    Standby = 0,    // empty, accepts an ingredient
    Working = 1,    // counting down the work time
    Completed = 2,  // food ready; burning stations count down the burn window
    Burned = 3,     // food burned, waiting to be thrown away
};

}  // namespace game
