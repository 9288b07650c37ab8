#pragma once

#include <array>

namespace game {

// Booster and continue items. The values are saved and configured, so they never change.
enum class ItemType : int {
    Anti_OverCook = 100000,
    Add_Customers = 100100,
    Add_Seconds = 100200,
    Second_Chance = 100300,
    Pudding = 101000,
    IceCream = 102000,
    Double_Coin = 110000,
    Instant_Cook = 120000,
    AutoServe = 130000,
};

constexpr int ToId(ItemType type)
{
    return static_cast<int>(type);
}

inline constexpr std::array<ItemType, 9> kAllItemTypes = {
    ItemType::Anti_OverCook, ItemType::Add_Customers, ItemType::Add_Seconds,
    ItemType::Second_Chance, ItemType::Pudding,       ItemType::IceCream,
    ItemType::Double_Coin,   ItemType::Instant_Cook,  ItemType::AutoServe,
};

// Reward-only ids paid by daily rewards and free gifts; they are not items the player owns.
inline constexpr int kRewardGoldId = 100400;
inline constexpr int kRewardRubyId = 100500;
inline constexpr int kRewardUnlimitedEnergyId = 100600;  // minutes of unlimited energy
inline constexpr int kRewardRandomItemId = 100700;       // one random unlocked booster

}  // namespace game
