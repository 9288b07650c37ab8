/*
 * Supplies what kitchen stations share: the level-end subscription, the countdown, fill fractions,
 * burn and toss reports, sounds and the tap pulse. timeRemain is the one countdown for both the
 * work and the burn phase, so a phase has to load it before CountDown runs. Handle clears
 * isPlaying when a message arrives, and HoldWhenEnded turns that flag into a stop for the frame.
 * The bus, trash bin, level flow and audio are looked up when needed, and a missing one skips its
 * step.
 */
#include "game/kitchen/Machine.h"

#include <string>

#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/TrashBinController.h"
#include "game/play/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sequence.h"

namespace game {

void Machine::OnEnable()
{
    engine::Engine& engine = GetEngine();
    MessageManager* bus = MessageManager::Instance(engine);
    if (!bus) {
        // A bus built in the same frame as the station has not claimed its instance yet.
        bus = engine.FindObjectOfType<MessageManager>();
    }
    if (bus) {
        bus->AddSubcriber(PanlarkMessageType::OnGameEnd, *this);
    } else {
        LOG_WARNING << "No message bus for station " << GetObject().Path() << "; it will not hear the level end";
    }
    m_bus = bus;
    animationController = GetObject().GetComponent<MachineAnimationController>();
}

void Machine::OnDisable()
{
    // The weak reference reads null when the bus was destroyed first, and then there is nothing
    // left to unsubscribe from.
    if (auto* bus = m_bus.Get()) {
        bus->RemoveSubcriber(PanlarkMessageType::OnGameEnd, *this);
    }
    m_bus.Reset();
}

void Machine::Handle(const Message& /*message*/)
{
    // OnEnable does not set this back, so a station that is disabled and enabled again after the
    // level end stays ended.
    isPlaying = false;
}

void Machine::SecondChance()
{
    if (state != MachineStates::Completed && state != MachineStates::Burned) {
        return;
    }
    state = MachineStates::Working;
    ResetTimeRemain();
}

void Machine::SecondChanceAll(engine::Engine& engine)
{
    for (Machine* machine : engine.FindObjectsOfType<Machine>()) {
        machine->SecondChance();
    }
}

void Machine::SetRestScale(engine::Vec3 scale)
{
    m_restScale = scale;
    m_restCaptured = true;
}

void Machine::PlayScalePulse()
{
    // Captured once only. A pulse that starts while the object is still enlarged would otherwise
    // take that size as the rest scale, and quick taps would make the station grow.
    if (!m_restCaptured) {
        SetRestScale(GetObject().LocalScale());
    }
    m_pulse.Play(*this, m_restScale, "Machine");
}

void Machine::StartWorking(float duration)
{
    state = MachineStates::Working;
    workDuration = duration;
    // Starting equal to workDuration makes WorkFill begin at 0.
    timeRemain = duration;
    PlaySfx(processSfx);
}

bool Machine::CountDown()
{
    timeRemain -= GetEngine().Time().DeltaTime();
    return timeRemain <= 0.0f;
}

float Machine::WorkFill() const
{
    // With workDuration 5 and timeRemain 2 the fill is 1 - 0.4 = 0.6. The result is not clamped: a
    // frame that overshoots to -0.1 gives 1.02.
    return workDuration > 0.0f ? 1.0f - timeRemain / workDuration : 1.0f;
}

float Machine::BurnFill() const
{
    return burnTime > 0.0f ? 1.0f - timeRemain / burnTime : 1.0f;
}

bool Machine::IsDoubleTap(float window) const
{
    // The test is strict: a tap at 10.0 after a stamp of 9.5 counts for a window of 0.6 but not
    // for one of 0.5.
    return GameTimeNow() - clickTimeStamp < window;
}

float Machine::GameTimeNow() const
{
    return static_cast<float>(GetEngine().Time().Time());
}

bool Machine::HoldWhenEnded()
{
    if (isPlaying) {
        return false;
    }
    if (auto* animation = Animation()) {
        animation->Pause();
    }
    return true;
}

void Machine::ReportFoodBurned()
{
    SendBurnMessage(BurnConditionType(), GetObject().Position() + engine::Vec3{0.0f, 1.0f, 0.0f}, false);
    TellLevelFlowBurned();
}

void Machine::TellLevelFlowBurned()
{
    if (auto* flow = GameController::Find(GetEngine())) {
        flow->OnFoodBurned(foodId);
    }
}

int Machine::BurnConditionType() const
{
    auto* flow = GameController::Find(GetEngine());
    return flow ? flow->ConditionType() : GameController::kConditionNone;
}

void Machine::SendBurnMessage(int conditionType, engine::Vec3 position, bool senderOnViolate)
{
    auto* bus = MessageManager::Instance(GetEngine());
    if (!bus) {
        LOG_WARNING << "No message bus; the burn at " << GetObject().Path() << " goes unannounced";
        return;
    }
    // The station travels as a weak reference, so a message that outlives it does not carry a
    // dangling pointer.
    engine::WeakRef<engine::Component> self(this);
    if (conditionType == GameController::kConditionNoBurn) {
        std::vector<MessageValue> data{conditionType, position};
        if (senderOnViolate) {
            // Appended last, so the condition type and position keep places 0 and 1 whether or not
            // the sender is present.
            data.emplace_back(self);
        }
        bus->SendMessage(Message(PanlarkMessageType::OnConditionViolate, std::move(data)));
        return;
    }
    bus->SendMessage(Message(PanlarkMessageType::OnFoodBurned, {conditionType, position, self}));
}

void Machine::ReportTossed(int tossedFoodId)
{
    if (auto* bin = GetEngine().FindObjectOfType<TrashBinController>()) {
        bin->TossTrash(tossedFoodId);
        return;
    }
    LOG_WARNING << "No trash bin in the scene for food " << tossedFoodId << " thrown from " << GetObject().Path();
}

void Machine::PlaySfx(const std::string& clip)
{
    if (auto* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx(clip);
    }
}

MachineClockController* Machine::SpawnClock(engine::Vec3 anchorWorld)
{
    // One unit nearer the camera so the clock draws over the station.
    return MachineClockController::Spawn(GetEngine(), anchorWorld - engine::Vec3{0.0f, 0.0f, 1.0f});
}

namespace {

engine::Sequence FillNextFrame(engine::WeakRef<Machine> weak)
{
    co_await engine::NextFrame{};
    // Read again after the wait, because the station may have been destroyed during the frame in
    // between.
    if (Machine* machine = weak.Get()) {
        machine->FillIngredent();
    }
}

}  // namespace

void Machine::FillOnNextFrame()
{
    StartSequence(FillNextFrame(engine::WeakRef<Machine>(this)));
}

}  // namespace game
