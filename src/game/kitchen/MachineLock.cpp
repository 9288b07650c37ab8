/*
 * Answers a tap with feedback alone. Start captures the rest scale used by later pulses, so a
 * scale set after it is not picked up.
 */
#include "game/kitchen/MachineLock.h"

#include "game/core/AudioController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

void MachineLock::Start()
{
    m_rest = GetObject().LocalScale();
}

void MachineLock::OnSelect()
{
    ++m_taps;
    m_pulse.Play(*this, m_rest, "Lock");
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlayTapNone();
    }
}

}  // namespace game
