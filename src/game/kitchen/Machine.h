#pragma once

#include <string>

#include "game/core/IMessageHandle.h"
#include "game/kitchen/MachineStates.h"
#include "game/kitchen/ScalePulse.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/Tween.h"
#include "platform/engine/physics/ISelectHandler.h"

namespace engine {
class Engine;
}

namespace game {

class MachineAnimationController;
class MachineClockController;
class MessageManager;

// Base of every kitchen station. Dispensers, plates, station groups and tutorials drive a station
// only through FillIngredent / ServeFood / TossFood. While enabled it listens for OnGameEnd, after
// which it ignores taps and holds its animation. Stations hear taps by overriding OnSelect /
// OnSelectUp (their object carries the collider).
class Machine : public engine::Component, public IMessageHandle, public engine::ISelectHandler {
public:
    // Tap feedback: 1.05 times the rest scale on x and y, 0.1 s out and 0.1 s back.
    static constexpr float kPulseScale = ScalePulse::kScale;

    int id = 100;
    int foodId = 0;
    MachineStates state = MachineStates::Standby;
    std::string processSfx;
    std::string completeSfx;
    std::string burnSfx;
    std::string workingSfx;
    // Taken from the station's own object each time it is enabled.
    engine::WeakRef<MachineAnimationController> animationController;

    // Any message ends the station's play; it subscribes to OnGameEnd only.
    void Handle(const Message& message) final;
    const engine::Trackable* HandleOwner() const final { return this; }

    // True exactly when the station accepted the ingredient and started (only from Standby).
    virtual bool FillIngredent() = 0;
    // True exactly when the tap took effect (food handed on, or burned food thrown away).
    virtual bool ServeFood() = 0;
    // Throws burned food away: Standby, idle, clock hidden, trash bin told.
    virtual void TossFood() = 0;

    void ResetTimeRemain() { timeRemain = 0.0f; }
    // Second-chance continue: a ready or burned station works again with no time left, so its next
    // frame makes it ready with a fresh burn window. Other states are left alone.
    void SecondChance();
    // Applies SecondChance to every active station of the loaded scenes.
    static void SecondChanceAll(engine::Engine& engine);

    // Scale pulse from the rest scale captured at the first pulse; a pulse in flight is replaced
    // and the scale always ends at rest.
    void PlayScalePulse();
    // For layouts that move the station's rest size after creation.
    void SetRestScale(engine::Vec3 scale);
    engine::Vec3 RestScale() const { return m_restScale; }

    bool IsPlaying() const { return isPlaying; }
    float TimeRemain() const { return timeRemain; }
    float WorkDuration() const { return workDuration; }
    float BurnTime() const { return burnTime; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    // --- Hooks the station families share ---
    // Standby -> Working for `duration` seconds; plays processSfx.
    void StartWorking(float duration);
    // Counts this frame's game time off timeRemain; true once it has run out.
    bool CountDown();
    // 1 - timeRemain / workDuration (or / burnTime), 1 for a zero-length phase.
    float WorkFill() const;
    float BurnFill() const;
    // This tap comes less than `window` game seconds after clickTimeStamp (stations record it).
    bool IsDoubleTap(float window) const;
    float GameTimeNow() const;
    // After OnGameEnd: pauses the body animation; true when the frame should count nothing.
    bool HoldWhenEnded();
    // The usual burn report: SendBurnMessage with the position raised one unit and the station as
    // sender on OnFoodBurned only, then TellLevelFlowBurned.
    void ReportFoodBurned();
    // GameController.OnFoodBurned(foodId) on the scene's level flow.
    void TellLevelFlowBurned();
    // The current level's condition type (0 when there is no level flow).
    int BurnConditionType() const;
    // Condition 1: OnConditionViolate [c, position] (plus the station when senderOnViolate);
    // otherwise OnFoodBurned [c, position, station].
    void SendBurnMessage(int conditionType, engine::Vec3 position, bool senderOnViolate);
    // Hands `foodId` to the scene's trash bin.
    void ReportTossed(int tossedFoodId);
    void PlaySfx(const std::string& clip);
    MachineAnimationController* Animation() const { return animationController.Get(); }
    // A clock above `anchorWorld`, one unit nearer the camera.
    MachineClockController* SpawnClock(engine::Vec3 anchorWorld);
    // FillIngredent on the next frame, once every unit of the scene has started; nothing when the
    // station is gone by then.
    void FillOnNextFrame();

    float workDuration = 5.0f;
    float timeRemain = 5.0f;
    float clickTimeStamp = 0.0f;
    float burnTime = 0.0f;
    bool isPlaying = true;

private:
    // The bus subscribed to, so the same one is left on disable.
    engine::WeakRef<MessageManager> m_bus;
    engine::Vec3 m_restScale = engine::Vec3::One();
    bool m_restCaptured = false;
    ScalePulse m_pulse;
};

}  // namespace game
