/*
 * Keeps cooked pieces on a plate's slots until taps pass them on as ingredients. StoreCookedFood
 * fills the empty slots up to the machine's level in one call, and a tap runs through OnSelect and
 * ServeFood to AddIngredient, which offers `id` to the serve plates. Both directions share the
 * `asparagus` list, and HoldsPiece decides for both whether a slot is taken.
 */
#include "game/kitchen/AsparagusIngredientPlate.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/kitchen/Food.h"
#include "game/kitchen/FoodFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

bool AsparagusIngredientPlate::HoldsPiece(std::size_t slot) const
{
    const Food* piece = slot < asparagus.size() ? asparagus[slot].Get() : nullptr;
    // A piece released to the pool is no longer on its slot.
    return piece && !piece->IsDestroying() && piece->GetObject().ActiveSelf();
}

int AsparagusIngredientPlate::PieceCount() const
{
    int count = 0;
    for (std::size_t i = 0; i < asparagus.size(); ++i) {
        count += HoldsPiece(i) ? 1 : 0;
    }
    return count;
}

bool AsparagusIngredientPlate::StoreCookedFood(int pieceId)
{
    engine::Engine& engine = GetEngine();
    FoodFactory* pool = FoodFactory::Instance(engine);
    if (!pool) {
        LOG_WARNING << GetObject().Path() << ": no food pool; piece " << pieceId << " is not put on the plate";
        return false;
    }
    // Pieces read the main store's level, also in event restaurants.
    const DataController* store = DataController::Instance(engine);
    // The clamp keeps the loop within kMaxSlots: level 5 fills three slots, and level 0 or no
    // store still fills one.
    const int level = std::clamp(store ? store->GetMachineLevel(idMachine) : 1, 1, kMaxSlots);
    bool filled = false;
    for (int slot = 0; slot < level; ++slot) {
        const auto index = static_cast<std::size_t>(slot);
        // One piece sits in the middle; more pieces take an anchor each.
        const auto anchor = static_cast<std::size_t>(level == 1 ? 1 : slot);
        if (index >= asparagus.size() || anchor >= spawnPosition.size()) {
            LOG_WARNING << GetObject().Path() << ": no piece slot " << slot << " at level " << level
                        << "; the plate holds fewer pieces";
            break;
        }
        if (HoldsPiece(index)) {
            continue;
        }
        // A missing anchor object falls back to this plate's own object as the parent.
        engine::Object* parent = spawnPosition[anchor].Get();
        Food* piece = pool->SpawnFoodById(pieceId, parent ? parent : &GetObject());
        if (!piece) {
            break;
        }
        piece->PlayAppear();
        asparagus[index] = piece;
        filled = true;
    }
    // False when the slots were already taken or nothing could be spawned; one new piece is enough
    // for true.
    return filled;
}

bool AsparagusIngredientPlate::AddIngredient()
{
    for (const engine::WeakRef<ServePlateController>& ref : plates) {
        ServePlateController* plate = ref.Get();
        // This plate is skipped if it stands in its own list, so a piece is not offered back to
        // where it came from.
        if (plate != this && ServePlateController::IsShown(plate) && plate->AddIngredient(id)) {
            return true;
        }
    }
    return false;
}

void AsparagusIngredientPlate::ServeFood()
{
    for (std::size_t i = 0; i < asparagus.size(); ++i) {
        if (!HoldsPiece(i)) {
            continue;
        }
        if (!AddIngredient()) {
            // The same piece id goes to the same plates: if one piece is refused, all are.
            return;
        }
        // The piece is given up only after a serve plate accepted it. Clearing the slot lets the
        // next StoreCookedFood fill it, and the return limits a tap to one piece.
        asparagus[i].Get()->DisposeFood();
        asparagus[i] = nullptr;
        return;
    }
}

void AsparagusIngredientPlate::OnSelect()
{
    ServeFood();
}

}  // namespace game
