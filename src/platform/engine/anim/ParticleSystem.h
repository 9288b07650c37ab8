#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/Tween.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {

class Object;

// Stands in for a particle effect: Play emits one short burst of small child
// objects with SpriteRenderers (confetti, sparks) that fly outward from the
// object and fade over `duration`, then are destroyed. The motion is one tween
// owned by this component, so the burst dies with it.
class ParticleSystem : public Component {
public:
    Sprite sprite = Sprite::Circle(Color::White());
    Color startColor = Color::White();
    int burstCount = 8;
    float duration = 0.6f;       // seconds, game time unless useUnscaledTime
    float distance = 1.5f;       // world units each particle travels
    float particleSize = 0.25f;  // world units
    int sortingOrder = 10;
    bool useUnscaledTime = false;
    // Plays on the first frame after the component is enabled.
    bool playOnAwake = false;

    // Emits a fresh burst, ending one that still runs.
    void Play();
    // Ends the burst at once; its particles go at the end of the frame.
    void Stop();
    bool IsPlaying() const;
    std::size_t ParticleCount() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    struct Particle {
        WeakRef<Object> object;
        Vec3 direction;
    };

    void Step(float t);
    void DestroyParticles();

    std::vector<Particle> m_particles;
    TweenId m_tween = 0;
    bool m_autoPlayPending = false;
};

}  // namespace engine
