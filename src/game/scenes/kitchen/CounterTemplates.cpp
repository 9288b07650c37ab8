/*
 * Registers and builds the objects of the serving counter: plates, ingredient dispensers, the
 * trash bin and the lock overlay. Plates share BuildPlate and dispensers share BuildDispenser;
 * each public Build method picks colours and sizes and adds what is special to its kind. The
 * builders leave out what depends on the restaurant, such as ids and links to other units, so a
 * fresh dispenser shows a question mark. DressDispenser replaces that mark once the ingredient is
 * known.
 */
#include "game/scenes/kitchen/CounterTemplates.h"

#include <string>
#include <vector>

#include "game/kitchen/AsparagusIngredientPlate.h"
#include "game/kitchen/BunMachine.h"
#include "game/kitchen/DispenserLook.h"
#include "game/kitchen/IngredientHolder.h"
#include "game/kitchen/MachineLock.h"
#include "game/kitchen/OrangePlate.h"
#include "game/kitchen/PizzaPlate.h"
#include "game/kitchen/ServePlateController.h"
#include "game/kitchen/ToppingIngredient.h"
#include "game/kitchen/TrashBinController.h"
#include "game/kitchen/YakitoriServePlateController.h"
#include "game/scenes/kitchen/StationLook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {
namespace {

using station_look::AddRenderer;

constexpr engine::Vec2 kPlateSize{1.3f, 0.8f};
constexpr engine::Vec2 kHolderSize{1.2f, 1.2f};
constexpr engine::Vec2 kHolderIconSize{0.8f, 0.8f};
constexpr engine::Vec2 kToppingSize{0.9f, 0.9f};
constexpr engine::Vec2 kToppingIconSize{0.6f, 0.6f};
constexpr engine::Vec2 kBinSize{1.1f, 1.1f};
constexpr engine::Vec2 kLockSize{0.55f, 0.55f};
constexpr engine::Vec2 kWidePlateSize{1.6f, 0.8f};
// Larger than the dispenser's lock icon because this cover is laid over a whole station, and the
// collider takes the same size.
constexpr engine::Vec2 kMachineLockSize{1.6f, 1.4f};
constexpr engine::Vec2 kMachineLockIconSize{0.7f, 0.7f};
// Slot anchors across a wide plate, left to right.
constexpr float kPieceSpacing = 0.45f;
// Narrower than the piece spacing, so more skewers fit on a plate of the same width.
constexpr float kSkewerSpacing = 0.32f;
// Levels a dispenser or plate can reach.
constexpr int kUnitLevels = 3;
// Counter units draw above the backdrop and seats, below foods (20) and clocks (30).
constexpr int kTraySortingOrder = 5;
// The gaps between these orders matter: the tray is at 5, the ingredient on it at 6 and the lock
// at 8, so the lock covers both.
constexpr int kIconSortingOrder = 6;
constexpr int kLockSortingOrder = 8;

const char* const kLockEmoji = "\xF0\x9F\x94\x92";   // lock
const char* const kBinEmoji = "\xF0\x9F\x97\x91\xEF\xB8\x8F";  // wastebasket
const char* const kUnknownEmoji = "\xE2\x9D\x93";  // question mark, until the builder dresses it

void AddCollider(engine::Object& root, engine::Vec2 size)
{
    root.AddComponent<engine::BoxCollider2D>()->size = size;
}

// A dish; better plates get a silver and then a gold rim. Returns the plate component.
template <typename Plate>
Plate* BuildPlate(engine::Object& root, engine::Color colour, engine::Vec2 size)
{
    // The position in this list is the position in dishSprites. The clear first entry means that
    // the lowest plate has no visible rim.
    const std::vector<engine::Color> rims{engine::Color::Clear(), engine::Color::Hex(0xB0BEC5),
                                          engine::Color::Hex(0xFFC107)};
    std::vector<engine::Sprite> dishes;
    for (const engine::Color& rim : rims) {
        engine::Sprite dish = engine::Sprite::Rounded(colour, 0.5f);
        dish.outline = rim;
        dishes.push_back(dish);
    }
    // The root itself carries the dish renderer, starting with the rimless sprite. The plate
    // component gets this pointer and the full sprite list, so it can change the rim later.
    engine::SpriteRenderer* dish = AddRenderer(root, dishes.front(), size, kTraySortingOrder);
    AddCollider(root, size);
    // A Plate type has to offer dish and dishSprites members that accept these values, or the
    // template does not compile.
    auto* plate = root.AddComponent<Plate>();
    plate->dish = dish;
    plate->dishSprites = dishes;
    return plate;
}

// `count` anchors centred across the plate, named "Slot0"...
std::vector<engine::WeakRef<engine::Object>> AddSlots(engine::Object& root, int count, float spacing)
{
    std::vector<engine::WeakRef<engine::Object>> slots;
    // Half the total span to the left of the centre. Three slots at 0.45 start at -0.45 and go on
    // to 0 and 0.45; a single slot sits at 0.
    const float first = -spacing * static_cast<float>(count - 1) * 0.5f;
    for (int i = 0; i < count; ++i) {
        engine::Object* slot = root.CreateChild("Slot" + std::to_string(i));
        slot->SetLocalPosition({first + spacing * static_cast<float>(i), 0.0f, 0.0f});
        // The list follows the slot numbers from left to right, so index i is the child named
        // "Slot" plus i. The references are weak, so the list does not keep an anchor alive.
        slots.emplace_back(slot);
    }
    return slots;
}

// Child 0 is the ingredient (hidden when locked), then the tray, then the hidden lock.
void BuildDispenser(engine::Object& root, engine::Vec2 size, engine::Vec2 iconSize, engine::Sprite tray)
{
    // The icon is created before the tray to be child 0, yet it is still drawn on top, because
    // drawing follows the sorting orders and not the order of children.
    AddRenderer(*root.CreateChild("Icon"), engine::Sprite::Emoji(kUnknownEmoji), iconSize, kIconSortingOrder);
    AddRenderer(*root.CreateChild("Tray"), std::move(tray), size, kTraySortingOrder);
    engine::Object* lock = root.CreateChild(DispenserLook::kLockChild);
    AddRenderer(*lock, engine::Sprite::Emoji(kLockEmoji), kLockSize, kLockSortingOrder);
    lock->SetActive(false);
    // The collider sits on the root and has the tray's size, so a tap beside the icon but still on
    // the tray counts.
    AddCollider(root, size);
}

}  // namespace

// Each name is paired with a static builder that needs no captured state. Layouts refer to units
// by these names, so changing one breaks the layouts that use it.
void CounterTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(kServePlate), BuildServePlate);
    templates.Register(std::string(kIngredientHolder), BuildIngredientHolder);
    templates.Register(std::string(kToppingIngredient), BuildToppingIngredient);
    templates.Register(std::string(kTrashBin), BuildTrashBin);
    templates.Register(std::string(kBunMachine), BuildBunMachine);
    templates.Register(std::string(kAsparagusPlate), BuildAsparagusPlate);
    templates.Register(std::string(kSkewerPlate), BuildSkewerPlate);
    templates.Register(std::string(kPizzaPlate), BuildPizzaPlate);
    templates.Register(std::string(kMachineLock), BuildMachineLock);
    templates.Register(std::string(kOrangePlate), BuildOrangePlate);
}

void CounterTemplates::BuildServePlate(engine::Object& root)
{
    BuildPlate<ServePlateController>(root, engine::Color::Hex(0xFAFAFA), kPlateSize);
}

void CounterTemplates::BuildPizzaPlate(engine::Object& root)
{
    // A wooden peel, told apart from the serving plates.
    BuildPlate<PizzaPlate>(root, engine::Color::Hex(0xD7B48A), kPlateSize);
}

void CounterTemplates::BuildOrangePlate(engine::Object& root)
{
    BuildPlate<OrangePlate>(root, engine::Color::Hex(0xFFE0B2), kPlateSize);
}

void CounterTemplates::BuildSkewerPlate(engine::Object& root)
{
    auto* plate = BuildPlate<YakitoriServePlateController>(root, engine::Color::Hex(0xECEFF1), kWidePlateSize);
    // Gives the food list its full length up front, with empty entries, so that a slot index is
    // valid before a skewer has been placed. The anchors have their own count.
    plate->YakiFoods.resize(YakitoriServePlateController::kSlotCount);
    plate->spawnPosition = AddSlots(root, YakitoriServePlateController::kAnchorCount, kSkewerSpacing);
}

void CounterTemplates::BuildAsparagusPlate(engine::Object& root)
{
    auto* plate = BuildPlate<AsparagusIngredientPlate>(root, engine::Color::Hex(0xE8F5E9), kWidePlateSize);
    // Pieces and anchors are both kMaxSlots long, so an index that fits one list fits the other.
    plate->asparagus.resize(AsparagusIngredientPlate::kMaxSlots);
    plate->spawnPosition = AddSlots(root, AsparagusIngredientPlate::kMaxSlots, kPieceSpacing);
}

void CounterTemplates::BuildBunMachine(engine::Object& root)
{
    // The look goes on before the component here and in the other two dispensers. The holder and
    // bun share one size and differ in tray colour.
    BuildDispenser(root, kHolderSize, kHolderIconSize, engine::Sprite::Rounded(engine::Color::Hex(0xFFE0B2), 0.2f));
    root.AddComponent<BunMachine>();
}

void CounterTemplates::BuildMachineLock(engine::Object& root)
{
    // Unlike a dispenser's lock, this cover is the root object itself and starts visible; the
    // padlock is drawn one step above it.
    AddRenderer(root, engine::Sprite::Rounded(engine::Color::Hex(0x9E9E9E, 0.85f)), kMachineLockSize,
                kLockSortingOrder);
    AddRenderer(*root.CreateChild("Icon"), engine::Sprite::Emoji(kLockEmoji), kMachineLockIconSize,
                kLockSortingOrder + 1);
    AddCollider(root, kMachineLockSize);
    root.AddComponent<MachineLock>();
}

void CounterTemplates::BuildIngredientHolder(engine::Object& root)
{
    BuildDispenser(root, kHolderSize, kHolderIconSize, engine::Sprite::Rounded(engine::Color::Hex(0x8D6E63), 0.2f));
    root.AddComponent<IngredientHolder>();
}

void CounterTemplates::BuildToppingIngredient(engine::Object& root)
{
    // A round, smaller tray sets toppings apart from the square ingredient holders.
    BuildDispenser(root, kToppingSize, kToppingIconSize, engine::Sprite::Circle(engine::Color::Hex(0xFFE0B2)));
    root.AddComponent<ToppingIngredient>();
}

void CounterTemplates::BuildTrashBin(engine::Object& root)
{
    // The picture is on a child while the collider and the controller are on the root, so the
    // bin's sprite can move or scale without shifting its tap area.
    AddRenderer(*root.CreateChild("Bin"), engine::Sprite::Emoji(kBinEmoji), kBinSize, kIconSortingOrder);
    AddCollider(root, kBinSize);
    root.AddComponent<TrashBinController>();
}

// Call this after the template has built the object. The component decides where the sprites go,
// and an object with none of the three kinds is logged and left alone.
void CounterTemplates::DressDispenser(engine::Object& dispenser, const std::string& emoji)
{
    // The same emoji is repeated for each of the three levels, so an upgrade does not change the
    // picture.
    const std::vector<engine::Sprite> sprites(kUnitLevels, engine::Sprite::Emoji(emoji));
    if (auto* holder = dispenser.GetComponent<IngredientHolder>()) {
        holder->sprites = sprites;
    } else if (auto* topping = dispenser.GetComponent<ToppingIngredient>()) {
        topping->sprites = sprites;
    } else if (auto* bun = dispenser.GetComponent<BunMachine>()) {
        bun->sprites = sprites;
    } else {
        LOG_WARNING << dispenser.Path() << " is not a dispenser; its look stays";
        return;
    }
    // Filling the component's list does not touch what is on screen here, so the renderer is set
    // as well and the question mark disappears at once.
    if (engine::SpriteRenderer* icon = DispenserLook::FindRenderer(dispenser)) {
        icon->sprite = sprites.front();
    }
}

}  // namespace game
