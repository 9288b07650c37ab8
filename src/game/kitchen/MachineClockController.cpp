/*
 * Shows a station's progress on one of several clock faces, swapping them as the work and burn
 * phases advance. SetFillAmount picks the face, has SwitchTo show it and then writes the fill.
 * currentActiveClock is the shared state: -1 means no face is up, and comparing against it limits
 * the switch and its pop-in to the call in which the face changes. HideClock resets it, so the
 * next SetFillAmount brings a face up again.
 */
#include "game/kitchen/MachineClockController.h"

#include <string>

#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

MachineClockController* MachineClockController::Spawn(engine::Engine& engine, engine::Vec3 spawnPos)
{
    engine::Object* canvas = engine.FindObject(kCanvasName);
    if (!canvas) {
        LOG_WARNING << "No \"" << kCanvasName << "\" in the scene; the station clock goes to the scene root";
    }
    engine::Object* copy = engine.Instantiate(kTemplateName, spawnPos, canvas);
    if (!copy) {
        LOG_WARNING << "Station clock template \"" << kTemplateName << "\" is missing; the station runs without a clock";
        return nullptr;
    }
    copy->SetLocalRotation(0.0f);
    auto* clock = copy->GetComponent<MachineClockController>();
    if (!clock) {
        LOG_WARNING << "Station clock template \"" << kTemplateName << "\" has no clock on it; dropped";
        // clock is null here, so the caller gets null just as it does when the template is
        // missing.
        copy->Destroy();
    }
    return clock;
}

void MachineClockController::HideAllInRedFire(engine::Engine& engine)
{
    for (MachineClockController* clock : engine.FindObjectsOfType<MachineClockController>()) {
        // The flag covers the whole burn phase, so clocks still on the warning face are hidden as
        // well as those on the red one.
        if (clock->isInRedFire) {
            clock->HideClock(true);
        }
    }
}

void MachineClockController::SetFillAmount(float fillAmount, bool workPhase)
{
    if (workPhase) {
        isInRedFire = false;
        if (currentActiveClock != kWorkFace) {
            SwitchTo(kWorkFace, true);
        }
    } else {
        isInRedFire = true;
        // The comparison is strict: a burn fill of 0.75 still shows the warning face, and 0.76
        // shows the red one.
        if (fillAmount > kRedFireThreshold) {
            // The red face comes up at once and leaves the anti-overcook icon as it is.
            if (currentActiveClock != kRedFireFace) {
                SwitchTo(kRedFireFace, false);
            }
        } else if (currentActiveClock != kWarningFace) {
            SwitchTo(kWarningFace, true);
        }
    }
    if (currentActiveClock < 0 || currentActiveClock >= kFaceCount) {
        return;
    }
    // Written after any switch so that the value lands on the new face; the outgoing face keeps
    // its last fill.
    if (auto* fill = clockFillLayers[static_cast<std::size_t>(currentActiveClock)].Get()) {
        fill->fillAmount = fillAmount;
    }
}

void MachineClockController::HideClock(bool isAntiClock)
{
    for (auto& face : clocks) {
        if (auto* object = face.Get()) {
            object->SetActive(false);
        }
    }
    currentActiveClock = -1;
    if (auto* icon = antiClock.Get()) {
        icon->SetActive(isAntiClock);
    }
    // Cleared so that a later HideAllInRedFire passes over this clock and does not bring up the
    // icon on one hidden without it.
    isInRedFire = false;
}

void MachineClockController::Dispose()
{
    GetObject().Destroy();
}

float MachineClockController::FillOf(int face) const
{
    if (face < 0 || face >= kFaceCount) {
        LOG_WARNING << "Clock face " << face << " does not exist; fill reads 0";
        return 0.0f;
    }
    const auto* fill = clockFillLayers[static_cast<std::size_t>(face)].Get();
    return fill ? fill->fillAmount : 0.0f;
}

void MachineClockController::SwitchTo(int face, bool popIn)
{
    if (currentActiveClock >= 0 && currentActiveClock < kFaceCount) {
        if (auto* shown = clocks[static_cast<std::size_t>(currentActiveClock)].Get()) {
            shown->SetActive(false);
        }
    }
    // Recorded before the null check below, so a missing face logs once per switch and not on each
    // SetFillAmount call.
    currentActiveClock = face;
    engine::Object* object = clocks[static_cast<std::size_t>(face)].Get();
    if (!object) {
        LOG_WARNING << "Clock " << GetObject().Path() << " has no face " << face << "; nothing shown";
        return;
    }
    object->SetActive(true);
    if (!popIn) {
        return;
    }
    if (auto* icon = antiClock.Get()) {
        icon->SetActive(false);
    }
    engine::Engine& engine = GetEngine();
    // The random number and the game time together make it unlikely that two clocks get the same
    // tween key.
    engine::KeyText key;
    key << "clock" << engine.Rand().Range(0, 1000) << engine.Time().Time();
    // The tween runs on for kPopInDuration after this call returns, so it holds the face weakly
    // and skips its step once the face is destroyed.
    engine::WeakRef<engine::Object> target(object);
    // Zeroed at once because the face is already active and could otherwise show at its old size
    // until the tween's first step.
    object->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine.Tweens()
        .Vector3(*this, {0.0f, 0.0f, 0.0f}, engine::Vec3::One(), kPopInDuration,
                 [target](engine::Vec3 scale) {
                     if (auto* face = target.Get()) {
                         face->SetLocalScale(scale);
                     }
                 })
        .SetEase(engine::Ease::OutQuint)
        .SetKey(key);
}

}  // namespace game
