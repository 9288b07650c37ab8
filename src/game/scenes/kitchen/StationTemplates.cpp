/*
 * Registers builders that turn an object into a cooking or drink station. One table row per
 * station kind holds its look and a function that adds its machine component; the shared Build
 * lays down body, collider, skeleton, dish, label and clock anchor, then calls that function,
 * which relies on those children. The oven gets its smoke after that, and two stations with a
 * different shape have builders of their own. Children are found again later by the names in the
 * header, as DressFood does.
 */
#include "game/scenes/kitchen/StationTemplates.h"

#include <functional>
#include <string>

#include "game/kitchen/BodyBatchMachine.h"
#include "game/kitchen/BurnSmoke.h"
#include "game/kitchen/CurryMachine.h"
#include "game/kitchen/FrenchFriedMachine.h"
#include "game/kitchen/GreenTeaMachine.h"
#include "game/kitchen/GrillMachineController.h"
#include "game/kitchen/IceCreamMachine.h"
#include "game/kitchen/KachangMachine.h"
#include "game/kitchen/KouchaMachineController.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/OrangeJuiceMachine.h"
#include "game/kitchen/PizzaMachine.h"
#include "game/kitchen/SoupMachine.h"
#include "game/kitchen/WaterMachine.h"
#include "game/kitchen/WineMachine.h"
#include "game/kitchen/YakitoriMachineController.h"
#include "game/scenes/kitchen/StationLook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {
namespace {

using namespace station_look;

const char* const kOrangeEmoji = "\xF0\x9F\x8D\x8A";
// Glass spots across the wine station, left to right; as many as the highest machine level.
constexpr float kGlassSpacing = 0.5f;
constexpr float kGlassHeight = 0.15f;
constexpr int kGlassSpots = 3;

// One row of the table in Register. The text fields point at string literals, so a copied row
// stays valid after the table is gone.
struct StationKind {
    const char* name;
    const char* label;
    const char* emoji;
    unsigned colour;
    // Adds the station and wires its clock anchor.
    std::function<void(engine::Object&, engine::Object& clockPos)> add;
};

// The adder for stations that need only their clock anchor. T must be a component with a clockPos
// member that accepts an object pointer.
template <typename T>
std::function<void(engine::Object&, engine::Object&)> Adder()
{
    return [](engine::Object& root, engine::Object& clockPos) { root.AddComponent<T>()->clockPos = &clockPos; };
}

// Curry pot and kachang bowl: a second animated body that wears the machine level.
template <typename T>
std::function<void(engine::Object&, engine::Object&)> BodyAdder()
{
    return [](engine::Object& root, engine::Object& clockPos) {
        engine::Object* body = root.CreateChild(std::string(StationTemplates::kBodyChild));
        auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData = StationSkeleton({"idle", "lv1", "lv2", "lv3", "lv4"});
        auto* bodyAnimation = body->AddComponent<MachineAnimationController>();
        // The controller sits on the child and is given the child's own skeleton, not the one
        // Build put on the root, so pot and station can play different animations.
        bodyAnimation->skeletonAnimation = skeleton;
        T* station = root.AddComponent<T>();
        station->clockPos = &clockPos;
        station->machineBody = bodyAnimation;
    };
}

// The skewer grill has a grill body for each machine level; its start shows the bodies in use.
void AddSkewerGrill(engine::Object& root, engine::Object& clockPos)
{
    auto* grill = root.AddComponent<YakitoriMachineController>();
    grill->clockPos = &clockPos;
    // The bodies are named "Body0" to "Body2" and join the list in that order, so list index and
    // name suffix agree. All of them start hidden.
    for (int i = 0; i < kLevels; ++i) {
        engine::Object* body = root.CreateChild(std::string(StationTemplates::kBodyChild) + std::to_string(i));
        auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
        skeleton->skeletonData = StationSkeleton({"idle", "lv1", "lv2"});
        auto* bodyAnimation = body->AddComponent<MachineAnimationController>();
        bodyAnimation->skeletonAnimation = skeleton;
        body->SetActive(false);
        grill->animationControllers.emplace_back(bodyAnimation);
    }
}

void AddWineMachine(engine::Object& root, engine::Object& clockPos)
{
    // The glasses are the food: they stand on the spots instead of the station's own dish.
    if (engine::Object* food = root.Find(StationTemplates::kFoodChild)) {
        // Build has already made this child when it calls the adder; hiding it leaves the glasses
        // as the only food seen.
        food->SetActive(false);
    }
    auto* wine = root.AddComponent<WineMachine>();
    wine->clockPos = &clockPos;
    wine->foods.resize(kGlassSpots);
    // Centres the row on the station: with 3 spots 0.5 apart, first is -0.5 * 2 * 0.5 = -0.5,
    // giving x = -0.5, 0 and 0.5, all inside the 1.6 wide body.
    const float first = -kGlassSpacing * static_cast<float>(kGlassSpots - 1) * 0.5f;
    for (int i = 0; i < kGlassSpots; ++i) {
        engine::Object* spot = root.CreateChild(std::string(StationTemplates::kSpotChild) + std::to_string(i));
        spot->SetLocalPosition({first + kGlassSpacing * static_cast<float>(i), kGlassHeight, 0.0f});
        wine->foodSpawnPos.emplace_back(spot);
    }
}

// Builds every station of the table. The order matters: the food and clock children must exist
// before kind.add runs, since the wine adder looks up the food and each adder takes the clock
// anchor. The oven check must come after it, since kind.add is what adds the PizzaMachine.
void Build(engine::Object& root, const StationKind& kind)
{
    AddRenderer(root, engine::Sprite::Rounded(engine::Color::Hex(kind.colour)), kBodySize, kBodySortingOrder);
    // The collider has the size of the drawn body, so the area that takes taps is the one the
    // player sees.
    root.AddComponent<engine::BoxCollider2D>()->size = kBodySize;
    auto* skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData = StationSkeleton({"idle", "lv1", "lv2", "lv3", "lv4"});
    root.AddComponent<MachineAnimationController>()->skeletonAnimation = skeleton;

    engine::Object* food = root.CreateChild(std::string(StationTemplates::kFoodChild));
    food->SetLocalPosition(kFoodOffset);
    AddRenderer(*food, engine::Sprite::Emoji(kind.emoji), kFoodSize, kFoodSortingOrder);
    AddLabel(root, kind.label);
    engine::Object* clockPos = root.CreateChild(std::string(StationTemplates::kClockChild));
    clockPos->SetLocalPosition(kClockOffset);
    kind.add(root, *clockPos);
    // Of these only the oven burns: its pizza darkens and smokes.
    if (auto* oven = root.GetComponent<PizzaMachine>()) {
        engine::Object* smoke = root.CreateChild(std::string(StationTemplates::kSmokeChild));
        smoke->SetLocalPosition(kSmokeOffset);
        // Order 13, one above the dish at 12, so the smoke covers the pizza.
        AddRenderer(*smoke, engine::Sprite::Emoji(kSmokeEmoji), kSmokeSize, kFoodSortingOrder + 1);
        smoke->SetActive(false);
        auto* burnSmoke = root.AddComponent<BurnSmoke>();
        burnSmoke->machine = oven;
        burnSmoke->smoke = smoke;
        // BurnSmoke gets the renderer of the food child because it changes how the dish looks,
        // while the oven gets the child object itself.
        burnSmoke->food = food->GetComponent<engine::SpriteRenderer>();
        oven->foodPos = food;
    }
}

}  // namespace

void StationTemplates::Register(engine::Engine& engine)
{
    const StationKind kinds[] = {
        {"SoupMachine", "Soup", "\xF0\x9F\x8D\xB2", 0xFFCC80, Adder<SoupMachine>()},
        {"IceCreamMachine", "Ice cream", "\xF0\x9F\x8D\xA6", 0xF8BBD0, Adder<IceCreamMachine>()},
        {"WaterMachine", "Drinks", "\xE2\x98\x95", 0xB3E5FC, Adder<WaterMachine>()},
        {"PizzaMachine", "Pizza oven", "\xF0\x9F\x8D\x95", 0xFFAB91, Adder<PizzaMachine>()},
        {"YakitoriMachineController", "Skewers", "\xF0\x9F\x8D\xA2", 0xBCAAA4, AddSkewerGrill},
        {"GreenTeaMachine", "Green tea", "\xF0\x9F\x8D\xB5", 0xC5E1A5, Adder<GreenTeaMachine>()},
        {"KachangMachine", "Kachang", "\xF0\x9F\x8D\xA7", 0xE1BEE7, BodyAdder<KachangMachine>()},
        {"KouchaMachineController", "Tea pot", "\xF0\x9F\xAB\x96", 0xD7CCC8, Adder<KouchaMachineController>()},
        {"CurryMachine", "Curry", "\xF0\x9F\x8D\x9B", 0xFFE082, BodyAdder<CurryMachine>()},
        {"FrenchFriedMachine", "Fries", "\xF0\x9F\x8D\x9F", 0xFFF59D, Adder<FrenchFriedMachine>()},
        {"WineMachine", "Wine", "\xF0\x9F\x8D\xB7", 0xF48FB1, AddWineMachine},
    };
    for (const StationKind& kind : kinds) {
        // The lambda copies the row: kinds is a local array that is gone once Register returns,
        // while the templates are built later.
        engine.Templates().Register(kind.name, [kind](engine::Object& root) { Build(root, kind); });
    }
    engine.Templates().Register("OrangeJuiceMachine", BuildOrangeJuiceMachine);
    engine.Templates().Register("GrillMachineController", BuildGrillMachineController);
}

// Changes the picture only, keeping its size, place and order. A station with no food child, or
// with no renderer on it, is left as it is without a log line.
void StationTemplates::DressFood(engine::Object& station, const std::string& emoji)
{
    engine::Object* food = station.Find(kFoodChild);
    auto* renderer = food ? food->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (renderer) {
        renderer->sprite = engine::Sprite::Emoji(emoji);
    }
}

void StationTemplates::BuildOrangeJuiceMachine(engine::Object& root)
{
    // Scenery only: it takes no taps, so it carries no collider.
    AddRenderer(root, engine::Sprite::Rounded(engine::Color::Hex(0xFFCC80)), kBodySize, kBodySortingOrder);
    engine::Object* food = root.CreateChild(std::string(kFoodChild));
    food->SetLocalPosition(kFoodOffset);
    AddRenderer(*food, engine::Sprite::Emoji(kOrangeEmoji), kFoodSize, kFoodSortingOrder);
    AddLabel(root, "Orange juice");
    root.AddComponent<OrangeJuiceMachine>();
}

// Adds the component alone; with no renderer or collider the object itself is neither drawn nor
// tapped.
void StationTemplates::BuildGrillMachineController(engine::Object& root)
{
    root.AddComponent<GrillMachineController>();
}

}  // namespace game
