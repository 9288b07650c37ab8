/*
 * Moves serve plates onto preset points once at start, choosing the points by the level of the
 * machine `id`.
 */
#include "game/kitchen/AlignPlatePosition.h"

#include "game/data/DataController.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void AlignPlatePosition::Start()
{
    DataController* store = DataController::Instance(GetEngine());
    // Without a store the level counts as 1, so plate 0 goes to point 0 and plate 1 is not
    // touched.
    const int level = store ? store->GetMachineLevel(id) : 1;
    if (level == 1) {
        Move(0, 0);
    } else if (level == 2) {
        Move(0, 1);
        Move(1, 2);
    }
}

void AlignPlatePosition::Move(std::size_t plateIndex, std::size_t pointIndex)
{
    // The index is checked before the list is read, so a list that is too short ends in the
    // warning below.
    ServePlateController* plate = plateIndex < servePlates.size() ? servePlates[plateIndex].Get() : nullptr;
    if (!plate || pointIndex >= positionList.size()) {
        LOG_WARNING << GetObject().Path() << ": no plate " << plateIndex << " or point " << pointIndex
                    << " to align; left in place";
        return;
    }
    plate->GetObject().SetPosition(positionList[pointIndex]);
}

}  // namespace game
