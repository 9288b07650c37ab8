/*
 * Decides what a back press does from three things: the stack of open kinds, a table that routes
 * each kind per column, and the weak references to registered panels. Register fills a slot and
 * pushes its kind; OnBackKey reads the top kind, lets PanelFor find its panel through TargetOf,
 * and hides it. Push, pop and the back key obey m_canBack, while Register and ClearStack do not.
 */
#include "game/core/UIController.h"

#include "game/core/LongLivedInstance.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

using Target = UIController::BackTarget;

// One row of the table: what the back key closes for a kind in the menu and in a level.
struct BackRoute {
    Target menu;
    Target level;
};

constexpr BackRoute kNothing{Target::Nothing, Target::Nothing};
constexpr BackRoute kMenuPanel{Target::Registered, Target::Nothing};
constexpr BackRoute kLevelPanel{Target::Nothing, Target::Registered};
// These panels belong to the level's scene, so they are asked from the scene's callback and not
// looked up in the registry.
constexpr BackRoute kLevelScenePanel{Target::Nothing, Target::ScenePanel};

// The back-key table, indexed by kind.
constexpr BackRoute kRoutes[kUITypeCount] = {
    kNothing,                                  // 0 none
    kMenuPanel,                                // 1 ShopPanel
    kMenuPanel,                                // 2 SelectLevelPanel
    kMenuPanel,                                // 3 UpgradeWithRubyPanel
    kMenuPanel,                                // 4 ZoneUnlockPanel
    kMenuPanel,                                // 5 EnergyPanel
    kMenuPanel,                                // 6 FreeCoinPanel
    {Target::Registered, Target::Registered},  // 7 ItemMessagePanel
    kMenuPanel,                                // 8 SettingPanel
    kMenuPanel,                                // 9 RewardPanel
    kMenuPanel,                                // 10 FeedBackPanel
    kMenuPanel,                                // 11 DailyRewardPanel
    kMenuPanel,                                // 12 LoginPanel
    kNothing,                                  // 13 LoginRewardPanel
    kMenuPanel,                                // 14 StarterPackPanel
    kMenuPanel,                                // 15 RatePanel
    kMenuPanel,                                // 16 LanguagePanel
    kMenuPanel,                                // 17 SalePackPanel
    kMenuPanel,                                // 18 KeyUnlockPanel
    kMenuPanel,                                // 19 IceCreamPanel0
    kMenuPanel,                                // 20 IceCreamPanel1
    kMenuPanel,                                // 21 RestaurantUnlockPanel
    kMenuPanel,                                // 22 NoInternetPanel
    kMenuPanel,                                // 23 NoAds
    kMenuPanel,                                // 24 AchivementPanel
    kMenuPanel,                                // 25 EventDetailPanel
    kMenuPanel,                                // 26 QuestPanel
    kMenuPanel,                                // 27 LogoutPanel
    kMenuPanel,                                // 28 LevelUpPanel
    kNothing,                                  // 29 EventRewardPanel
    kMenuPanel,                                // 30 ChrismateEventPanel
    kLevelPanel,                               // 31 EventWinPanel
    kLevelPanel,                               // 32 EventLosePanel
    kMenuPanel,                                // 33 FreeGiftPanel
    kLevelScenePanel,                          // 34 PauseGamePanel
    kLevelScenePanel,                          // 35 WinGamePanel
    kLevelScenePanel,                          // 36 LoseGamePanel
    kNothing,                                  // 37 QuitGamePanel
    kLevelPanel,                               // 38 WatchOrBuyItemPanel
    kLevelPanel,                               // 39 BuyItemPanel
    kNothing,                                  // 40 UseItemPanel
    kLevelPanel,                               // 41 BuyRubyPanel
    {Target::ScenePanel, Target::Nothing},     // 42 ForceQuit
};

// Guards the indexing of both the route table and the registry, which have kUITypeCount entries.
bool InRange(UIType uiType)
{
    const int index = static_cast<int>(uiType);
    return index >= 0 && index < kUITypeCount;
}

}  // namespace

UIController* UIController::Instance(engine::Engine& engine)
{
    return engine.Instance<UIController>();
}

void UIController::Start()
{
    // A refused copy returns with its own state untouched; only the instance starts with an empty
    // stack and the back key on.
    if (!ClaimLongLivedInstance(*this, "panel registry")) {
        return;
    }
    m_uiStack.clear();
    m_canBack = true;
}

void UIController::PushUitoStack(UIType uiType)
{
    // Pushes and pops are both dropped, not queued, while the back key is off.
    if (!m_canBack) {
        return;
    }
    m_uiStack.push_back(uiType);
}

void UIController::PopUiOutStack()
{
    if (!m_canBack || m_uiStack.empty()) {
        return;
    }
    m_uiStack.pop_back();
}

void UIController::ClearStack()
{
    m_uiStack.clear();
}

UIType UIController::GetCurrentUi() const
{
    return m_uiStack.empty() ? UIType::none : m_uiStack.back();
}

UIController::BackTarget UIController::TargetOf(UIType uiType, BackKeyColumn column)
{
    // Unknown kinds map to Nothing, so a result of Registered or ScenePanel implies a valid index.
    if (!InRange(uiType)) {
        return BackTarget::Nothing;
    }
    const BackRoute& route = kRoutes[static_cast<int>(uiType)];
    return column == BackKeyColumn::Menu ? route.menu : route.level;
}

// Having a slot is separate from having a back route: EventRewardPanel can be registered, yet the
// table gives it nothing in either column.
bool UIController::HasProperty(UIType uiType)
{
    const int kind = static_cast<int>(uiType);
    // Every kind up to FreeGiftPanel but LoginRewardPanel, and the three in-level shop popups.
    return (kind >= static_cast<int>(UIType::ShopPanel) && kind <= static_cast<int>(UIType::FreeGiftPanel) &&
            uiType != UIType::LoginRewardPanel) ||
           uiType == UIType::WatchOrBuyItemPanel || uiType == UIType::BuyItemPanel || uiType == UIType::BuyRubyPanel;
}

UIView* UIController::Registered(UIType uiType) const
{
    return InRange(uiType) ? m_registry[static_cast<std::size_t>(uiType)].Get() : nullptr;
}

void UIController::Register(UIType uiType, UIView* view)
{
    if (!HasProperty(uiType)) {
        LOG_WARNING << "Panel kind " << static_cast<int>(uiType) << " has no registry property; nothing stored";
        return;
    }
    engine::WeakRef<UIView>& slot = m_registry[static_cast<std::size_t>(uiType)];
    // Clearing leaves earlier stack entries of the kind in place. The slot then reads as never set
    // rather than destroyed, so a back press on such an entry has no effect and does not pop it.
    if (!view) {
        slot.Reset();
        return;
    }
    slot = view;
    m_uiStack.push_back(uiType);
}

// Get gives null both for a slot never set and for a destroyed panel. Comparing with a fresh
// reference separates them: only a reference that once held a panel differs from it.
bool UIController::IsDead(const engine::WeakRef<UIView>& view)
{
    return !view.IsAlive() && !(view == engine::WeakRef<UIView>());
}

// Returns the weak reference rather than a pointer, because OnBackKey must still tell a destroyed
// panel from one never set.
engine::WeakRef<UIView> UIController::PanelFor(UIType uiType, BackKeyColumn column, const BackKeyScene& scene) const
{
    switch (TargetOf(uiType, column)) {
    case BackTarget::Registered: return m_registry[static_cast<std::size_t>(uiType)];
    // Calling an empty std::function throws, so a scene without this callback counts as having no
    // panel.
    case BackTarget::ScenePanel: return scene.scenePanel ? scene.scenePanel(uiType) : engine::WeakRef<UIView>();
    case BackTarget::Nothing: break;
    }
    return {};
}

void UIController::OnBackKey(BackKeyColumn column, const BackKeyScene& scene)
{
    LOG_INFO << "Stack Lenght :" << StackLenght();
    if (!m_canBack) {
        return;
    }
    // Each pass either returns or removes one entry, so the loop ends. With ShopPanel below
    // SettingPanel in the menu, and the setting panel destroyed, one press drops SettingPanel and
    // hides the shop.
    while (!m_uiStack.empty()) {
        const UIType top = GetCurrentUi();
        const engine::WeakRef<UIView> panel = PanelFor(top, column, scene);
        if (UIView* view = panel.Get()) {
            // The entry of a live panel is not popped here, and the stack is not read again after
            // OnHide, which may change it.
            view->OnHide();
            return;
        }
        // Nothing to close, but nothing destroyed either: the press ends here and the entry stays
        // on top.
        if (!IsDead(panel)) {
            return;
        }
        LOG_WARNING << "The panel of kind " << static_cast<int>(top)
                    << " on top of the stack is gone; its entry is dropped";
        m_uiStack.pop_back();
    }
    // Also reached when the loop has just dropped the last dead entry, so that same press goes on
    // to the scene's empty-stack action.
    if (scene.onEmptyStack) {
        scene.onEmptyStack();
    }
}

}  // namespace game
