/*
 * Registers a builder that turns a given object into a seat: a rounded cushion drawn on the object
 * itself and a chair emoji on a child just in front of it.
 */
#include "game/scenes/kitchen/KitchenSeatTemplate.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {
namespace {

constexpr engine::Vec2 kSeatSize{1.6f, 1.2f};
constexpr engine::Vec2 kStoolSize{0.9f, 0.9f};
// Behind foods and stations, above the backdrop.
constexpr int kSeatSortingOrder = 2;

}  // namespace

void KitchenSeatTemplate::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kName), Build);
}

void KitchenSeatTemplate::Build(engine::Object& root)
{
    auto* cushion = root.AddComponent<engine::SpriteRenderer>();
    cushion->sprite = engine::Sprite::Rounded(engine::Color::Hex(0xB5651D), 0.3f);
    cushion->size = kSeatSize;
    cushion->sortingOrder = kSeatSortingOrder;
    engine::Object* stool = root.CreateChild("Stool");
    auto* glyph = stool->AddComponent<engine::SpriteRenderer>();
    glyph->sprite = engine::Sprite::Emoji("\xF0\x9F\xAA\x91");  // chair
    glyph->size = kStoolSize;
    // One step above the cushion, so order 3 draws over order 2; both stay below the stations,
    // whose bodies use order 10.
    glyph->sortingOrder = kSeatSortingOrder + 1;
}

}  // namespace game
