/*
 * Hands out foods by recipe id and takes them back for reuse. DisposeFood appends a food to
 * foodsPool, and SpawnFoodById takes the first match from the front, copying a template only when
 * there is none. The pool holds weak references, so entries whose food was destroyed elsewhere are
 * dropped as a search meets them. The merge rule reads the same foodTemplates list, which must be
 * filled before either use.
 */
#include "game/kitchen/FoodFactory.h"

#include <numeric>

#include "game/data/RestaurantData.h"
#include "game/kitchen/Food.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

FoodFactory* FoodFactory::Instance(engine::Engine& engine)
{
    return engine.Instance<FoodFactory>();
}

void FoodFactory::Awake()
{
    // The first pool to claim the role keeps it; a later one destroys its whole object, not just
    // this component.
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A food pool is already in charge; " << GetObject().Path() << " removes itself";
        GetObject().Destroy();
    }
}

std::vector<FoodTemplateEntry> FoodFactory::EntriesFor(const RestaurantData& restaurant,
                                                       const std::string& templateName)
{
    std::vector<FoodTemplateEntry> entries;
    entries.reserve(restaurant.foods.size());
    for (const FoodRecipe& recipe : restaurant.foods) {
        entries.push_back({FoodBase::FromRecipe(recipe), templateName});
    }
    return entries;
}

Food* FoodFactory::SpawnFoodById(int id, engine::Object* parent)
{
    // The iterator advances only past entries that stay, since erase already returns the next one.
    for (auto it = foodsPool.begin(); it != foodsPool.end();) {
        Food* pooled = it->Get();
        if (!pooled || pooled->IsDestroying()) {
            // Its scene object went (a parent destroyed with it); drop the dead entry.
            it = foodsPool.erase(it);
            continue;
        }
        if (pooled->FoodId() != id) {
            ++it;
            continue;
        }
        // Taken out before use, so the same food can't be handed out twice. The raw pointer read
        // above stays valid, as only the weak reference is erased.
        foodsPool.erase(it);
        engine::Object& object = pooled->GetObject();
        object.SetParent(parent, false);
        object.SetLocalPosition({0.0f, 0.0f, 0.0f});
        object.SetLocalScale(engine::Vec3::One());
        // Activated last, so code that runs on enabling finds the new parent, position and scale
        // in place.
        object.SetActive(true);
        return pooled;
    }

    // The last template with this id is the one copied, so a scene can override an earlier entry.
    const FoodTemplateEntry* chosen = nullptr;
    for (const FoodTemplateEntry& entry : foodTemplates) {
        if (entry.recipe.foodId == id) {
            chosen = &entry;
        }
    }
    if (!chosen) {
        LOG_WARNING << "No food template carries id " << id << "; nothing spawned";
        return nullptr;
    }
    engine::Object* copy = GetEngine().Instantiate(chosen->templateName, parent);
    if (!copy) {
        LOG_WARNING << "Food template \"" << chosen->templateName << "\" for id " << id
                    << " could not be built; nothing spawned";
        return nullptr;
    }
    Food* food = copy->GetComponent<Food>();
    if (!food) {
        LOG_WARNING << "Food template \"" << chosen->templateName << "\" has no food on it; nothing spawned";
        // Without this the useless copy would remain under the parent.
        copy->Destroy();
        return nullptr;
    }
    // Only new copies need their recipe set; a pooled food keeps its own, which is what the id
    // match above relies on.
    food->foodBase = chosen->recipe;
    copy->SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->SetLocalScale(engine::Vec3::One());
    return food;
}

void FoodFactory::DisposeFood(Food& food)
{
    // A second entry for one food would let two later spawns return the same object to different
    // holders.
    for (const auto& pooled : foodsPool) {
        if (pooled.Get() == &food) {
            LOG_WARNING << "Food " << food.FoodId() << " released twice; kept once in the pool";
            return;
        }
    }
    foodsPool.emplace_back(&food);
}

int FoodFactory::GetMergeFoodId(const std::vector<int>& ids) const
{
    // Ids 10 and 20 give 30. If the first entry with id 30 lists 10 and 20, the result is 30; if
    // it lists 5 and 25, the result is -1, even when a later entry would fit.
    const int sum = std::accumulate(ids.begin(), ids.end(), 0);
    for (const FoodTemplateEntry& entry : foodTemplates) {
        if (entry.recipe.foodId != sum) {
            continue;
        }
        // Only the first recipe with this sum is tried: membership, not multiplicity or order.
        for (int id : ids) {
            if (!entry.recipe.Contains(id)) {
                return -1;
            }
        }
        return sum;
    }
    return -1;
}

}  // namespace game
