/*
 * Runs a plate that holds at most one food, from filling and merging to serving. The food is held
 * by a weak reference that can go stale, so the entry points test HasFood before they use it. Food
 * leaves in two ways: HandOver lets the food serve itself on a tap, while AutoServe, run each
 * frame, gives it to the customer spawner when the booster is active. Both end by clearing
 * activeFood, which frees the plate for the next food.
 */
#include "game/kitchen/ServePlateController.h"

#include "game/core/AudioController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/SpriteRenderer.h"

namespace game {

bool ServePlateController::IsShown() const
{
    return GetObject().ActiveInHierarchy();
}

bool ServePlateController::IsShown(const ServePlateController* plate)
{
    return plate && !plate->IsDestroying() && plate->IsShown();
}

bool ServePlateController::HasFood() const
{
    const Food* food = activeFood.Get();
    // A food released to the pool, or handed out again under another holder, is no longer ours.
    return food && !food->IsDestroying() && food->GetObject().ActiveSelf() && food->GetObject().Parent() == &GetObject();
}

void ServePlateController::Start()
{
    if (!UsesLevelDish()) {
        return;
    }
    engine::SpriteRenderer* renderer = dish.Get();
    if (!renderer || dishSprites.empty()) {
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    // Without a store the plate counts as level 1. Levels start at 1 and pictures at 0, so with
    // three pictures level 3 takes index 2, and level 4 keeps the plate's own picture with a log
    // line.
    const int level = store ? store->GetMachineLevel(id) : 1;
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(dishSprites.size())) {
        LOG_WARNING << GetObject().Path() << ": no dish picture for plate level " << level << "; keeps its own";
        return;
    }
    renderer->sprite = dishSprites[static_cast<std::size_t>(index)];
}

bool ServePlateController::StoreCookedFood(int foodId)
{
    if (HasFood()) {
        return false;
    }
    FoodFactory* pool = FoodFactory::Instance(GetEngine());
    if (!pool) {
        LOG_WARNING << GetObject().Path() << ": no food pool; food " << foodId << " is not put on the plate";
        return false;
    }
    // The food must be spawned under this object: HasFood compares the parent, and under any other
    // the plate would count as empty at once.
    Food* food = pool->SpawnFoodById(foodId, &GetObject());
    if (!food) {
        return false;
    }
    activeFood = food;
    food->PlayAppear();
    PlaySfx(addIngredientSfx);
    return true;
}

bool ServePlateController::AddIngredient(int ingredientId)
{
    if (!HasFood()) {
        return false;
    }
    Food* merged = activeFood.Get()->MergeFood(ingredientId);
    if (!merged) {
        return false;
    }
    // The merge result becomes the held food, as it need not be the object that was there before.
    activeFood = merged;
    merged->PlayAppear();
    PlaySfx(addIngredientSfx);
    return true;
}

bool ServePlateController::HandOver()
{
    // Callers test HasFood first; the pointer is used here without a null check.
    Food* food = activeFood.Get();
    // When the food refuses, it stays on the plate and nothing is played here; OnSelect adds the
    // failure sound, ServeFood stays silent.
    if (!food->OnClick()) {
        return false;
    }
    PlaySfx(foodServeSfx);
    activeFood = nullptr;
    return true;
}

void ServePlateController::OnSelect()
{
    if (!HasFood()) {
        // The reference may still point to a food that has been released or moved to another
        // holder, so it is dropped.
        activeFood = nullptr;
        PlaySfx(tapNone);
        return;
    }
    if (!HandOver()) {
        PlaySfx(tapPlate);
    }
}

void ServePlateController::ServeFood()
{
    if (HasFood()) {
        HandOver();
    }
}

void ServePlateController::Update()
{
    AutoServe();
}

void ServePlateController::AutoServe()
{
    if (!HasFood()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->CheckItemActive(kAutoServeItem)) {
        return;
    }
    CustomerFactory* spawner = CustomerFactory::Instance(engine);
    Food* food = activeFood.Get();
    // The food stays put until the spawner accepts its id, and the question is asked again next
    // frame.
    if (!spawner || !spawner->CheckFood(food->FoodId())) {
        return;
    }
    spawner->ServeFood(*food);
    if (!autoServeEffect.empty()) {
        // The effect is placed at the plate's position without being parented to it, and removes
        // itself after its lifetime.
        if (engine::Object* effect = engine.Instantiate(autoServeEffect, GetObject().Position())) {
            effect->Destroy(kAutoServeEffectLifetime);
        }
    }
    // Serving may have run a customer's handlers: re-read the food before releasing it.
    if (Food* held = activeFood.Get()) {
        held->DisposeFood();
    }
    PlaySfx(foodServeSfx);
    activeFood = nullptr;
}

void ServePlateController::PlaySfx(const std::string& clip) const
{
    if (clip.empty()) {
        return;
    }
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx(clip);
    }
}

}  // namespace game
