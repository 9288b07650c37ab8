/*
 * Mirrors a station's Burned state onto its smoke and food picture, once at start and again in
 * each LateUpdate.
 */
#include "game/kitchen/BurnSmoke.h"

#include "game/kitchen/Machine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

bool BurnSmoke::IsSmoking() const
{
    const engine::Object* puff = smoke.Get();
    return puff && puff->ActiveSelf();
}

void BurnSmoke::Start()
{
    Apply();
}

void BurnSmoke::LateUpdate()
{
    Apply();
}

void BurnSmoke::Apply()
{
    const Machine* station = machine.Get();
    // A missing station counts as not burned, so the smoke goes down and the picture returns to
    // white.
    const bool burned = station && station->state == MachineStates::Burned;
    if (engine::Object* puff = smoke.Get(); puff && puff->ActiveSelf() != burned) {
        puff->SetActive(burned);
    }
    if (engine::SpriteRenderer* picture = food.Get()) {
        picture->color = burned ? kBurnedTint : engine::Color::White();
    }
}

}  // namespace game
