/*
 * Reports thrown-away food to the level flow, with sound and an opening animation, and announces a
 * breach where throwing is forbidden. TossTrash does all of this; a tap on the bin itself only
 * plays a sound. The weak reference to the flow is filled at start and looked up again when it has
 * gone.
 */
#include "game/kitchen/TrashBinController.h"

#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"

namespace game {

namespace {
void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (clip.empty()) {
        return;
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}
}  // namespace

TrashBinController* TrashBinController::Find(engine::Engine& engine)
{
    TrashBinController* bin = engine.FindObjectOfType<TrashBinController>();
    if (!bin) {
        LOG_WARNING << "No trash bin in the loaded scenes; the thrown-away food is not recorded";
    }
    return bin;
}

void TrashBinController::Start()
{
    engine::Engine& engine = GetEngine();
    gameController = engine.FindObjectOfType<GameController>();
    if (!skeletonAnimation.Get()) {
        skeletonAnimation = GetObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    }
    tossTimeStamp = static_cast<float>(engine.Time().Time());
}

void TrashBinController::TossTrash(int foodId)
{
    engine::Engine& engine = GetEngine();
    // The flow found at start may be gone, or the bin may be asked before its start: look again.
    GameController* flow = gameController.Get();
    if (!flow) {
        flow = engine.FindObjectOfType<GameController>();
        gameController = flow;
    }
    const float now = static_cast<float>(engine.Time().Time());
    // The gap is counted from the last breach, not the last toss. For a bin started at 10.0, a
    // toss at 10.2 sends nothing and leaves the stamp alone; one at 10.3 passes and moves it to
    // 10.3.
    if (flow && flow->isPlaying && flow->ConditionType() == GameController::kConditionNoThrow &&
        now - tossTimeStamp > kViolationInterval) {
        // Stamped before the bus is looked up, so the interval starts over even when there is no
        // bus to send on.
        tossTimeStamp = now;
        if (MessageManager* bus = MessageManager::Instance(engine)) {
            bus->SendMessage(Message(PanlarkMessageType::OnConditionViolate,
                                     {GameController::kConditionNoThrow, GetObject().Position(),
                                      engine::WeakRef<engine::Component>(this)}));
        }
    }
    PlayClip(engine, binOpenSound);
    // The throttle covers only the message: each toss is recorded while a flow exists. The
    // reference is read again so that a flow destroyed during the message is not called.
    if (GameController* current = gameController.Get()) {
        current->OnPlayerThrowFood(foodId);
    } else {
        LOG_WARNING << GetObject().Path() << ": no level flow; food " << foodId << " thrown away unrecorded";
    }
    if (engine::SkeletonAnimation* animation = skeletonAnimation.Get()) {
        animation->SetAnimation(0, kOpenAnimation, false);
    }
}

void TrashBinController::OnSelect()
{
    PlayClip(GetEngine(), tapTrash);
}

}  // namespace game
