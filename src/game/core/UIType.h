#pragma once

#include <cstdint>

namespace game {

// The kinds of panels kept on the panel stack. The numbers are the design's
// and never change; `none` is what an empty stack reports.
enum class UIType : std::int32_t {
    none = 0,
    ShopPanel = 1,
    SelectLevelPanel = 2,
    UpgradeWithRubyPanel = 3,
    ZoneUnlockPanel = 4,
    EnergyPanel = 5,
    FreeCoinPanel = 6,
    ItemMessagePanel = 7,
    SettingPanel = 8,
    RewardPanel = 9,
    FeedBackPanel = 10,
    DailyRewardPanel = 11,
    LoginPanel = 12,
    LoginRewardPanel = 13,
    StarterPackPanel = 14,
    RatePanel = 15,
    LanguagePanel = 16,
    SalePackPanel = 17,
    KeyUnlockPanel = 18,
    IceCreamPanel0 = 19,
    IceCreamPanel1 = 20,
    RestaurantUnlockPanel = 21,
    NoInternetPanel = 22,
    NoAds = 23,
    AchivementPanel = 24,
    EventDetailPanel = 25,
    QuestPanel = 26,
    LogoutPanel = 27,
    LevelUpPanel = 28,
    EventRewardPanel = 29,
    ChrismateEventPanel = 30,
    EventWinPanel = 31,
    EventLosePanel = 32,
    FreeGiftPanel = 33,
    PauseGamePanel = 34,
    WinGamePanel = 35,
    LoseGamePanel = 36,
    QuitGamePanel = 37,
    WatchOrBuyItemPanel = 38,
    BuyItemPanel = 39,
    UseItemPanel = 40,
    BuyRubyPanel = 41,
    ForceQuit = 42,
};

// One past the highest kind, for tables indexed by kind.
inline constexpr int kUITypeCount = 43;

}  // namespace game
