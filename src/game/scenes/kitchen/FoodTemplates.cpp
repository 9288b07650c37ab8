/*
 * Holds the builders for foods, order icons and the station clock. Each Register function stores a
 * lambda in the template registry, and that lambda later adds components to the root object it is
 * given. Foods and order icons share the emoji renderer setup and the pop animation from
 * AddPopAnimator, and differ in the last component added. The clock is a small tree of hidden
 * faces that its controller gets references to.
 */
#include "game/scenes/kitchen/FoodTemplates.h"

#include <array>
#include <utility>

#include "game/kitchen/Coffee.h"
#include "game/kitchen/ComonFood.h"
#include "game/kitchen/FoodAnimatorController.h"
#include "game/kitchen/MachineClockController.h"
#include "game/kitchen/Product.h"
#include "platform/engine/Object.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {
namespace {

// Foods and icons draw above their plates and customers.
constexpr int kFoodSortingOrder = 20;
// Ten above the foods, so a clock stays readable over a dish; its fill uses the next order up.
constexpr int kClockSortingOrder = 30;
constexpr float kAppearDuration = 0.25f;
constexpr float kClockSize = 0.6f;

// Adds both animation states before the FoodAnimatorController, so the controller joins an object
// whose animator already knows them under its own constants.
void AddPopAnimator(engine::Object& root)
{
    auto* animator = root.AddComponent<engine::Animator>();
    // Absolute scales: the pools give every copy a unit local scale before it is shown.
    animator->AddState(std::string(FoodAnimatorController::kFoodAppear), kAppearDuration, false,
                       engine::AnimationCurves::ScaleFromTo({0.6f, 0.6f, 1.0f}, engine::Vec3::One(),
                                                            engine::Ease::OutBack));
    // A zero-length state without a curve: it moves nothing and leaves the scale where the pop
    // ended, at one.
    animator->AddState(std::string(FoodAnimatorController::kIdle), 0.0f, false);
    root.AddComponent<FoodAnimatorController>();
}

}  // namespace

// The look is captured by value, because the builder runs long after the caller's FoodLook has
// gone out of scope.
void RegisterFoodTemplate(engine::TemplateRegistry& templates, std::string name, FoodLook look)
{
    templates.Register(std::move(name), [look](engine::Object& root) {
        auto* sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Sprite::Emoji(look.emoji);
        sprite->size = {look.size, look.size};
        sprite->sortingOrder = kFoodSortingOrder;
        AddPopAnimator(root);
        // The kind picks the component class, and with it how the food behaves. isToss is used
        // only for ComonFood; for a Coffee it is ignored.
        if (look.kind == FoodKind::Coffee) {
            root.AddComponent<Coffee>();
        } else {
            root.AddComponent<ComonFood>()->isToss = look.isToss;
        }
    });
}

// Copies the emoji and size into the builder for the same reason as the food template. Order icons
// use the foods' sorting order, so the two do not cover each other by layer.
void RegisterProductTemplate(engine::TemplateRegistry& templates, std::string name, std::string emoji, float size)
{
    templates.Register(std::move(name), [emoji, size](engine::Object& root) {
        auto* sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite->sprite = engine::Sprite::Emoji(emoji);
        sprite->size = {size, size};
        sprite->sortingOrder = kFoodSortingOrder;
        AddPopAnimator(root);
        root.AddComponent<Product>();
    });
}

void RegisterMachineClockTemplate(engine::TemplateRegistry& templates)
{
    templates.Register(std::string(MachineClockController::kTemplateName), [](engine::Object& root) {
        auto* clock = root.AddComponent<MachineClockController>();
        // Work: green, warning: amber, red fire: red.
        const std::array<engine::Color, MachineClockController::kFaceCount> fills{
            engine::Color::Hex(0x4CAF50), engine::Color::Hex(0xFFA000), engine::Color::Hex(0xE53935)};
        // The face number is the shared index: it picks the fill colour and the places in clocks
        // and clockFillLayers, so the three must keep the same order.
        for (int face = 0; face < MachineClockController::kFaceCount; ++face) {
            engine::Object* faceObject = root.CreateChild("Clock" + std::to_string(face));
            auto* back = faceObject->AddComponent<engine::SpriteRenderer>();
            back->sprite = engine::Sprite::Circle(engine::Color::Hex(0xFFFFFF, 0.85f));
            back->size = {kClockSize, kClockSize};
            back->sortingOrder = kClockSortingOrder;
            engine::Object* fillObject = faceObject->CreateChild("Fill");
            auto* fill = fillObject->AddComponent<engine::SpriteRenderer>();
            fill->sprite = engine::Sprite::Circle(fills[static_cast<std::size_t>(face)]);
            // The fill is 0.48 wide on a 0.6 face, which leaves a pale ring of 0.06 around it.
            fill->size = {kClockSize * 0.8f, kClockSize * 0.8f};
            fill->sortingOrder = kClockSortingOrder + 1;
            // Starts empty; the controller raises this value through clockFillLayers.
            fill->fillAmount = 0.0f;
            // Each face is built hidden, so a new clock shows nothing until a face is switched on.
            faceObject->SetActive(false);
            clock->clocks[static_cast<std::size_t>(face)] = faceObject;
            clock->clockFillLayers[static_cast<std::size_t>(face)] = fill;
        }
        // The shield is a sibling of the faces and not a child of one, so it can show while they
        // are hidden.
        engine::Object* anti = root.CreateChild("AntiClock");
        auto* icon = anti->AddComponent<engine::SpriteRenderer>();
        icon->sprite = engine::Sprite::Emoji("\xF0\x9F\x9B\xA1");  // shield
        icon->size = {kClockSize, kClockSize};
        icon->sortingOrder = kClockSortingOrder;
        anti->SetActive(false);
        clock->antiClock = anti;
    });
}

}  // namespace game
