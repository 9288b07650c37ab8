#include "game/scenes/level/CustomerTemplates.h"

#include <array>

#include "game/play/CustomerAnimationController.h"
#include "game/play/CustomerController.h"
#include "game/play/SeatController.h"
#include "game/scenes/level/OrderRecipes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {
namespace {

// Customers draw above seats and below foods and order icons.
constexpr int kBodyOrder = 10;
constexpr int kFaceOrder = 11;
constexpr int kBubbleOrder = 15;
constexpr int kBadgeOrder = 21;
constexpr int kBarOrder = 16;

// The heads-up bar covers the top of the dining room, so the customer stays low on its seat.
constexpr engine::Vec3 kFaceOffset{0.0f, 0.15f, 0.0f};
constexpr engine::Vec3 kBodyOffset{0.0f, -0.5f, 0.0f};
constexpr float kFaceSize = 1.0f;
constexpr float kBodySize = 0.9f;

// The bubble sits right of the customer, clear of the neighbouring seat's patience bar and, for the
// last seat, of the screen's edge; it is tall enough for the dishes in a row along its top and each
// dish's recipe beneath it (OrderRecipes), and stays between the heads-up bar and the counter.
constexpr engine::Vec3 kBoardOffset{1.7f, -0.01f, 0.0f};
constexpr float kBubbleWidth = 2.26f;
constexpr float kBubbleTop = 0.71f;
// Just the row of dishes; OrderRecipes lets it grow down by a row per row of ingredients (two at most).
constexpr float kCompactBubbleHeight = 0.74f;
constexpr float kSlotRowY = 0.34f;
// Three dishes stand two slots apart: room for a two-column recipe under each.
constexpr float kSlotSpacing = 0.375f;
// On the bubble's upper corners, clear of the dishes.
constexpr engine::Vec3 kHeartOffset{-1.13f, 0.6f, 0.0f};
constexpr engine::Vec3 kTickOffset{1.13f, 0.6f, 0.0f};
constexpr float kBadgeSize = 0.34f;
// The patience bar stands left of the customer and empties downwards from its top.
constexpr engine::Vec3 kBarBottom{-0.85f, -0.6f, 0.0f};
constexpr engine::Vec2 kBarSize{0.2f, 1.1f};

struct AnimationLook {
    std::string_view name;
    const char* face;
    float duration;
};

// One face per mood; every animation loops, so durations pace the mood changes.
const std::array<AnimationLook, 7> kAnimations{{
    {CustomerAnimationController::Move_Hash, "\xF0\x9F\x99\x82", 0.8f},         // slightly smiling
    {CustomerAnimationController::Idle_Hash, "\xF0\x9F\x98\x80", 1.5f},         // grinning
    {CustomerAnimationController::IdleNor_Hash, "\xF0\x9F\x98\x84", 1.5f},      // smiling eyes
    {CustomerAnimationController::Discomfort_Hash, "\xF0\x9F\x98\x9F", 1.2f},   // worried
    {CustomerAnimationController::Frustrating_Hash, "\xF0\x9F\x98\xA0", 1.2f},  // angry
    {CustomerAnimationController::Happy_Hash, "\xF0\x9F\x98\x8B", 0.8f},        // savouring food
    {CustomerAnimationController::HappyOut_Hash, "\xF0\x9F\x98\x8A", 0.8f},     // blushing smile
}};
// Walking out unserved: the frustrated face instead of the walking smile.
constexpr const char* kUnservedWalkFace = "\xF0\x9F\x98\xA0";  // angry

struct Look {
    const char* clothes;
};

const std::array<Look, CustomerTemplates::kLookCount> kLooks{{
    {"\xF0\x9F\x91\x95"},  // t-shirt
    {"\xF0\x9F\x91\x97"},  // dress
    {"\xF0\x9F\x91\x94"},  // shirt and tie
    {"\xF0\x9F\xA7\xA5"},  // coat
}};

engine::SpriteRenderer* AddSprite(engine::Object& object, engine::Sprite sprite, engine::Vec2 size, int order)
{
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

void BuildCustomer(engine::Object& root, int customerId, const Look& look)
{
    engine::Object* body = root.CreateChild("Body");
    body->SetLocalPosition(kBodyOffset);
    AddSprite(*body, engine::Sprite::Emoji(look.clothes), {kBodySize, kBodySize}, kBodyOrder);

    engine::Object* face = root.CreateChild("Face");
    face->SetLocalPosition(kFaceOffset);
    AddSprite(*face, engine::Sprite::Emoji(kAnimations[1].face), {kFaceSize, kFaceSize}, kFaceOrder);
    auto* skeleton = face->AddComponent<engine::SkeletonAnimation>();
    for (const AnimationLook& animation : kAnimations) {
        skeleton->skeletonData.animations.push_back({std::string(animation.name), animation.duration});
        skeleton->SetLook(std::string(animation.name), engine::Sprite::Emoji(animation.face));
    }
    skeleton->skeletonData.skins = {std::string(CustomerController::kContentSkin),
                                    std::string(CustomerController::kUnservedSkin)};
    skeleton->SetLook(std::string(CustomerAnimationController::Move_Hash), engine::Sprite::Emoji(kUnservedWalkFace),
                      std::string(CustomerController::kUnservedSkin));
    skeleton->SetSkin(CustomerController::kContentSkin);

    auto* animation = root.AddComponent<CustomerAnimationController>();
    animation->skeletonAnimation = skeleton;
    auto* customer = root.AddComponent<CustomerController>();
    customer->customerId = customerId;
    customer->templateName = CustomerTemplates::TemplateName(customerId);
    customer->puddingEffectTemplate = std::string(CustomerTemplates::kPuddingEffect);
}

}  // namespace

std::string CustomerTemplates::TemplateName(int customerId)
{
    return "Customer_" + std::to_string(customerId);
}

std::vector<int> CustomerTemplates::CustomerIds()
{
    std::vector<int> ids;
    for (int i = 0; i < kLookCount; ++i) {
        ids.push_back(kFirstCustomerId + i);
    }
    return ids;
}

void CustomerTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    for (int i = 0; i < kLookCount; ++i) {
        const int customerId = kFirstCustomerId + i;
        const std::string name = TemplateName(customerId);
        if (templates.Has(name)) {
            continue;
        }
        const Look look = kLooks[static_cast<std::size_t>(i)];
        templates.Register(name, [customerId, look](engine::Object& root) { BuildCustomer(root, customerId, look); });
    }
    if (!templates.Has(kPuddingEffect)) {
        templates.Register(std::string(kPuddingEffect), [](engine::Object& root) {
            AddSprite(root, engine::Sprite::Emoji("\xF0\x9F\x8D\xAE"), {0.8f, 0.8f}, kBadgeOrder);  // custard
        });
    }
}

void CustomerTemplates::DressSeat(engine::Object& seat, std::shared_ptr<const KitchenSprites> sprites)
{
    auto* controller = seat.AddComponent<SeatController>();

    engine::Object* board = seat.CreateChild("OrderBoard");
    board->SetLocalPosition(kBoardOffset);
    engine::Object* bubble = board->CreateChild("Bubble");
    bubble->SetLocalPosition({0.0f, kBubbleTop - kCompactBubbleHeight * 0.5f, 0.0f});
    engine::SpriteRenderer* picture = AddSprite(*bubble, engine::Sprite::Rounded(engine::Color::White(), 0.25f),
                                                {kBubbleWidth, kCompactBubbleHeight}, kBubbleOrder);
    picture->sprite.outline = engine::Color::Hex(0x9E9E9E);
    auto* animator = board->AddComponent<engine::Animator>();
    engine::PanelAnimations::AddTo(*animator);
    for (std::size_t slot = 0; slot < controller->productsPos.size(); ++slot) {
        engine::Object* anchor = board->CreateChild("Slot" + std::to_string(slot));
        anchor->SetLocalPosition({(static_cast<float>(slot) - 2.0f) * kSlotSpacing, kSlotRowY, 0.0f});
        controller->productsPos[slot] = anchor;
    }
    if (sprites) {
        auto* recipes = board->AddComponent<OrderRecipes>();
        recipes->slots = controller->productsPos;
        recipes->sprites = std::move(sprites);
        recipes->bubble = picture;
        recipes->bubbleTop = kBubbleTop;
        recipes->bubbleWidth = kBubbleWidth;
        recipes->compactHeight = kCompactBubbleHeight;
    }
    engine::Object* heart = board->CreateChild("HeartIcon");
    heart->SetLocalPosition(kHeartOffset);
    AddSprite(*heart, engine::Sprite::Emoji("\xE2\x9D\xA4\xEF\xB8\x8F"), {kBadgeSize, kBadgeSize}, kBadgeOrder);
    heart->SetActive(false);
    engine::Object* tick = board->CreateChild("TickIcon");
    tick->SetLocalPosition(kTickOffset);
    AddSprite(*tick, engine::Sprite::Emoji("\xE2\x9C\x85"), {kBadgeSize, kBadgeSize}, kBadgeOrder);
    tick->SetActive(false);
    board->SetActive(false);
    controller->orderBoard = board;
    controller->heartIcon = heart;
    controller->tickIcon = tick;
    controller->orderAnimator = animator;

    // Under the board: shown and hidden with it.
    engine::Object* bar = board->CreateChild("PatienceBar");
    bar->SetLocalPosition(kBarBottom - kBoardOffset);
    engine::Object* back = bar->CreateChild("Back");
    back->SetLocalPosition({0.0f, kBarSize.y * 0.5f, 0.0f});
    AddSprite(*back, engine::Sprite::Rounded(engine::Color::Hex(0x424242), 0.5f), {kBarSize.x + 0.08f, kBarSize.y + 0.08f},
              kBarOrder);
    // The mask scales from the bar's bottom, so the bar empties from the top.
    engine::Object* mask = bar->CreateChild("Mask");
    engine::Object* front = mask->CreateChild("Front");
    front->SetLocalPosition({0.0f, kBarSize.y * 0.5f, 0.0f});
    controller->frontBars = {engine::Sprite::Rounded(engine::Color::Hex(0x66BB6A), 0.5f),
                             engine::Sprite::Rounded(engine::Color::Hex(0xFFCA28), 0.5f),
                             engine::Sprite::Rounded(engine::Color::Hex(0xE53935), 0.5f)};
    controller->frontBar = AddSprite(*front, controller->frontBars[0], kBarSize, kBarOrder + 1);
    controller->spriteMask = mask;
}

}  // namespace game
