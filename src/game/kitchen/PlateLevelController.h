#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace game {

class ServePlateController;

// Shows as many plates as the player owns, once at start: plate i is shown exactly when the plate
// machine is unlocked at the current level and i is below the machine count. Never reaches past
// the plate list; a missing plate is skipped.
class PlateLevelController : public engine::Component {
public:
    int machineId = 200;
    std::vector<engine::WeakRef<ServePlateController>> plates;
    bool isEvent = false;

    // Plates switched on at start.
    int ShownCount() const { return m_shown; }

protected:
    void Start() override;

private:
    int m_shown = 0;
};

}  // namespace game
