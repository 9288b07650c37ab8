#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The clocks and texts the timed offers share. Stamps are seconds since 2000-01-01 00:00 UTC, kept as floats in
// the settings store (as the offers always stored them) but computed in double.
namespace OfferTime {

// Now in the stamps' time base; 0 without a progress store.
double Now(engine::Engine& engine);
double ReadStamp(engine::Engine& engine, std::string_view key, double defaultValue = 0.0);
void WriteStamp(engine::Engine& engine, std::string_view key, double value);
// The pack catalogue's lifetime of a store product, seconds; 0 when the catalogue does not hold it.
double PackLifeTime(engine::Engine& engine, std::string_view productId);
// The store's price text of a product, trimmed; nullopt before the store has initialised or when it does not
// know the product (the popups then keep their own texts).
std::optional<std::string> LocalizedPrice(engine::Engine& engine, std::string_view productId);
// The player's spending class, 0 to 5; 0 without a classifier.
int PlayerClass(engine::Engine& engine);
// "2h 5m 9s", or "5m 9s" under one hour; a remaining time below 0 reads as 0.
std::string HoursMinutesSeconds(double remaining);
// "Sale time left:" in colour, then the remaining time, for the offer popups.
std::string SaleCountdown(engine::Engine& engine, double remaining);
// "04:00:00": hours not capped, two digits at least each.
std::string Clock(double remaining);

}  // namespace OfferTime

}  // namespace game

namespace game {

// What a store pack grants, as the pack catalogue lists it.
struct PackContents {
    int rubyAmount = 0;
    int unlimitedEnergyTime = 0;  // minutes
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;
};

namespace OfferTime {

// The catalogue's contents of a product; empty contents (and one log line) when it does not hold it.
PackContents ReadPackContents(engine::Engine& engine, std::string_view productId);
// Credits a pack's contents and saves with cloud push. In the menu the rubies fly in from `from` and are
// logged as "earn_ruby" with source "buy_IAP"; elsewhere they are credited quietly.
void GrantPack(engine::Engine& engine, const PackContents& contents, float fromX, float fromY);

}  // namespace OfferTime

}  // namespace game
