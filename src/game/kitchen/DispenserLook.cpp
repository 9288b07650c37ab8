/*
 * Stateless helpers that find a renderer, set its picture by level or grey out a whole dispenser,
 * working only on the objects passed in.
 */
#include "game/kitchen/DispenserLook.h"

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

engine::SpriteRenderer* DispenserLook::FindRenderer(const engine::Object& object)
{
    if (auto* own = object.GetComponent<engine::SpriteRenderer>()) {
        return own;
    }
    return object.GetComponentInChildren<engine::SpriteRenderer>(true);
}

void DispenserLook::ShowLevelSprite(const engine::Component& owner, engine::SpriteRenderer* renderer,
                                    const std::vector<engine::Sprite>& sprites, int level)
{
    if (!renderer || sprites.empty()) {
        return;
    }
    // Level 1 maps to entry 0, so level 0 gives -1 and is rejected before the cast to an unsigned
    // index.
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        LOG_WARNING << owner.GetObject().Path() << ": no picture for level " << level
                    << "; keeps its own";
        return;
    }
    renderer->sprite = sprites[static_cast<std::size_t>(index)];
}

void DispenserLook::ShowLocked(engine::Object& object)
{
    // Must come before the loop: if the first child is itself the "Lock" child, the loop switches
    // it back on.
    if (object.ChildCount() > 0) {
        object.Child(0)->SetActive(false);
    }
    // Covers direct children only; a renderer deeper down keeps its colour. The lock itself is
    // left untinted.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        engine::Object* child = object.Child(i);
        if (child->Name() == kLockChild) {
            child->SetActive(true);
        } else if (auto* renderer = child->GetComponent<engine::SpriteRenderer>()) {
            renderer->color = kLockedTint;
        }
    }
    // The object's own renderer is not among its children, so it is tinted separately.
    if (auto* own = object.GetComponent<engine::SpriteRenderer>()) {
        own->color = kLockedTint;
    }
}

}  // namespace game
