/*
 * Gives stations a common look: sprites, a text child and a skeleton description are built from
 * the header's shared sizes and offsets, and a placed station's text can be swapped later by
 * looking that child up by name.
 */
#include "game/scenes/kitchen/StationLook.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game::station_look {

engine::SpriteRenderer* AddRenderer(engine::Object& object, engine::Sprite sprite, engine::Vec2 size, int order)
{
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

engine::SkeletonData StationSkeleton(std::initializer_list<const char*> animations)
{
    engine::SkeletonData data;
    for (const char* anim : animations) {
        data.animations.push_back({anim, 1.0f});
    }
    // Skin names are the level numbers as text, counted from 1, so kLevels = 3 gives "1", "2" and
    // "3" and there is no "0".
    for (int level = 1; level <= kLevels; ++level) {
        data.skins.push_back(std::to_string(level));
    }
    return data;
}

void AddLabel(engine::Object& station, std::string text)
{
    engine::Object* label = station.CreateChild(std::string(kLabelChild));
    label->SetLocalPosition(kLabelOffset);
    AddRenderer(*label, engine::Sprite::Label(std::move(text)), kLabelSize, kLabelSortingOrder);
}

bool Relabel(engine::Object& station, const std::string& text)
{
    engine::Object* label = station.Find(kLabelChild);
    auto* renderer = label ? label->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!renderer) {
        LOG_WARNING << "Kitchen unit \"" << station.Name() << "\" has no label; \"" << text << "\" is not shown";
        return false;
    }
    // Only the sprite is replaced; the size and sorting order set by AddLabel stay.
    renderer->sprite = engine::Sprite::Label(text);
    return true;
}

}  // namespace game::station_look
