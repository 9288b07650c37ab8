#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class SpriteRenderer;
}

namespace game {

// The clock above a timed station: face 0 the work clock, 1 the burn warning, 2 the red fire, each
// with a radial fill, and the anti-overcook icon shown where the clock was.
class MachineClockController : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "MachineClock";
    static constexpr std::string_view kCanvasName = "CanvasWorld";
    static constexpr int kFaceCount = 3;
    static constexpr int kWorkFace = 0;
    static constexpr int kWarningFace = 1;
    static constexpr int kRedFireFace = 2;
    // Burn fills above this show the red face.
    static constexpr float kRedFireThreshold = 0.75f;
    static constexpr float kPopInDuration = 0.5f;

    int currentActiveClock = -1;
    std::array<engine::WeakRef<engine::Object>, kFaceCount> clocks;
    engine::WeakRef<engine::Object> antiClock;
    std::array<engine::WeakRef<engine::SpriteRenderer>, kFaceCount> clockFillLayers;
    float fillThreshold = kRedFireThreshold;
    bool isInRedFire = false;

    // A new clock at `spawnPos` under "CanvasWorld" (the scene root when there is none). Null with a
    // log line when the clock template is missing.
    static MachineClockController* Spawn(engine::Engine& engine, engine::Vec3 spawnPos);
    // Anti-overcook booster bought mid-level: every clock in its burn phase shows the icon.
    static void HideAllInRedFire(engine::Engine& engine);

    void SetFillAmount(float fillAmount, bool workPhase);
    void HideClock(bool isAntiClock);
    void Dispose();

    float FillOf(int face) const;

private:
    void SwitchTo(int face, bool popIn);
};

}  // namespace game
