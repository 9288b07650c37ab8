/*
 * Builds the cook stations from one table. Register puts a builder for each table row into the
 * engine's template registry, and a builder runs BuildStation on the root object it is handed.
 * BuildStation first makes the child objects and renderers, then adds the components and points
 * them at those children. DressFood works later, on a station that is already built, and goes
 * through the same SetFoodLooks, so a swapped dish keeps the same working, ready and burned looks.
 */
#include "game/scenes/kitchen/CookStationTemplates.h"

#include <array>
#include <functional>
#include <string>

#include "game/kitchen/BreadMachine.h"
#include "game/kitchen/BurnSmoke.h"
#include "game/kitchen/CakeMachine.h"
#include "game/kitchen/CroissantMachine.h"
#include "game/kitchen/GrillPorkMachine.h"
#include "game/kitchen/LobsterMachine.h"
#include "game/kitchen/MachineAnimationController.h"
#include "game/kitchen/SashimiMachineController.h"
#include "game/kitchen/SausageMachine.h"
#include "game/kitchen/StewchickenMachine.h"
#include "game/kitchen/WaffleMachine.h"
#include "game/kitchen/WhippedCreamMachine.h"
#include "game/scenes/kitchen/StationLook.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/SpriteRenderer.h"
#include "platform/engine/physics/Collider2D.h"

namespace game {
namespace {

using namespace station_look;

constexpr engine::Vec2 kLockSize{0.6f, 0.6f};
constexpr int kLockSortingOrder = 14;

// White at 45% opacity leaves the dish see-through while it cooks; the burned tint is an opaque
// dark brown.
const engine::Color kWorkingTint = engine::Color::Hex(0xFFFFFF, 0.45f);
const engine::Color kBurnedTint = engine::Color::Hex(0x3E2723);
const char* const kLockEmoji = "\xF0\x9F\x94\x92";

// One row of the station table: what tells one station's template from another's. The rest of the
// build is shared.
struct StationKind {
    // Doubles as the template name that Register uses, so a layout has to spell it exactly this
    // way.
    const char* name;
    const char* label;
    const char* emoji;
    unsigned colour;
    // True for stations whose machine also drives a second skeleton, which BuildStation then puts
    // on a "Body" child.
    bool hasBody;
    // Adds the concrete machine component to the root and returns it as its CookMachine base.
    std::function<CookMachine*(engine::Object&)> add;
};

// Binds the emoji to the skeleton's animation names: nothing for idle, see-through for lv1, plain
// for lv2, dark for lv3 and lv4. Calling it again replaces the looks under the same names.
void SetFoodLooks(engine::SkeletonAnimation& skeleton, const std::string& emoji)
{
    engine::Sprite working = engine::Sprite::Emoji(emoji);
    working.color = kWorkingTint;
    engine::Sprite burned = engine::Sprite::Emoji(emoji);
    burned.color = kBurnedTint;
    skeleton.SetLook("idle", engine::Sprite{});
    skeleton.SetLook("lv1", working);
    skeleton.SetLook("lv2", engine::Sprite::Emoji(emoji));
    skeleton.SetLook("lv3", burned);
    // The stew's burned pot.
    skeleton.SetLook("lv4", burned);
}

// The food child has to be created first, because its place as child 0 is relied on. The machine
// is added before the smoke, since BurnSmoke is given a pointer to it.
void BuildStation(engine::Object& root, const StationKind& kind)
{
    // Child 0 is the food: the sausage grill shows and hides it as its sausages.
    engine::Object* food = root.CreateChild(std::string(CookStationTemplates::kFoodChild));
    food->SetLocalPosition(kFoodOffset);
    AddRenderer(*food, engine::Sprite{}, kFoodSize, kFoodSortingOrder);
    auto* skeleton = food->AddComponent<engine::SkeletonAnimation>();
    // This list has to contain each name that SetFoodLooks dresses.
    skeleton->skeletonData = StationSkeleton({"idle", "lv1", "lv2", "lv3", "lv4", "on", "off", "idle_2"});
    SetFoodLooks(*skeleton, kind.emoji);

    AddRenderer(root, engine::Sprite::Rounded(engine::Color::Hex(kind.colour)), kBodySize, kBodySortingOrder);
    AddLabel(root, kind.label);
    engine::Object* clockPos = root.CreateChild(std::string(CookStationTemplates::kClockChild));
    clockPos->SetLocalPosition(kClockOffset);
    engine::Object* lock = root.CreateChild(std::string(CookStationTemplates::kLockChild));
    AddRenderer(*lock, engine::Sprite::Rounded(engine::Color::Hex(0x9E9E9E, 0.85f)), kBodySize, kLockSortingOrder);
    AddRenderer(*lock->CreateChild("Icon"), engine::Sprite::Emoji(kLockEmoji), kLockSize, kLockSortingOrder + 1);
    // The cover starts hidden, so a fresh station looks unlocked until other code turns this child
    // on.
    lock->SetActive(false);
    root.AddComponent<engine::BoxCollider2D>()->size = kBodySize;

    auto* animation = root.AddComponent<MachineAnimationController>();
    animation->skeletonAnimation = skeleton;
    CookMachine* machine = kind.add(root);
    machine->clockPos = clockPos;
    // The food's burned look darkens it; the smoke says so at a glance.
    engine::Object* smoke = root.CreateChild(std::string(CookStationTemplates::kSmokeChild));
    smoke->SetLocalPosition(kSmokeOffset);
    // One step above the food in sorting order, so the smoke is drawn over the dish and not behind
    // it.
    AddRenderer(*smoke, engine::Sprite::Emoji(kSmokeEmoji), kSmokeSize, kFoodSortingOrder + 1);
    smoke->SetActive(false);
    auto* burnSmoke = root.AddComponent<BurnSmoke>();
    burnSmoke->machine = machine;
    burnSmoke->smoke = smoke;
    if (!kind.hasBody) {
        return;
    }
    engine::Object* body = root.CreateChild(std::string(CookStationTemplates::kBodyChild));
    body->AddComponent<engine::SkeletonAnimation>()->skeletonData = StationSkeleton({"idle", "lv1", "lv2", "lv3", "lv4", "on", "off", "idle_2"});
    auto* bodyAnimation = body->AddComponent<MachineAnimationController>();
    // The table hands back a plain CookMachine, while machineBodyAnimation is set on the concrete
    // classes, so the type has to be found again here. A new row with hasBody set needs its own
    // branch, or its body controller stays unconnected.
    if (auto* waffle = dynamic_cast<WaffleMachine*>(machine)) {
        waffle->machineBodyAnimation = bodyAnimation;
    } else if (auto* stew = dynamic_cast<StewchickenMachine*>(machine)) {
        stew->machineBodyAnimation = bodyAnimation;
    }
}

// Gives each machine class a plain function of the same signature, which the table can store in
// its add field.
template <typename T>
CookMachine* Add(engine::Object& root)
{
    return root.AddComponent<T>();
}

// The table is a function-local static: it is built on the first call and stays at one address
// until the program ends. Register's builders depend on that, as they hold references to the rows.
const std::array<StationKind, 10>& Kinds()
{
    // Emoji are UTF-8: bread, sushi, soft ice cream, cake, waffle, stew, lobster, croissant, bacon, hot dog.
    static const std::array<StationKind, 10> kinds{{
        {"BreadMachine", "Bread", "\xF0\x9F\x8D\x9E", 0xD7A86E, false, Add<BreadMachine>},
        {"SashimiMachineController", "Sashimi", "\xF0\x9F\x8D\xA3", 0x90CAF9, false, Add<SashimiMachineController>},
        {"WhippedCreamMachine", "Cream", "\xF0\x9F\x8D\xA6", 0xF8BBD0, false, Add<WhippedCreamMachine>},
        {"CakeMachine", "Cake", "\xF0\x9F\x8D\xB0", 0xFFCC80, false, Add<CakeMachine>},
        {"WaffleMachine", "Waffle", "\xF0\x9F\xA7\x87", 0xFFE082, true, Add<WaffleMachine>},
        {"StewchickenMachine", "Stew", "\xF0\x9F\x8D\xB2", 0xBCAAA4, true, Add<StewchickenMachine>},
        {"LobsterMachine", "Lobster", "\xF0\x9F\xA6\x9E", 0xEF9A9A, false, Add<LobsterMachine>},
        {"CroissantMachine", "Croissant", "\xF0\x9F\xA5\x90", 0xFFE0B2, false, Add<CroissantMachine>},
        {"GrillPorkMachine", "Pork", "\xF0\x9F\xA5\x93", 0xA1887F, false, Add<GrillPorkMachine>},
        {"SausageMachine", "Sausage", "\xF0\x9F\x8C\xAD", 0xB0BEC5, false, Add<SausageMachine>},
    }};
    return kinds;
}

}  // namespace

void CookStationTemplates::Register(engine::Engine& engine)
{
    for (const StationKind& kind : Kinds()) {
        // Capturing the row by reference is sound only because Kinds returns a static array; a row
        // from a temporary list would dangle by the time the template is used.
        engine.Templates().Register(kind.name, [&kind](engine::Object& root) { BuildStation(root, kind); });
    }
}

// Does nothing when the object has no food child or that child has no skeleton.
void CookStationTemplates::DressFood(engine::Object& station, const std::string& emoji)
{
    engine::Object* food = station.Find(kFoodChild);
    auto* skeleton = food ? food->GetComponent<engine::SkeletonAnimation>() : nullptr;
    if (!skeleton) {
        return;
    }
    SetFoodLooks(*skeleton, emoji);
}

}  // namespace game
