#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/UIView.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The continue offer: one more go at the level for an owned continue item, 40 rubies or a rewarded video
// (at most one video per level). While it is open the game clock is stopped and the level flow waits for a
// grant or a refusal. Too few rubies walk the chain of purchase offers (ShowPackEndGame); the panel stays
// open meanwhile and can still be paid or refused afterwards.
class BuyOrWatchAdsItemPanel : public UIView {
public:
    // The price of every continue; the item's configured cost is not used here.
    static constexpr int kRubyPrice = 40;
    static constexpr int kOwnedAddSeconds = 30;
    static constexpr int kVideoAddSeconds = 10;
    static constexpr int kOwnedAddCustomers = 3;
    static constexpr int kVideoAddCustomers = 1;
    // The destroy delay after a payment or a refusal, so "Disappear" can play.
    static constexpr float kCloseDelay = 0.2f;
    // The free-ruby popup's reward is drawn from [kFreeRubyMin, kFreeRubyEnd).
    static constexpr int kFreeRubyMin = 2;
    static constexpr int kFreeRubyEnd = 5;
    static constexpr std::string_view kDefaultRubyPopupTemplate = "GamePlayBuyRuby";

    // Set in the template.
    std::string adsName;
    std::string popUpClip;
    std::string rubyPopupTemplate{kDefaultRubyPopupTemplate};
    // By entry: 0 for 100100, 1 for 100200, 2 for 100300.
    std::array<engine::Sprite, 3> itemSprites;
    engine::WeakRef<engine::Image> itemIcon;
    engine::WeakRef<engine::Image> itemIconAds;
    engine::WeakRef<engine::Text> rubyText;
    engine::WeakRef<engine::Text> descriptionText;
    engine::WeakRef<engine::Text> adsDescriptionText;
    engine::WeakRef<engine::Text> tittle;
    engine::WeakRef<engine::Text> itemQuantity;
    engine::WeakRef<engine::Object> buyOrUseItem;
    engine::WeakRef<engine::Object> useItem;
    engine::WeakRef<engine::Object> buyItem;
    engine::WeakRef<engine::Object> freeItem;

    // The offer panel now open in the scene, or null.
    static BuyOrWatchAdsItemPanel* Find(engine::Engine& engine);
    // Creates the panel from its template under `parent`, initialises it for the item, registers it as the
    // panel stack's offer panel and stops the game clock. Null (log line) when the template is unknown.
    static BuyOrWatchAdsItemPanel* Spawn(engine::Engine& engine, std::string_view templateName, int itemId,
                                         engine::Object& parent);

    // Texts and pictures of the item.
    void Init(int itemId);
    // The use or buy button, and the video option when a video may pay.
    void UpdateDisplay();
    void UpdateRubyText();

    // --- Buttons ---
    void OnClickUseItem();
    void OnClickBuyAndUseItem();
    void OnClickWatchAds();
    void OnClickBuyRuby();
    void OnClickClose();
    // The back key: the same as the close button.
    void OnHide() override;

    // --- The ad broker's callbacks ---
    void OnEarnReward();
    void OnCloseAds();

    // The purchase-offer chain from `step` (0, 2, 3, 5, 6; others do nothing).
    void ShowPackEndGame(int step);

    int itemId() const { return m_itemId; }
    // A ruby payment is under way.
    bool isTouch() const { return m_isTouch; }
    // Paid or refused: the panel is on its way out and ignores further presses.
    bool IsClosing() const { return m_closing; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The owned-unit grant (also for 40 rubies) or the video grant.
    void Grant(bool byVideo);
    // Takes the panel off the stack and destroys it after the close delay.
    void Close();
    engine::Sequence IEDestroy();

    int m_itemId = 0;
    // Where the template put the pay buttons; they move to the middle while no video is offered.
    engine::Vec2 m_payPosition{};
    bool m_isTouch = false;
    bool m_closing = false;
};

}  // namespace game
