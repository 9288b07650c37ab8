#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Button;
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

class DataController;
class FreeItemTutorialPanel;

// The scene's shop, hidden between uses. Tab 2 sells boosters for rubies (ShopItemBtnController), tab 3 the
// ruby packs, bundles and the ad removal through the store (its content is made on the first visit after each
// opening and removed on closing). While open it is on the panel stack as UIShop and follows the ruby
// balance. Closing it with the level's continue offer on screen and no ruby gained since the shop was set up
// moves the offer chain on to its free-ruby step.
class ShopController : public UIView {
public:
    static constexpr int kItemTab = 2;
    static constexpr int kRubyTab = 3;
    static constexpr double kCloseSeconds = 0.15;
    static constexpr double kNotificationInterval = 1.0;
    static constexpr std::string_view kRewardPlacement = "shopRewardRuby";

    std::string popUpClip;
    engine::WeakRef<engine::Object> shopPanel;
    engine::WeakRef<engine::Animator> shopAnimator;
    engine::WeakRef<engine::Object> itemPanel;
    engine::WeakRef<engine::Text> txtRuby;
    std::vector<std::string> rubyPanelTemplates;
    std::string rubyPanelFull;
    engine::WeakRef<engine::Object> rubyPanelTransform;
    engine::WeakRef<engine::Object> adsNotification;
    engine::WeakRef<engine::Object> rubyPanel;
    // Run once after the shop has closed, then cleared.
    std::function<void()> onShopClose;
    bool isOpened = false;
    bool isInMenu = false;
    int tmpRuby = 0;

    static ShopController* Find(engine::Engine& engine);

    void OpenShopPanel(int panelIndex);
    void Init(int panelIndex);
    void OnClickItemPanel() { Init(kItemTab); }
    void OnClickRubyPanel() { Init(kRubyTab); }
    void OnClickMore();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    void UpdateRubyText();
    bool IsOpen() const { return isOpened; }
    // The rubies the player had when the shop was set up in the scene.
    int recordedRuby() const { return tmpRuby; }

protected:
    void Start() override;

private:
    engine::Sequence IEClose();
    engine::Sequence IEUpdateNotification();
};

// One booster on the booster tab: three units for its ruby cost, the first batch free where the scene says so.
class ShopItemBtnController : public engine::Component {
public:
    static constexpr int kUnitsPerPurchase = 3;

    int itemId = 0;
    engine::WeakRef<engine::Object> itemIcon;
    engine::WeakRef<engine::Text> itemCount;
    engine::WeakRef<engine::Text> costText;
    std::string itemProp;
    engine::WeakRef<engine::Object> rubyIcon;
    engine::WeakRef<engine::Button> buyBtn;
    // [0] locked, [1] unlocked.
    std::array<engine::Sprite, 2> itemSprites;
    bool canClaimFree = false;
    // The pointer at the free batch, shown while the level in hand is the one that unlocks the booster.
    std::string freeItemTutorialPanel;
    int currentItemQuantity = 0;
    float timeStamp = -1.0f;
    bool isOnclicked = false;
    engine::Vec3 originScale{1.0f, 1.0f, 1.0f};

    void OnClickBuy();
    void OnClickItemIcon();
    void OnClickInfo();
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FlyUnits(int from);
    void OpenFreeItemGuide(DataController& store);

    engine::WeakRef<FreeItemTutorialPanel> m_freeGuide;
};

// A ruby pack on the ruby tab; bound to its purchase button's completion.
class ShopRubyBtnController : public engine::Component {
public:
    std::string rubyPropTemplate;
    float timeStamp = -1.0f;
    engine::WeakRef<engine::Object> rubyIcon;
    int rubyAmount = 0;

    void OnClickBuyRuby();

protected:
    void Update() override;
};

// A bundle on the ruby tab: rubies, boosters and unlimited-energy minutes.
class ShopPackController : public engine::Component {
public:
    std::string rubyPropTemplate;
    std::string itemPropTemplate;
    engine::WeakRef<engine::Object> rubyIcon;
    engine::WeakRef<engine::Object> itemIcon;
    int rubyAmount = 0;
    int unlimitedEnergyTime = 0;
    std::vector<int> itemIds;
    std::vector<int> itemCounts;

    void OnClickBuy();
};

// The ad-removal entry; hidden once ads are removed.
class ShopRemoveAds : public engine::Component {
public:
    static constexpr double kHideDelay = 0.1;

    void OnBtnBuyClick();

protected:
    void Start() override;
};

// The ruby tab's content: the free-ruby video entry when a video can be shown, else the entry in its place.
class RubyPanelController : public engine::Component {
public:
    engine::WeakRef<engine::Object> videoAdsItem;
    engine::WeakRef<engine::Object> lastItem;
    std::string adsName{ShopController::kRewardPlacement};

    void OnClickMore();

protected:
    void Start() override;
};

}  // namespace game
