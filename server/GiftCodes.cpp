/*
 * Builds the JSON form of a gift and stores it under its code; the empty gift goes through the
 * same builder, so it has the same keys.
 */
#include "server/GiftCodes.h"

#include "server/Database.h"

namespace server {

nlohmann::json GiftCodes::EmptyGift()
{
    return GiftOf(Definition{});
}

nlohmann::json GiftCodes::GiftOf(const Definition& definition)
{
    return {{"RubyAmount", definition.ruby},
            {"GoldAmount", definition.gold},
            {"UnlimitedEnergyTime", definition.unlimitedEnergyMinutes},
            {"ItemId", definition.itemIds},
            {"ItemAmount", definition.itemAmounts}};
}

void GiftCodes::Add(Database& database, const Definition& definition)
{
    // Adding an existing code overwrites its type, gift and remaining uses but keeps created_at: 3
    // uses left, added again with 10, gives 10.
    database.Query(
        "INSERT INTO gift_codes (code, gift_type, gift, uses_left, created_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(code) DO UPDATE SET gift_type = excluded.gift_type, gift = excluded.gift, "
        "uses_left = excluded.uses_left",
        {definition.code, std::int64_t{definition.giftType}, GiftOf(definition).dump(), std::int64_t{definition.uses},
         Database::UnixNow()});
}

}  // namespace server
