#include "game/scenes/kitchen/CounterTemplates.h"

#include <vector>

#include "game/kitchen/DispenserLook.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/TrashBinController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {
namespace {

constexpr engine::Vec2 kPlateSize{1.3f, 0.8f};
constexpr engine::Vec2 kHolderSize{1.2f, 1.2f};
constexpr engine::Vec2 kHolderIconSize{0.8f, 0.8f};
constexpr engine::Vec2 kToppingSize{0.9f, 0.9f};
constexpr engine::Vec2 kToppingIconSize{0.6f, 0.6f};
constexpr engine::Vec2 kBinSize{1.1f, 1.1f};
constexpr engine::Vec2 kLockSize{0.55f, 0.55f};
// Levels a dispenser or plate can reach.
constexpr int kUnitLevels = 3;
// Counter units draw above the backdrop and seats, below foods (20) and clocks (30).
constexpr int kTraySortingOrder = 5;
constexpr int kIconSortingOrder = 6;
constexpr int kLockSortingOrder = 8;

const char* const kLockEmoji = "\xF0\x9F\x94\x92";   // lock
const char* const kBinEmoji = "\xF0\x9F\x97\x91\xEF\xB8\x8F";  // wastebasket
const char* const kUnknownEmoji = "\xE2\x9D\x93";  // question mark, until the builder dresses it

engine::SpriteRenderer* AddRenderer(engine::Object& object, engine::Sprite sprite, engine::Vec2 size, int order)
{
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->size = size;
    renderer->sortingOrder = order;
    return renderer;
}

void AddCollider(engine::Object& root, engine::Vec2 size)
{
    root.AddComponent<engine::BoxCollider2D>()->size = size;
}

// Child 0 is the ingredient (hidden when locked), then the tray, then the hidden lock.
void BuildDispenser(engine::Object& root, engine::Vec2 size, engine::Vec2 iconSize, engine::Sprite tray)
{
    AddRenderer(*root.CreateChild("Icon"), engine::Sprite::Emoji(kUnknownEmoji), iconSize, kIconSortingOrder);
    AddRenderer(*root.CreateChild("Tray"), std::move(tray), size, kTraySortingOrder);
    engine::Object* lock = root.CreateChild(DispenserLook::kLockChild);
    AddRenderer(*lock, engine::Sprite::Emoji(kLockEmoji), kLockSize, kLockSortingOrder);
    lock->SetActive(false);
    AddCollider(root, size);
}

}  // namespace

void CounterTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kServePlate), BuildServePlate);
    templates.Register(std::string(kIngredientHolder), BuildIngredientHolder);
    templates.Register(std::string(kToppingIngredient), BuildToppingIngredient);
    templates.Register(std::string(kTrashBin), BuildTrashBin);
}

void CounterTemplates::BuildServePlate(engine::Object& root)
{
    // A white dish; better plates get a silver and then a gold rim.
    const std::vector<engine::Color> rims{engine::Color::Clear(), engine::Color::Hex(0xB0BEC5),
                                          engine::Color::Hex(0xFFC107)};
    std::vector<engine::Sprite> dishes;
    for (const engine::Color& rim : rims) {
        engine::Sprite dish = engine::Sprite::Rounded(engine::Color::Hex(0xFAFAFA), 0.5f);
        dish.outline = rim;
        dishes.push_back(dish);
    }
    engine::SpriteRenderer* dish = AddRenderer(root, dishes.front(), kPlateSize, kTraySortingOrder);
    AddCollider(root, kPlateSize);
    auto* plate = root.AddComponent<ServePlateController>();
    plate->dish = dish;
    plate->dishSprites = dishes;
}

void CounterTemplates::BuildIngredientHolder(engine::Object& root)
{
    BuildDispenser(root, kHolderSize, kHolderIconSize, engine::Sprite::Rounded(engine::Color::Hex(0x8D6E63), 0.2f));
    root.AddComponent<IngredientHolder>();
}

void CounterTemplates::BuildToppingIngredient(engine::Object& root)
{
    BuildDispenser(root, kToppingSize, kToppingIconSize, engine::Sprite::Circle(engine::Color::Hex(0xFFE0B2)));
    root.AddComponent<ToppingIngredient>();
}

void CounterTemplates::BuildTrashBin(engine::Object& root)
{
    AddRenderer(*root.CreateChild("Bin"), engine::Sprite::Emoji(kBinEmoji), kBinSize, kIconSortingOrder);
    AddCollider(root, kBinSize);
    root.AddComponent<TrashBinController>();
}

void CounterTemplates::DressDispenser(engine::Object& dispenser, const std::string& emoji)
{
    const std::vector<engine::Sprite> sprites(kUnitLevels, engine::Sprite::Emoji(emoji));
    if (auto* holder = dispenser.GetComponent<IngredientHolder>()) {
        holder->sprites = sprites;
    } else if (auto* topping = dispenser.GetComponent<ToppingIngredient>()) {
        topping->sprites = sprites;
    } else {
        LOG_WARNING << dispenser.Path() << " is not a dispenser; its look stays";
        return;
    }
    if (engine::SpriteRenderer* icon = DispenserLook::FindRenderer(dispenser)) {
        icon->sprite = sprites.front();
    }
}

}  // namespace game
