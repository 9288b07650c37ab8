/*
 * Plays one tap pulse as two chained tweens on the owner's local scale, one out and one back. The
 * ids of both are kept so that the next Play can cancel them and begin again from the rest scale.
 */
#include "game/kitchen/ScalePulse.h"

#include <string>

#include "platform/engine/KeyText.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game {

void ScalePulse::Play(engine::Component& owner, engine::Vec3 rest, const char* word)
{
    engine::Engine& engine = owner.GetEngine();
    engine::TweenManager& tweens = engine.Tweens();
    // Both halves go, since a new tap can come during either one; a survivor would fight the new
    // pulse over the scale.
    tweens.Kill(m_out);
    tweens.Kill(m_back);
    owner.GetObject().SetLocalScale(rest);

    // A rest scale of (2, 2, 1) peaks at (2.1, 2.1, 1).
    const engine::Vec3 peak{rest.x * kScale, rest.y * kScale, rest.z};
    engine::Component* self = &owner;
    // Bound to the owner: the tweens die with it, so the capture never outlives it.
    auto apply = [self](engine::Vec3 scale) { self->GetObject().SetLocalScale(scale); };
    engine::KeyText key;
    key << word << engine.Rand().Range(0, 100) << engine.Time().Time();
    engine::KeyText backKey = key;
    backKey << "Back";
    engine::TweenRef back = tweens.Vector3(owner, peak, rest, kHalfDuration, apply)
                                .SetEase(engine::Ease::InQuint)
                                .SetKey(backKey)
                                .OnComplete([self, rest] { self->GetObject().SetLocalScale(rest); });
    engine::TweenRef out =
        tweens.Vector3(owner, rest, peak, kHalfDuration, apply).SetEase(engine::Ease::OutQuint).SetKey(key);
    // The return waits for the way out to finish, so a full pulse takes 0.2 s.
    out.Then(back);
    m_out = out.Id();
    m_back = back.Id();
}

}  // namespace game
