#pragma once

#include <string>
#include <vector>

#include "game/kitchen/FoodBase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}

namespace game {

class Food;
struct RestaurantData;

// One entry of a pool's template list: the recipe and the registered template that builds it.
struct FoodTemplateEntry {
    FoodBase recipe;
    std::string templateName;
};

// The level scene's food pool: hands out foods by id (a released one first, else a new copy of the
// last template with that id) and takes them back; owns the merge rule. Destroys nothing.
class FoodFactory : public engine::Component {
public:
    // The pool in charge; a pool of an unloaded scene no longer counts.
    static FoodFactory* Instance(engine::Engine& engine);

    // Scene data: filled by the scene builder before the first spawn.
    std::vector<FoodTemplateEntry> foodTemplates;
    // Released foods waiting for reuse, oldest first.
    std::vector<engine::WeakRef<Food>> foodsPool;

    // One entry per recipe of the restaurant, each built by `templateName`.
    static std::vector<FoodTemplateEntry> EntriesFor(const RestaurantData& restaurant, const std::string& templateName);

    // Null (log line) when no template carries `id` or its template makes no food.
    Food* SpawnFoodById(int id, engine::Object* parent);
    void DisposeFood(Food& food);
    // The recipe id the ingredient ids make, or -1.
    int GetMergeFoodId(const std::vector<int>& ids) const;

protected:
    void Awake() override;
};

}  // namespace game
