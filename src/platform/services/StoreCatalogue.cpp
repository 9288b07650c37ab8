/*
 * Turns the catalogue's JSON text into product entries. Load fetches the resource and hands its
 * text to Parse, which gives up only when there is no product list at all; a bad entry is skipped
 * and the others keep their order.
 */
#include "platform/services/StoreCatalogue.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/StoreDecimal.h"

namespace services {

namespace {

// A value of the wrong type counts as missing: a price written as the number 0.99 instead of the
// text "0.99" gives the fallback.
std::string TextField(const nlohmann::json& entry, const char* key, std::string fallback = {})
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : fallback;
}

}  // namespace

std::vector<StoreCatalogueEntry> StoreCatalogue::Parse(std::string_view text)
{
    std::vector<StoreCatalogueEntry> entries;
    // The final false turns exceptions off, so broken JSON comes back as a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("products") ||
        !parsed["products"].is_array()) {
        LOG_ERROR << "The store catalogue has no product list; the store sells nothing";
        return entries;
    }
    for (const nlohmann::json& item : parsed["products"]) {
        if (!item.is_object()) {
            LOG_WARNING << "A store catalogue entry is no record; it is left out";
            continue;
        }
        StoreCatalogueEntry entry;
        entry.id = TextField(item, "id");
        // The id has to be read before the title, and the price before priceString, because each
        // serves as the other's fallback.
        entry.title = TextField(item, "title", entry.id);
        entry.description = TextField(item, "description");
        entry.price = TextField(item, "price");
        entry.priceString = TextField(item, "priceString", entry.price);
        // Passing the current value as the fallback keeps the default currency.
        entry.currency = TextField(item, "currency", entry.currency);
        if (const auto it = item.find("consumable"); it != item.end() && it->is_boolean()) {
            entry.consumable = it->get<bool>();
        }
        // The parsed number is only a check; the entry keeps the price as text.
        if (entry.id.empty() || !StoreDecimal::Parse(entry.price)) {
            LOG_WARNING << "Store catalogue entry \"" << entry.id << "\" has no id or no decimal price; it is left out";
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<StoreCatalogueEntry> StoreCatalogue::Load(const Files& files)
{
    const std::optional<std::string> text = files.LoadResourceText(kResourceName);
    if (!text) {
        LOG_ERROR << "The store catalogue \"" << kResourceName << "\" is missing; the store sells nothing";
        return {};
    }
    return Parse(*text);
}

}  // namespace services
