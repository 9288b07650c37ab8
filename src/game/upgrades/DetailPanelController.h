#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Engine;
class Object;
class Random;
class Text;
}  // namespace engine

namespace game {

class IngredientUpgradeController;
class LevelSelectorController;
class MachineUpgradeController;
class ToolPanelTutorial;

// The panel a restaurant opens in the menu: its machine upgrades, its levels and its ingredient upgrades
// as three tabs, with four dots on the tab buttons (machine or ingredient upgrade available, machine or
// ingredient delivery ready). It is shown and hidden, never destroyed, and registered on the panel stack
// as the level-select panel, so the back key closes it. Closing may offer free coins for a video once
// per menu scene.
class DetailPanelController : public UIView {
public:
    static constexpr int kMachineTab = 0;
    static constexpr int kLevelsTab = 1;
    static constexpr int kIngredientTab = 2;
    static constexpr double kOpenDelay = 0.1;
    static constexpr double kCloseDelay = 0.25;
    static constexpr int kLevel62Guide = 62;
    static constexpr int kLevel62GuideChapter = 6;
    static constexpr std::string_view kLevel62GuideKey = "level6_2_tut";
    static constexpr std::string_view kCloseRubyUpgradeKey = "close_ruby_upgrade";
    static constexpr std::string_view kFreeCoinPlacement = "menuRewardCoin";
    static constexpr std::string_view kNamePrefix = "res_name_";

    // --- Scene data ---
    engine::WeakRef<engine::Object> Panel;
    engine::WeakRef<engine::Animator> animator;
    std::string popUpClip;
    // Parent of the free-coin popup.
    engine::WeakRef<engine::Object> cameraCanvas;
    engine::WeakRef<engine::Text> restaurantName;
    engine::WeakRef<engine::Object> machineNotiIcon;
    engine::WeakRef<engine::Object> ingredientNotiIcon;
    engine::WeakRef<engine::Object> machineClaimNoti;
    engine::WeakRef<engine::Object> ingrdedientClaimNoti;
    // Tab templates per restaurant, entry chapter - 1.
    std::vector<std::string> machineUpgrades;
    std::vector<std::string> ingredientUpgrades;
    // Where an upgrade tab is created.
    engine::WeakRef<engine::Object> tabArea;
    engine::WeakRef<LevelSelectorController> levelSelectorController;
    engine::WeakRef<engine::Object> cheatKeyBtn;

    // Opens the free-coin popup with the amount and registers it (empty: no offer is made).
    std::function<void(int amount)> openFreeCoinPanel;
    // Prepares the quests and shows their icon (empty until the quest screens exist).
    std::function<void()> refreshQuests;
    // Starts the level 6-2 guide (empty until the guide exists); the panel records it as done.
    std::function<void()> openLevel62Guide;
    // The levels tab's pointer at the machine tab (empty: none).
    std::string toolPanelTutorial;

    bool hasShowFreeCoin = false;

    MachineUpgradeController* ActiveMachineUpgrade() const { return activeMachineUpgrade.Get(); }
    IngredientUpgradeController* ActiveIngredientUpgrade() const { return activeIngredientUpgrade.Get(); }

    void OpenDetailPanel(int panelIndex);
    void OnClickMachineUpgrade();
    void OnClickLevelSelect();
    void OnClickIngredientUpgrade();
    void UpdateNotiIcon();
    void OnHide() override;
    void OnShow() override;
    bool IsShown() const;
#ifdef GAME_DEVELOPER
    // Developer tool: one more stage of the selected level (to 3 from 2), logged.
    void CheatKey();
#endif

    // Whether closing now offers free coins (reads and clears "close_ruby_upgrade").
    bool ShouldOfferFreeCoin();
    // 70 % in [100, 200), 20 % in [200, 300), 8 % in [300, 400), 2 % in [400, 500).
    static int DrawFreeCoinAmount(engine::Random& random);

private:
    engine::Sequence IEOpen(int panelIndex);
    engine::Sequence IEClose();
    void DestroyUpgradeTabs();
    // The pointers that belong to the levels tab go with it.
    void EndLevelsTabGuides();
    int Chapter() const;

    engine::WeakRef<MachineUpgradeController> activeMachineUpgrade;
    engine::WeakRef<IngredientUpgradeController> activeIngredientUpgrade;
    engine::WeakRef<ToolPanelTutorial> m_toolGuide;
    bool m_closing = false;
    bool m_open = false;
};

}  // namespace game
