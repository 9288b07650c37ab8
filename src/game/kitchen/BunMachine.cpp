/*
 * Dispenses one base food onto plates, by tap or by itself. For a self-stocking food, Update
 * starts AutoGiveBun when no run is in progress; the sequence sends a picture over with
 * TweenGiveBun, stores the food after the same flight time and then pauses. A tap goes through
 * OnSelect to ServeFood, which stores at once without a flight. The flag isAutoGiveBun keeps runs
 * from overlapping: it is raised as a sequence starts and lowered when it ends or the component is
 * disabled.
 */
#include "game/kitchen/BunMachine.h"

#include <string>

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/DispenserLook.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/KitchenStore.h"
#include "game/kitchen/ServePlateController.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

void BunMachine::Start()
{
    engine::Engine& engine = GetEngine();
    originScale = GetObject().LocalScale();
    SetRestScale(originScale);
    StoreQueries* store = KitchenStore::Get(engine, isEvent);
    // Without a store the ingredient counts as locked, which also guards the store pointer used in
    // the branch below.
    isIngredientUnlocked = store && store->IsIngredientUnlocked(foodId, KitchenStore::CurrentLevelId(engine));
    ingredientSprite = DispenserLook::FindRenderer(GetObject());
    if (isIngredientUnlocked) {
        DispenserLook::ShowLevelSprite(*this, ingredientSprite.Get(), sprites, store->GetIngredientLevel(foodId));
    } else {
        DispenserLook::ShowLocked(GetObject());
    }
}

void BunMachine::Update()
{
    // Runs whether or not the level still plays: plates stay stocked to the end.
    if (!isAutoGiveBun && foodId < kSelfStockingLimit) {
        // Raised before the sequence is started, so a later frame cannot start a second run even
        // if the sequence body has not begun yet.
        isAutoGiveBun = true;
        StartSequence(AutoGiveBun());
    }
}

void BunMachine::OnDisable()
{
    // The run's sequence stops with the component; the next enable must be able to start one.
    isAutoGiveBun = false;
    Machine::OnDisable();
}

int BunMachine::FirstFreePlate() const
{
    for (std::size_t i = 0; i < plates.size(); ++i) {
        const ServePlateController* plate = plates[i].Get();
        if (ServePlateController::IsShown(plate) && !plate->HasFood()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Sequence BunMachine::AutoGiveBun()
{
    isAutoGiveBun = true;
    // With no free plate the run still waits kRunPause, so the plates are looked at again after
    // about 0.15 seconds instead of on the next frame. A run that delivers takes about 0.4 + 0.15
    // = 0.55 seconds.
    if (const int index = FirstFreePlate(); index >= 0) {
        engine::WeakRef<ServePlateController> plate = plates[static_cast<std::size_t>(index)];
        TweenGiveBun(plate.Get()->GetObject(), index);
        state = MachineStates::Standby;
        co_await engine::WaitSeconds(kFlightTime);
        // The plate may have been filled by a tap, or gone, meanwhile.
        if (ServePlateController* target = plate.Get(); target && !target->IsDestroying()) {
            // A refusal needs no handling here, because the next run searches for a free plate
            // again.
            target->StoreCookedFood(foodId);
        }
    }
    co_await engine::WaitSeconds(kRunPause);
    isAutoGiveBun = false;
}

float BunMachine::FlightScale(int index)
{
    switch (index) {
    case 0:
        return 1.1f;
    case 1:
        return 0.9f;
    case 2:
        return 0.75f;
    default:
        return 1.0f;
    }
}

void BunMachine::TweenGiveBun(engine::Object& plate, int index)
{
    engine::Engine& engine = GetEngine();
    if (isPlaying && isIngredientUnlocked) {
        PlayScalePulse();
        // A tutorial or modal step holding the player keeps the kitchen quiet.
        const UIController* panels = UIController::Instance(engine);
        if (panels && panels->CanBack()) {
            PlaySfx(clickAudio);
        }
    }
    FoodFactory* pool = FoodFactory::Instance(engine);
    // The picture is a real food from the pool, parented to the dispenser. If none can be had,
    // only the flight is lost, since AutoGiveBun stores the plate's food separately.
    Food* prop = pool ? pool->SpawnFoodById(foodId, &GetObject()) : nullptr;
    if (!prop) {
        return;
    }
    engine::TweenManager& tweens = engine.Tweens();
    // Draw and time are shared by both keys of one flight, while the prefixes FoodPropScale and
    // FoodProp keep its scaling and its movement apart.
    const int draw = engine.Rand().Range(0, 100);
    const double now = engine.Time().Time();
    engine::Object* propObject = &prop->GetObject();
    const float target = FlightScale(index);
    // Bound to the prop: its tweens die with it, so the captures never outlive it.
    tweens
        .Vector3(*prop, propObject->LocalScale(), {target, target, target}, kFlightTime,
                 [propObject](engine::Vec3 scale) { propObject->SetLocalScale(scale); })
        .SetEase(engine::Ease::OutQuint)
        .SetKey(engine::KeyText() << "FoodPropScale" << draw << now);
    // Both ends are read once, so a plate that moves during the flight is not followed. Their own
    // z is replaced by kFlightDepth.
    const engine::Vec3 from = propObject->Position();
    const engine::Vec3 to = plate.Position();
    engine::WeakRef<Food> weakProp(prop);
    tweens
        .Vector3(*prop, {from.x, from.y, kFlightDepth}, {to.x, to.y, kFlightDepth}, kFlightTime,
                 [propObject](engine::Vec3 position) { propObject->SetPosition(position); })
        .SetEase(engine::Ease::OutQuint)
        .SetKey(engine::KeyText() << "FoodProp" << draw << now)
        .OnComplete([weakProp] {
            if (Food* food = weakProp.Get()) {
                food->DisposeFood();
            }
        });
}

bool BunMachine::ServeFood()
{
    bool stored = false;
    for (const engine::WeakRef<ServePlateController>& ref : plates) {
        ServePlateController* plate = ref.Get();
        // Storing is tried directly instead of looking for an empty plate first: the plate decides
        // whether it takes the food, and the loop ends at the first that does.
        if (ServePlateController::IsShown(plate) && plate->StoreCookedFood(foodId)) {
            stored = true;
            break;
        }
    }
    if (stored) {
        state = MachineStates::Standby;
    }
    // The tap time is recorded even when no plate took the food.
    clickTimeStamp = GameTimeNow();
    return stored;
}

void BunMachine::OnSelect()
{
    if (!isPlaying || !isIngredientUnlocked) {
        return;
    }
    PlayScalePulse();
    if (engine::SpriteRenderer* renderer = ingredientSprite.Get()) {
        renderer->color = DispenserLook::kPressedTint;
    }
    PlaySfx(clickAudio);
    ServeFood();
}

void BunMachine::OnSelectUp()
{
    // The tint is reset without checking play or lock, so a picture pressed just before the level
    // ended does not keep the pressed tint.
    if (engine::SpriteRenderer* renderer = ingredientSprite.Get()) {
        renderer->color = engine::Color::White();
    }
}

}  // namespace game
