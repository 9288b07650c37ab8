#pragma once

#include <cstdint>

namespace engine {

// The engine's one clock. Game time follows the time scale (0 freezes the
// game); real time always advances, also while the game is frozen.
class Clock {
public:
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }

    float DeltaTime() const { return m_deltaTime; }
    float UnscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double Time() const { return m_time; }
    double RealTime() const { return m_realTime; }
    std::uint64_t FrameCount() const { return m_frameCount; }

    // Starts a new frame that lasted `realDelta` seconds.
    void Advance(float realDelta)
    {
        m_unscaledDeltaTime = realDelta;
        m_deltaTime = realDelta * m_timeScale;
        m_realTime += realDelta;
        m_time += m_deltaTime;
        ++m_frameCount;
    }

private:
    float m_timeScale = 1.0f;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    double m_time = 0.0;
    double m_realTime = 0.0;
    std::uint64_t m_frameCount = 0;
};

}  // namespace engine
