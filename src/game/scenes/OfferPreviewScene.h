#pragma once

#include <string_view>

namespace engine {
class Scene;
}

namespace game {

// "OfferPreview": the menu of a player who passed level 1-6 twice an hour ago and reached level 1-12, so the
// starter offer runs (its button opens it) and, with the clock in the season, the seasonal popup opens.
namespace OfferPreviewScene {

inline constexpr std::string_view kName = "OfferPreview";

void Build(engine::Scene& scene);

}  // namespace OfferPreviewScene

}  // namespace game
