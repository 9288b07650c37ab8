/*
 * Keeps several skewers on one plate, each slot of YakiFoods holding a weak reference to a spawned
 * Food. The grill calls StoreCookedFood to top up empty slots; taps and the auto-serve booster
 * both empty them through ServeSlot, which clears a slot only after the skewer accepts the click.
 * Slot numbers index the skewers, while AnchorIndex picks where each one stands, so a change of
 * level changes the positions but not the slots.
 */
#include "game/kitchen/YakitoriServePlateController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/StoreQueries.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "game/kitchen/KitchenStore.h"
#include "game/play/CustomerFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

void YakitoriServePlateController::Start()
{
    originScale = GetObject().LocalScale();
    engine::Engine& engine = GetEngine();
    StoreQueries* store = KitchenStore::Get(engine, isEvent);
    // With no store the ingredient counts as locked and the plate is switched off.
    isIngredientUnlocked = store && store->IsIngredientUnlocked(foodId, KitchenStore::CurrentLevelId(engine));
    GetObject().SetActive(isIngredientUnlocked);
}

void YakitoriServePlateController::Update()
{
    // AutoServe stops at its first serve, so the booster takes at most one skewer per frame from
    // this plate.
    if (const auto* catalogue = LevelDataController::Instance(GetEngine());
        catalogue && catalogue->CheckItemActive(kAutoServeItem)) {
        AutoServe();
    }
}

int YakitoriServePlateController::AnchorIndex(int slot, int level)
{
    if (level >= 3) {
        return 2 * slot;
    }
    // Level 1 has only slot 0, so the fixed anchor 2 is enough.
    return level == 2 ? 2 * slot + 1 : 2;
}

bool YakitoriServePlateController::StoreCookedFood(int id)
{
    engine::Engine& engine = GetEngine();
    auto* store = DataController::Instance(engine);
    FoodFactory* pool = FoodFactory::Instance(engine);
    if (!pool) {
        LOG_WARNING << GetObject().Path() << ": no food pool; skewer " << id << " is not put on the plate";
        return false;
    }
    // The level is both the number of slots to fill and the anchor layout. It is held to 1 to 3: a
    // missing store gives 1, and level 5 fills three slots.
    const int level = std::clamp(store ? store->GetMachineLevel(idMachine) : 1, 1, kSlotCount);
    bool filled = false;
    for (int slot = 0; slot < level; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        const auto anchor = static_cast<std::size_t>(AnchorIndex(slot, level));
        // Both tables are filled outside this code, so their sizes are checked before indexing;
        // level 3 needs 3 skewer entries and 5 anchors.
        if (index >= YakiFoods.size() || anchor >= spawnPosition.size()) {
            LOG_WARNING << GetObject().Path() << ": no skewer slot " << slot << " at level " << level
                        << "; the plate holds fewer skewers";
            break;
        }
        // Occupied slots keep their skewer, so a batch only tops up: at level 3 with slot 1 taken,
        // slots 0 and 2 are filled. A full plate returns false.
        if (YakiFoods[index].Get()) {
            continue;
        }
        engine::Object* parent = spawnPosition[anchor].Get();
        Food* skewer = pool->SpawnFoodById(id, parent ? parent : &GetObject());
        if (!skewer) {
            // Skewers placed before a failed spawn stay, and the result still reports them.
            break;
        }
        skewer->PlayAppear();
        YakiFoods[index] = skewer;
        filled = true;
    }
    return filled;
}

bool YakitoriServePlateController::ServeSlot(std::size_t slot)
{
    // The slot is not range checked here; callers must pass an index below YakiFoods.size().
    Food* skewer = YakiFoods[slot].Get();
    if (!skewer || !skewer->OnClick()) {
        return false;
    }
    PlaySfx(foodServeSfx);
    YakiFoods[slot] = nullptr;
    return true;
}

void YakitoriServePlateController::ServeFood()
{
    for (std::size_t slot = 0; slot < YakiFoods.size(); ++slot) {
        Food* skewer = YakiFoods[slot].Get();
        if (!skewer) {
            continue;
        }
        if (ServeSlot(slot)) {
            return;
        }
        // The slot is read again because a refused click may have thrown the skewer away; only one
        // that is still there replays its appearance before the next slot is tried.
        if (Food* refused = YakiFoods[slot].Get()) {
            refused->PlayAppear();
        }
    }
}

void YakitoriServePlateController::OnSelect()
{
    ServeFood();
}

bool YakitoriServePlateController::AutoServe()
{
    CustomerFactory* customers = CustomerFactory::Instance(GetEngine());
    if (!customers) {
        return false;
    }
    for (std::size_t slot = 0; slot < YakiFoods.size(); ++slot) {
        const Food* skewer = YakiFoods[slot].Get();
        if (!skewer || !customers->CheckFood(skewer->FoodId())) {
            continue;
        }
        // Only the wanted skewer is tapped: walking from the first slot would tap an unwanted one
        // every frame and throw it away as a double tap.
        if (!ServeSlot(slot)) {
            return false;
        }
        if (!autoServeEffect.empty()) {
            engine::Engine& engine = GetEngine();
            if (engine::Object* effect = engine.Instantiate(autoServeEffect, GetObject().Position())) {
                engine.Destroy(*effect, kAutoServeEffectLifetime);
            }
        }
        return true;
    }
    return false;
}

int YakitoriServePlateController::SkewerCount() const
{
    return static_cast<int>(std::count_if(YakiFoods.begin(), YakiFoods.end(),
                                          [](const engine::WeakRef<Food>& food) { return food.Get() != nullptr; }));
}

}  // namespace game
