#pragma once

#include "game/kitchen/PlateBatchMachine.h"
#include "platform/engine/Trackable.h"

namespace game {

class MachineAnimationController;
class StoreQueries;

// A batch station with a second animated body beside the station's own (curry pot, kachang
// bowl): the body wears the machine level, the station the ingredient level; work plays "lv1" on
// both (looping on the station, once on the body) and ends silently into the hold; the end of the
// hold plays "idle" on both.
class BodyBatchMachine : public PlateBatchMachine {
public:
    engine::WeakRef<MachineAnimationController> machineBody;

protected:
    // SetUpPlates, body skin by machine level and station skin by ingredient level; only the clock
    // when no store has started.
    void SetUpWithBody();
    // StepBatch, then "idle" once on the body when the hold has just ended.
    void StepBatchWithBody();
    void OnStartWork() override;
    void OnWorkDone() override;
};

}  // namespace game
