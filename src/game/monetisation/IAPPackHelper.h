#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JsonFields.h"

namespace engine {
class Engine;
}

namespace game {

// One entry of the pack catalogue "iap_packs".
struct Pack {
    std::string id;
    float price = 0.0f;
    // Seconds an offer stays open.
    float lifeTime = 0.0f;
    int rubyAmount = 0;
    // Minutes.
    int unlimitedEnergyTime = 0;
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;

    void ReadJson(const json::Json& object);
};

struct Packs {
    std::vector<Pack> packs;

    void ReadJson(const json::Json& object);
    // Nullopt (and a log line) when the text is no pack catalogue.
    static std::optional<Packs> Parse(std::string_view text);

    // The first entry with `id`, else null.
    const Pack* GetPackById(std::string_view id) const;
    float GetPackPrice(std::string_view id) const;
    float GetPackLifeTime(std::string_view id) const;
};

// The fixed store product ids and the catalogue lookups of the offer screens, which read the remote
// catalogue afresh on every call.
class IAPPackHelper {
public:
    static constexpr std::string_view IAP_VALUE = "user_iap_value";
    static constexpr std::string_view kIapActiveDateKey = "iap_active_date";

    static constexpr std::string_view kRemoveAdId = "com.pellbright.morvabell.removead";
    static constexpr std::string_view kStarterPackId = "com.pellbright.morvabell.starterpack";
    static constexpr std::string_view kStarterPack90Id = "com.pellbright.morvabell.starterpack90";
    static constexpr std::string_view kSaleTestId = "com.pellbright.morvabell.saletest";
    static constexpr std::string_view kPackSaleId = "com.pellbright.morvabell.packsale";
    static constexpr std::string_view kRuby3Id = "com.pellbright.morvabell.ruby3";

    static float GetPackPrice(engine::Engine& engine, std::string_view id);
    static float GetPackLifeTime(engine::Engine& engine, std::string_view id);
    // The remote catalogue (else the built-in one); empty when neither reads.
    static Packs LoadPacks(engine::Engine& engine);
    static Packs LoadBuiltInPacks(engine::Engine& engine);
    // The ad removal from the store's receipt: when ads are not removed yet, the store has initialised and
    // the ad-removal product carries a receipt, RemoveAds is set (saved with the next save). True when set.
    static bool RestoreRemoveAds(engine::Engine& engine);
};

}  // namespace game
