/*
 * Turns the JSON pack catalogue into Pack records and answers lookups by product id. Text from the
 * configuration service passes through ParseOrEmpty, so absent or unreadable text becomes an empty
 * catalogue and callers need no error path. A separate helper restores the ad removal from the
 * store's receipt.
 */
#include "game/monetisation/IAPPackHelper.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Store.h"

namespace game {

void Pack::ReadJson(const json::Json& object)
{
    json::Read(object, "id", id);
    json::Read(object, "price", price);
    json::Read(object, "lifeTime", lifeTime);
    json::Read(object, "rubyAmount", rubyAmount);
    json::Read(object, "unlimitedEnergyTime", unlimitedEnergyTime);
    json::Read(object, "itemIds", itemIds);
    json::Read(object, "itemAmounts", itemAmounts);
}

void Packs::ReadJson(const json::Json& object)
{
    json::Read(object, "packs", packs);
}

std::optional<Packs> Packs::Parse(std::string_view text)
{
    const std::optional<json::Json> parsed = json::Parse(text, "the pack catalogue");
    // Valid JSON whose root is not an object, such as a bare array, is refused too.
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    Packs result;
    result.ReadJson(*parsed);
    return result;
}

// The pointer refers into this catalogue's vector, so it is valid only while the Packs object
// lives and its list is unchanged. Keep the result of LoadPacks in a variable before using it.
const Pack* Packs::GetPackById(std::string_view id) const
{
    const auto it = std::find_if(packs.begin(), packs.end(), [&](const Pack& pack) { return pack.id == id; });
    return it == packs.end() ? nullptr : &*it;
}

float Packs::GetPackPrice(std::string_view id) const
{
    const Pack* pack = GetPackById(id);
    // An unknown id gives 0, which a caller can't tell from a pack priced at 0.
    return pack ? pack->price : 0.0f;
}

float Packs::GetPackLifeTime(std::string_view id) const
{
    const Pack* pack = GetPackById(id);
    return pack ? pack->lifeTime : 0.0f;
}

namespace {

Packs ParseOrEmpty(const std::optional<std::string>& text)
{
    if (!text) {
        return {};
    }
    return Packs::Parse(*text).value_or(Packs{});
}

}  // namespace

Packs IAPPackHelper::LoadPacks(engine::Engine& engine)
{
    return ParseOrEmpty(FirebaseServiceController::GetIAPPacksData(engine));
}

Packs IAPPackHelper::LoadBuiltInPacks(engine::Engine& engine)
{
    return ParseOrEmpty(
        FirebaseServiceController::GetIAPPacksData(engine, FirebaseServiceController::ConfigSource::BuiltIn));
}

float IAPPackHelper::GetPackPrice(engine::Engine& engine, std::string_view id)
{
    // The temporary catalogue lives until the end of this statement, which is enough because the
    // price is returned by value.
    return LoadPacks(engine).GetPackPrice(id);
}

float IAPPackHelper::GetPackLifeTime(engine::Engine& engine, std::string_view id)
{
    return LoadPacks(engine).GetPackLifeTime(id);
}

bool IAPPackHelper::RestoreRemoveAds(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    const services::Store* purchases = engine.Service<services::Store>();
    // The initialisation test comes before the product query below. The RemoveAds test makes later
    // calls return false, so true marks the one call that changed the flag.
    if (!store || store->RemoveAds() != 0 || !purchases || !purchases->IsInitialized()) {
        return false;
    }
    const std::optional<services::StoreProduct> product = purchases->GetProduct(kRemoveAdId);
    if (!product || !product->hasReceipt) {
        return false;
    }
    LOG_INFO << "The ad removal is restored from the store's receipt";
    store->SetRemoveAds(1);
    return true;
}

}  // namespace game
