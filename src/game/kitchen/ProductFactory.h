#pragma once

#include <vector>

#include "game/kitchen/FoodFactory.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}

namespace game {

class Product;

// The level scene's order-icon pool: hands out icons by id (a released one first, else a new copy of
// the FIRST template with that id) and answers which dishes can be ordered.
class ProductFactory : public engine::Component {
public:
    static ProductFactory* Instance(engine::Engine& engine);

    // Scene data.
    std::vector<FoodTemplateEntry> productTemplates;
    // Unlock questions go to the event-restaurant store when set.
    bool isEvent = false;
    std::vector<engine::WeakRef<Product>> productsPool;

    // Null (log line) when no template carries `id`.
    Product* SpawnProductById(int id, engine::Vec3 originPos, engine::Object* parent);
    void DisposeProduct(Product& product);
    // Recipe ids of the templates of this type whose ingredients are all unlocked, in list order.
    std::vector<int> GetProductByType(int type);

protected:
    void Awake() override;
};

}  // namespace game
