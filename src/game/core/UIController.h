#pragma once

#include <array>
#include <functional>
#include <vector>

#include "game/core/UIType.h"
#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

// The panel registry: the stack of the kinds of open panels, the live panel of
// each registrable kind, and the switch with which modal steps turn the back
// key off. The scene controllers poll the back key and hand it to OnBackKey.
//
// Panels are held by weak reference, so the registry never calls into a panel
// that has been destroyed: the back key pops such an entry and goes on.
// A property keeps its panel after the panel closed; a panel that is gone reads
// as none. The first registry to start becomes the instance and survives scene
// loads; a later copy removes its own object.
class UIController : public engine::Component {
public:
    // Which column of the back-key table applies: the menu's or a level's.
    enum class BackKeyColumn { Menu, Level };
    // What the back key closes when a kind is on top in a column.
    enum class BackTarget { Nothing, Registered, ScenePanel };

    // The scene's part of the back key. Both are called during OnBackKey only.
    struct BackKeyScene {
        // On an empty stack: the menu's quit dialog, a level's pause panel.
        std::function<void()> onEmptyStack;
        // The panels the scene owns (the menu's quit dialog; a level's pause,
        // win and lose panels); an empty reference when it has none of that kind.
        std::function<engine::WeakRef<UIView>(UIType)> scenePanel;
    };

    // Null until the first registry has started, and once it is gone.
    static UIController* Instance(engine::Engine& engine);

    bool CanBack() const { return m_canBack; }
    void SetCanBack(bool canBack) { m_canBack = canBack; }

    // Only while CanBack.
    void PushUitoStack(UIType uiType);
    // Only while CanBack and the stack is not empty.
    void PopUiOutStack();
    // Whatever CanBack is.
    void ClearStack();
    int StackLenght() const { return static_cast<int>(m_uiStack.size()); }
    // The top kind, `none` for an empty stack.
    UIType GetCurrentUi() const;
    // Bottom first.
    const std::vector<UIType>& Stack() const { return m_uiStack; }

    // The back-key contract: logs the stack length; does nothing while CanBack
    // is off; on an empty stack runs the scene's onEmptyStack; otherwise calls
    // OnHide of the panel the column maps the top kind to. A kind that maps to
    // nothing, or to a panel that was never set, leaves the press without
    // effect; an entry whose panel has been destroyed is popped and the press
    // goes on with the entry below.
    void OnBackKey(BackKeyColumn column, const BackKeyScene& scene);
    static BackTarget TargetOf(UIType uiType, BackKeyColumn column);
    // Whether the kind has a registry property.
    static bool HasProperty(UIType uiType);

    // The registered panel of a kind; null when none was stored, or it is gone.
    UIView* Registered(UIType uiType) const;
    // Stores the panel and pushes its kind, whatever CanBack is and also when
    // the kind is already on the stack. Storing null clears the property and
    // pushes nothing: no panel opened. A kind without a property is refused.
    void Register(UIType uiType, UIView* view);

    // --- Registry properties ---
    UIView* UIShop() const { return Registered(UIType::ShopPanel); }
    void SetUIShop(UIView* view) { Register(UIType::ShopPanel, view); }
    UIView* UISeleclLevel() const { return Registered(UIType::SelectLevelPanel); }
    void SetUISeleclLevel(UIView* view) { Register(UIType::SelectLevelPanel, view); }
    UIView* UIUpgradeWithRuby() const { return Registered(UIType::UpgradeWithRubyPanel); }
    void SetUIUpgradeWithRuby(UIView* view) { Register(UIType::UpgradeWithRubyPanel, view); }
    UIView* UIUnlockZone() const { return Registered(UIType::ZoneUnlockPanel); }
    void SetUIUnlockZone(UIView* view) { Register(UIType::ZoneUnlockPanel, view); }
    UIView* UIEnergy() const { return Registered(UIType::EnergyPanel); }
    void SetUIEnergy(UIView* view) { Register(UIType::EnergyPanel, view); }
    UIView* UIFreecoin() const { return Registered(UIType::FreeCoinPanel); }
    void SetUIFreecoin(UIView* view) { Register(UIType::FreeCoinPanel, view); }
    UIView* UIItemMessage() const { return Registered(UIType::ItemMessagePanel); }
    void SetUIItemMessage(UIView* view) { Register(UIType::ItemMessagePanel, view); }
    UIView* UISetting() const { return Registered(UIType::SettingPanel); }
    void SetUISetting(UIView* view) { Register(UIType::SettingPanel, view); }
    UIView* UIReward() const { return Registered(UIType::RewardPanel); }
    void SetUIReward(UIView* view) { Register(UIType::RewardPanel, view); }
    UIView* UIFeedback() const { return Registered(UIType::FeedBackPanel); }
    void SetUIFeedback(UIView* view) { Register(UIType::FeedBackPanel, view); }
    UIView* UIDailyReward() const { return Registered(UIType::DailyRewardPanel); }
    void SetUIDailyReward(UIView* view) { Register(UIType::DailyRewardPanel, view); }
    UIView* UILogin() const { return Registered(UIType::LoginPanel); }
    void SetUILogin(UIView* view) { Register(UIType::LoginPanel, view); }
    UIView* UIStarterPack() const { return Registered(UIType::StarterPackPanel); }
    void SetUIStarterPack(UIView* view) { Register(UIType::StarterPackPanel, view); }
    UIView* UIRateGame() const { return Registered(UIType::RatePanel); }
    void SetUIRateGame(UIView* view) { Register(UIType::RatePanel, view); }
    UIView* UILanguage() const { return Registered(UIType::LanguagePanel); }
    void SetUILanguage(UIView* view) { Register(UIType::LanguagePanel, view); }
    UIView* UISalePack() const { return Registered(UIType::SalePackPanel); }
    void SetUISalePack(UIView* view) { Register(UIType::SalePackPanel, view); }
    UIView* UIUnlockKey() const { return Registered(UIType::KeyUnlockPanel); }
    void SetUIUnlockKey(UIView* view) { Register(UIType::KeyUnlockPanel, view); }
    UIView* UICream0() const { return Registered(UIType::IceCreamPanel0); }
    void SetUICream0(UIView* view) { Register(UIType::IceCreamPanel0, view); }
    UIView* UICream1() const { return Registered(UIType::IceCreamPanel1); }
    void SetUICream1(UIView* view) { Register(UIType::IceCreamPanel1, view); }
    UIView* UIIUnlockRestaurant() const { return Registered(UIType::RestaurantUnlockPanel); }
    void SetUIIUnlockRestaurant(UIView* view) { Register(UIType::RestaurantUnlockPanel, view); }
    UIView* UINoInternet() const { return Registered(UIType::NoInternetPanel); }
    void SetUINoInternet(UIView* view) { Register(UIType::NoInternetPanel, view); }
    UIView* UINoAds() const { return Registered(UIType::NoAds); }
    void SetUINoAds(UIView* view) { Register(UIType::NoAds, view); }
    UIView* UIAchivement() const { return Registered(UIType::AchivementPanel); }
    void SetUIAchivement(UIView* view) { Register(UIType::AchivementPanel, view); }
    UIView* UIEventSeleclLevel() const { return Registered(UIType::EventDetailPanel); }
    void SetUIEventSeleclLevel(UIView* view) { Register(UIType::EventDetailPanel, view); }
    UIView* UIQuest() const { return Registered(UIType::QuestPanel); }
    void SetUIQuest(UIView* view) { Register(UIType::QuestPanel, view); }
    UIView* UILogOut() const { return Registered(UIType::LogoutPanel); }
    void SetUILogOut(UIView* view) { Register(UIType::LogoutPanel, view); }
    UIView* UILevelUp() const { return Registered(UIType::LevelUpPanel); }
    void SetUILevelUp(UIView* view) { Register(UIType::LevelUpPanel, view); }
    UIView* UIEventReward() const { return Registered(UIType::EventRewardPanel); }
    void SetUIEventReward(UIView* view) { Register(UIType::EventRewardPanel, view); }
    UIView* UIChrismateEvent() const { return Registered(UIType::ChrismateEventPanel); }
    void SetUIChrismateEvent(UIView* view) { Register(UIType::ChrismateEventPanel, view); }
    UIView* UIEventWinPanel() const { return Registered(UIType::EventWinPanel); }
    void SetUIEventWinPanel(UIView* view) { Register(UIType::EventWinPanel, view); }
    UIView* UIEventLosePanel() const { return Registered(UIType::EventLosePanel); }
    void SetUIEventLosePanel(UIView* view) { Register(UIType::EventLosePanel, view); }
    UIView* UIFreeGiftPanel() const { return Registered(UIType::FreeGiftPanel); }
    void SetUIFreeGiftPanel(UIView* view) { Register(UIType::FreeGiftPanel, view); }
    UIView* UIWatchAdsOrBuyItem() const { return Registered(UIType::WatchOrBuyItemPanel); }
    void SetUIWatchAdsOrBuyItem(UIView* view) { Register(UIType::WatchOrBuyItemPanel, view); }
    UIView* UIBuyItem() const { return Registered(UIType::BuyItemPanel); }
    void SetUIBuyItem(UIView* view) { Register(UIType::BuyItemPanel, view); }
    UIView* UIBuyRuby() const { return Registered(UIType::BuyRubyPanel); }
    void SetUIBuyRuby(UIView* view) { Register(UIType::BuyRubyPanel, view); }

protected:
    void Start() override;

private:
    // A reference that was set and whose panel has been destroyed since.
    static bool IsDead(const engine::WeakRef<UIView>& view);
    engine::WeakRef<UIView> PanelFor(UIType uiType, BackKeyColumn column, const BackKeyScene& scene) const;

    std::vector<UIType> m_uiStack;
    bool m_canBack = true;
    std::array<engine::WeakRef<UIView>, kUITypeCount> m_registry;
};

}  // namespace game
