#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services {

class Files;

// One product the local store sells.
struct StoreCatalogueEntry {
    std::string id;
    std::string title;
    std::string description;
    // As the store shows it, white space around it included (" $0.99 ").
    std::string priceString;
    // The decimal price ("0.99").
    std::string price;
    std::string currency = "USD";
    // A consumable can be bought again; the others (ad removal) leave a receipt.
    bool consumable = true;
};

// The built-in catalogue "store_catalogue" of the resources: {"products":[{"id":…,"title":…,"description":…,
// "priceString":…,"price":…,"currency":…,"consumable":…},…]}.
class StoreCatalogue {
public:
    static constexpr std::string_view kResourceName = "store_catalogue";

    // Entries without an id or with a price that is no decimal are left out with a log line; a missing or
    // damaged text gives an empty catalogue (every purchase then answers "product unavailable").
    static std::vector<StoreCatalogueEntry> Parse(std::string_view text);
    static std::vector<StoreCatalogueEntry> Load(const Files& files);
};

}  // namespace services
