#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/anim/SkeletonData.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

namespace game {

// The look every station template shares: a labelled rounded body with its food above the label and
// its clock above the body, so the kitchen reads alike whichever class a station is.
namespace station_look {

constexpr engine::Vec2 kBodySize{1.6f, 1.4f};
constexpr engine::Vec2 kFoodSize{0.9f, 0.9f};
constexpr engine::Vec2 kLabelSize{1.6f, 0.3f};
constexpr engine::Vec3 kClockOffset{0.0f, 1.0f, 0.0f};
constexpr engine::Vec3 kLabelOffset{0.0f, -0.55f, 0.0f};
constexpr engine::Vec3 kFoodOffset{0.0f, 0.1f, 0.0f};
// Stations draw above the counter units (5..8), below foods on plates (20) and clocks (30).
constexpr int kBodySortingOrder = 10;
constexpr int kLabelSortingOrder = 11;
constexpr int kFoodSortingOrder = 12;
// Machine levels, one skin each.
constexpr int kLevels = 3;
inline const char* const kSmokeEmoji = "\xF0\x9F\x92\xA8";
constexpr engine::Vec2 kSmokeSize{0.6f, 0.6f};
constexpr engine::Vec3 kSmokeOffset{0.35f, 0.45f, 0.0f};
// The child that carries a station's label.
constexpr std::string_view kLabelChild = "Label";

// A sprite renderer on `object` drawing `sprite` at `size` in sorting order `order`.
engine::SpriteRenderer* AddRenderer(engine::Object& object, engine::Sprite sprite, engine::Vec2 size, int order);
// A station skeleton with these animations and one skin per machine level ("1".."3").
engine::SkeletonData StationSkeleton(std::initializer_list<const char*> animations);
// The label child of a new station template, reading `text`.
void AddLabel(engine::Object& station, std::string text);
// A placed station's label reads `text` instead; false (log line) when the unit has no label.
bool Relabel(engine::Object& station, const std::string& text);

}  // namespace station_look
}  // namespace game
