/*
 * Emits a burst of sprite child objects and moves them all with a single tween. Play clears the
 * previous burst, spawns the particles with precomputed offsets and starts the tween; Step then
 * places and fades them until completion or Stop destroys them. The particles are held as weak
 * references because their objects can be destroyed elsewhere while the burst runs.
 */
#include "platform/engine/anim/ParticleSystem.h"

#include <algorithm>
#include <string>

#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace engine {
namespace {

// Particles leave at evenly spread angles, each nudged by up to this fraction of the gap, so a
// burst looks scattered without clumping.
constexpr float kAngleJitter = 0.35f;
constexpr float kFullTurn = 360.0f;
// Per-particle spread of the travelled distance, as a fraction of `distance`.
constexpr float kMinReach = 0.6f;

}  // namespace

void ParticleSystem::Play()
{
    // Ends the old tween first; otherwise its completion would destroy the particles of the new
    // burst.
    Stop();
    Engine& engine = GetEngine();
    const int count = std::max(0, burstCount);
    const float gap = count > 0 ? kFullTurn / static_cast<float>(count) : 0.0f;
    for (int i = 0; i < count; ++i) {
        Object* particle = GetObject().CreateChild("Particle" + std::to_string(i));
        auto* renderer = particle->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->color = startColor;
        renderer->size = {particleSize, particleSize};
        renderer->sortingOrder = sortingOrder;
        // With 8 particles the gap is 45 degrees and the nudge at most 15.75 either way, so
        // neighbours stay at least 13.5 degrees apart.
        const float angle = gap * (static_cast<float>(i) + engine.Rand().Range(-kAngleJitter, kAngleJitter));
        const float reach = distance * engine.Rand().Range(kMinReach, 1.0f);
        m_particles.push_back(Particle{particle, RotateZ(Vec3(reach, 0.0f, 0.0f), angle)});
    }
    // The tween belongs to this component, so capturing `this` is safe: it dies with us.
    m_tween = engine.Tweens()
                  .Float(*this, 0.0f, 1.0f, duration, [this](float t) { Step(t); })
                  .SetRealTime(useUnscaledTime)
                  .OnComplete([this] {
                      // The tween has ended by itself, so its id is dropped without Kill.
                      m_tween = 0;
                      DestroyParticles();
                  })
                  .Id();
}

void ParticleSystem::Stop()
{
    if (m_tween != 0) {
        GetEngine().Tweens().Kill(m_tween);
        m_tween = 0;
    }
    DestroyParticles();
}

bool ParticleSystem::IsPlaying() const
{
    return m_tween != 0 && GetEngine().Tweens().IsRunning(m_tween);
}

std::size_t ParticleSystem::ParticleCount() const
{
    return static_cast<std::size_t>(std::count_if(m_particles.begin(), m_particles.end(), [](const Particle& p) {
        const Object* object = p.object.Get();
        return object && !object->IsDestroying();
    }));
}

void ParticleSystem::Step(float t)
{
    const float travelled = Evaluate(Ease::OutQuad, t);
    for (const Particle& particle : m_particles) {
        Object* object = particle.object.Get();
        if (!object) {
            continue;
        }
        object->SetLocalPosition(particle.direction * travelled);
        if (auto* renderer = object->GetComponent<SpriteRenderer>()) {
            // Alpha falls evenly while the eased-out travel slows: halfway through the time a
            // particle has covered 75% of its reach and shows half of startColor's alpha.
            renderer->color.a = startColor.a * (1.0f - t);
        }
    }
}

void ParticleSystem::DestroyParticles()
{
    for (const Particle& particle : m_particles) {
        if (Object* object = particle.object.Get()) {
            object->Destroy();
        }
    }
    m_particles.clear();
}

void ParticleSystem::OnEnable()
{
    // Play waits for the first Update, so fields set after enabling but before that still shape
    // the burst.
    m_autoPlayPending = true;
}

void ParticleSystem::Update()
{
    if (m_autoPlayPending) {
        m_autoPlayPending = false;
        if (playOnAwake) {
            Play();
        }
    }
}

void ParticleSystem::OnDisable()
{
    m_autoPlayPending = false;
    Stop();
}

}  // namespace engine
