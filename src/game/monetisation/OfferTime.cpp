/*
 * Supplies the clock, pack and text helpers of the timed offers. Now, ReadStamp and WriteStamp
 * share one time base, so a stamp can be subtracted from the clock directly. ReadPackContents
 * makes a pack's two item lists equally long, and GrantPack relies on that when it credits them.
 * The helpers keep no state of their own: they look up the services they need at each call, and
 * the reading ones fall back to a neutral value such as 0 or nullopt when a service is absent.
 */
#include "game/monetisation/OfferTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/data/PlayerClassifyController.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/UiKit.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/Store.h"

namespace game::OfferTime {

double Now(engine::Engine& engine)
{
    const DataController* store = DataController::Instance(engine);
    return store ? store->Now() : 0.0;
}

double ReadStamp(engine::Engine& engine, std::string_view key, double defaultValue)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    // Between about 5.4e8 and 1.07e9 s neighbouring floats lie 64 s apart, so a stamp can read
    // back up to 32 s away from the value written. Compare stamps with gaps well above that, never
    // for equality. The default takes the same trip through float.
    return settings ? static_cast<double>(settings->GetFloat(key, static_cast<float>(defaultValue))) : defaultValue;
}

void WriteStamp(engine::Engine& engine, std::string_view key, double value)
{
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        settings->SetFloat(key, static_cast<float>(value));
    }
}

double PackLifeTime(engine::Engine& engine, std::string_view productId)
{
    // A negative lifetime in the catalogue counts as 0.
    return std::max(0.0, static_cast<double>(IAPPackHelper::GetPackLifeTime(engine, productId)));
}

PackContents ReadPackContents(engine::Engine& engine, std::string_view productId)
{
    PackContents contents;
    // The catalogue is a local copy and pack points into it, so the lists are copied into the
    // result before it goes away.
    const Packs catalogue = IAPPackHelper::LoadPacks(engine);
    const Pack* pack = catalogue.GetPackById(productId);
    if (!pack) {
        LOG_WARNING << "The pack catalogue has no \"" << productId << "\"; the pack grants nothing";
        return contents;
    }
    contents.rubyAmount = std::max(0, pack->rubyAmount);
    contents.unlimitedEnergyTime = std::max(0, pack->unlimitedEnergyTime);
    contents.itemIds = pack->itemIds;
    contents.itemAmounts = pack->itemAmounts;
    if (contents.itemAmounts.size() != contents.itemIds.size()) {
        LOG_WARNING << "Pack \"" << productId << "\" lists " << contents.itemIds.size() << " items and "
                    << contents.itemAmounts.size() << " amounts; the common ones are granted";
        // With 3 ids and 2 amounts, common is 2 and the third id is dropped, so GrantPack can
        // index both lists with one counter.
        const std::size_t common = std::min(contents.itemIds.size(), contents.itemAmounts.size());
        contents.itemIds.resize(common);
        contents.itemAmounts.resize(common);
    }
    return contents;
}

// Expects itemAmounts to be at least as long as itemIds, as ReadPackContents leaves them. Without
// a progress store nothing is credited.
void GrantPack(engine::Engine& engine, const PackContents& contents, float fromX, float fromY)
{
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "No progress store: a pack purchase cannot be credited";
        return;
    }
    MainMenuController* menu = engine.FindObjectOfType<MainMenuController>();
    if (contents.rubyAmount > 0) {
        if (menu) {
            // The fly-in counts up from the balance before the credit.
            menu->IncreaseGem(fromX, fromY, 0.0f, contents.rubyAmount);
            FirebaseServiceController::LogEvent(
                engine, "earn_ruby", {{"source", std::string("buy_IAP")}, {"amount", std::int64_t{contents.rubyAmount}}});
        }
        store->SetRuby(store->Ruby() + contents.rubyAmount);
    }
    if (contents.unlimitedEnergyTime > 0) {
        store->AddUnlimitedEnergy(contents.unlimitedEnergyTime);
        EnergyController::PlayUnlimitedEnergyEffectIn(engine);
    }
    for (std::size_t k = 0; k < contents.itemIds.size(); ++k) {
        store->AddItem(contents.itemIds[k], contents.itemAmounts[k]);
    }
    // One save after all credits, so rubies, energy and items of a pack are stored together.
    store->SaveData(true);
}

std::optional<std::string> LocalizedPrice(engine::Engine& engine, std::string_view productId)
{
    const auto* store = engine.Service<services::Store>();
    if (!store || !store->IsInitialized() || productId.empty()) {
        return std::nullopt;
    }
    const std::optional<services::StoreProduct> product = store->GetProduct(productId);
    if (!product) {
        return std::nullopt;
    }
    const std::string& text = product->metadata.localizedPriceString;
    const auto first = text.find_first_not_of(' ');
    // Only spaces are trimmed: for " 4.99 " first is 1 and the last non-space is 4, which gives
    // the 4 characters "4.99". A text of spaces alone becomes an empty string, not nullopt, so
    // callers can still receive an empty price.
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int PlayerClass(engine::Engine& engine)
{
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(engine);
    return classify ? std::clamp(classify->GetPlayerClassifyLevel(), 0, 5) : 0;
}

std::string HoursMinutesSeconds(double remaining)
{
    // Fractions are cut off, not rounded: 7509.8 becomes 7509, which gives 2 h, then 125 % 60 = 5
    // m, then 9 s, so "2h 5m 9s".
    const auto total = static_cast<long long>(std::max(0.0, std::trunc(remaining)));
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long seconds = total % 60;
    std::string text = hours > 0 ? std::to_string(hours) + "h " : std::string();
    return text + std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
}

std::string SaleCountdown(engine::Engine& engine, double remaining)
{
    std::string label = UiKit::Localize(engine, "sale_description");
    // A label equal to its own key is treated as untranslated and replaced by the English text.
    if (label.empty() || label == "sale_description") {
        label = "Sale time left:";
    }
    return "<color=#005ed2>" + label + "</color> <color=#e42803>" + HoursMinutesSeconds(remaining) + "</color>";
}

std::string Clock(double remaining)
{
    const auto total = static_cast<long long>(std::max(0.0, std::trunc(remaining)));
    char text[40];
    // The hours take more digits when needed: 14400 s gives "04:00:00" and 360000 s gives
    // "100:00:00".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace game::OfferTime
