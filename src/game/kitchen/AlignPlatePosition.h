#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace game {

class ServePlateController;

// Centres the plates the player owns, once at start: at plate-machine level 1 the one plate goes to
// point 0, at level 2 the two plates go to points 1 and 2; other levels keep the scene's places.
// A move whose plate or point is missing is skipped with a log line.
class AlignPlatePosition : public engine::Component {
public:
    int id = 0;
    std::vector<engine::Vec3> positionList;
    std::vector<engine::WeakRef<ServePlateController>> servePlates;

protected:
    void Start() override;

private:
    void Move(std::size_t plateIndex, std::size_t pointIndex);
};

}  // namespace game
