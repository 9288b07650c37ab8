#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Image;
class Object;
}  // namespace engine

namespace game {

class DataController;
struct RestaurantData;

// What the helpers' buttons press: Play of the level list, and the detail panel's upgrade tabs. The
// level list fills them; an empty one does nothing.
struct LevelSelectActions {
    std::function<void()> play;
    std::function<void()> machineUpgrade;
    std::function<void()> ingredientUpgrade;
};

// Before a level starts, may suggest upgrading a station or ingredient, or equipping the recommended
// booster. It stays dormant: CanShowHelper answers false, so Play never waits for it.
class LevelSelectHelper : public engine::Component {
public:
    static constexpr std::string_view HELPER_TIMESTAMP = "helper_timestamp";
    // Gold a ruby counts for when judging whether an upgrade is within reach.
    static constexpr int kGoldPerRuby = 20;

    std::string upgradeHelperTemplate;
    std::string itemHelperTemplate;
    engine::WeakRef<engine::Object> cameraCanvas;
    LevelSelectActions actions;

    static LevelSelectHelper* Find(engine::Engine& engine);

    bool CanShowHelper() const { return false; }
    void OpenHelperPanel();
    bool CanUpgradeMachine();
    bool CanUpgradeIngredients();
    bool ShouldUseBoost();

private:
    // `anyWithin` answers whether the current restaurant has an upgrade below the budget; false before
    // the upgrades are taught or without a store or restaurant.
    bool CanUpgradeAny(const std::function<bool(DataController&, const RestaurantData&, int budget)>& anyWithin);
};

// The booster suggestion: Continue plays; Equip and continue points at the recommended booster first.
class ItemHelperController : public engine::Component {
public:
    static constexpr double kCloseDelay = 0.2;
    static constexpr int kDoubleCoin = 110000;

    // Entry 0 the anti-overcook picture, entry 1 the double coin picture.
    std::array<engine::Sprite, 2> itemIcons;
    engine::WeakRef<engine::Image> itemImage;
    engine::WeakRef<engine::Animator> anim;
    LevelSelectActions actions;

    void Init(int recommendedItemId);
    void OnClickContinue();
    void OnClickEquipAndContinue();

private:
    void Close();
    engine::Sequence Closing();
    bool m_closing = false;
};

// The upgrade suggestion: Upgrade opens the detail panel's upgrade tab; Continue plays.
class UpgradeHelperController : public engine::Component {
public:
    static constexpr double kCloseDelay = 0.2;
    static constexpr double kDestroyDelay = 0.15;

    engine::WeakRef<engine::Animator> anim;
    LevelSelectActions actions;
    bool machineFirst = true;

    void Init(bool canUpgradeMachine);
    void OnClickUpgrade();
    void OnClickContinue();

private:
    void Close();
    engine::Sequence Closing();
    bool m_closing = false;
};

}  // namespace game
