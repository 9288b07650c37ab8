#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Object;
class SpriteRenderer;
}  // namespace engine

namespace game {

// A seat's order board and patience bar, driven by the customer sitting there.
class SeatController : public engine::Component {
public:
    static constexpr std::string_view kAppear = "Appear";
    static constexpr std::string_view kDisappear = "Disappear";

    // Anchors of the order icons: one dish uses 2, two use 1 and 3, three use 0, 2 and 4.
    std::array<engine::WeakRef<engine::Object>, 5> productsPos;
    // The patience bar's mask; its y scale is the patience share.
    engine::WeakRef<engine::Object> spriteMask;
    engine::WeakRef<engine::Object> orderBoard;
    engine::WeakRef<engine::Object> heartIcon;
    engine::WeakRef<engine::Object> tickIcon;
    engine::WeakRef<engine::Animator> orderAnimator;
    // Bar looks: plenty, half, little patience.
    std::array<engine::Sprite, 3> frontBars;
    engine::WeakRef<engine::SpriteRenderer> frontBar;

    void Play(std::string_view anim);
    // The bar look by share (> 0.5, > 0.2, else) and the mask's height.
    void UpdateWaitBar(float fillAmount);
};

}  // namespace game
