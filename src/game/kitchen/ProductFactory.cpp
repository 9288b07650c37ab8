/*
 * Hands out order icons by recipe id, reusing a pooled one before copying a scene template. The
 * pool holds weak references to released icons only: a spawn takes its entry out, and
 * DisposeProduct puts the icon back. The same template list also answers which dishes of a type
 * are unlocked.
 */
#include "game/kitchen/ProductFactory.h"

#include "game/kitchen/Product.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

ProductFactory* ProductFactory::Instance(engine::Engine& engine)
{
    return engine.Instance<ProductFactory>();
}

void ProductFactory::Awake()
{
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "An icon pool is already in charge; " << GetObject().Path() << " removes itself";
        GetObject().Destroy();
    }
}

Product* ProductFactory::SpawnProductById(int id, engine::Vec3 originPos, engine::Object* parent)
{
    // An icon can be destroyed while it waits here, so dead entries are erased as the search
    // passes them. Erasing yields the next position, which is why the loop header does not
    // advance.
    for (auto it = productsPool.begin(); it != productsPool.end();) {
        Product* pooled = it->Get();
        if (!pooled || pooled->IsDestroying()) {
            it = productsPool.erase(it);
            continue;
        }
        if (pooled->FoodId() != id) {
            ++it;
            continue;
        }
        // Taken out before Init so that no later spawn can hand out the same icon.
        productsPool.erase(it);
        pooled->Init(originPos, parent);
        return pooled;
    }

    // Unlike the food pool, the FIRST template with the id is copied.
    for (const FoodTemplateEntry& entry : productTemplates) {
        if (entry.recipe.foodId != id) {
            continue;
        }
        engine::Object* copy = GetEngine().Instantiate(entry.templateName, parent);
        if (!copy) {
            LOG_WARNING << "Icon template \"" << entry.templateName << "\" for id " << id
                        << " could not be built; nothing spawned";
            return nullptr;
        }
        auto* product = copy->GetComponent<Product>();
        if (!product) {
            LOG_WARNING << "Icon template \"" << entry.templateName << "\" has no order icon on it; nothing spawned";
            copy->Destroy();
            return nullptr;
        }
        product->foodBase = entry.recipe;
        product->originScale = copy->LocalScale();
        copy->SetPosition(originPos);
        copy->SetLocalRotation(0.0f);
        return product;
    }
    LOG_WARNING << "No order icon template carries id " << id << "; nothing spawned";
    return nullptr;
}

void ProductFactory::DisposeProduct(Product& product)
{
    // A second entry for one icon would let two spawns share the same object.
    for (const auto& pooled : productsPool) {
        if (pooled.Get() == &product) {
            LOG_WARNING << "Order icon " << product.FoodId() << " released twice; kept once in the pool";
            return;
        }
    }
    productsPool.emplace_back(&product);
}

std::vector<int> ProductFactory::GetProductByType(int type)
{
    std::vector<int> ids;
    for (const FoodTemplateEntry& entry : productTemplates) {
        if (entry.recipe.Type() != type) {
            continue;
        }
        // Ids are not made unique: unlocked templates 3, 5, 3 of this type give {3, 5, 3}.
        if (Product::IsRecipeUnlocked(GetEngine(), entry.recipe, isEvent)) {
            ids.push_back(entry.recipe.foodId);
        }
    }
    return ids;
}

}  // namespace game
