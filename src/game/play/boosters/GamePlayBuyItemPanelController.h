#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The in-level popup that sells 3 units of one booster for rubies. Made from the template
// `kTemplateName` by Spawn, registered as the panel stack's buy-item panel, destroyed when closed.
// A booster without a positive cost cannot be bought; presses while it closes are ignored.
class GamePlayBuyItemPanelController : public UIView {
public:
    static constexpr const char* kTemplateName = "GamePlayBuyItemPanel";
    static constexpr int kUnitsPerPurchase = 3;

    int itemId = 0;
    std::string popUpClip;
    // Template name of the in-level ruby pack popup.
    std::string rubyPopupTemplate;
    engine::WeakRef<engine::Image> itemIcon;
    // 0: 100000, 1: 110000, 2: 120000, 3: 101000, 4: 130000.
    std::array<engine::Sprite, 5> itemSprites;
    engine::WeakRef<engine::Text> rubyText;
    engine::WeakRef<engine::Text> tittle;
    engine::WeakRef<engine::Text> costText;
    engine::WeakRef<engine::Animator> animator;
    // Greyed out when the booster has no positive price.
    engine::WeakRef<engine::Button> buyButton;
    std::function<void()> closeCallBack;

    // Builds a popup from the template under `parent`, inits it and registers it. Null when the
    // template is missing.
    static GamePlayBuyItemPanelController* Spawn(int itemId, engine::Object& parent);
    static GamePlayBuyItemPanelController* Spawn(int itemId, engine::Object& parent,
                                                 std::function<void()> callback);

    void Init(int itemId);
    void OnClickBuy();
    void OnClickBuyAndUse();
    void OnClickBuyRuby();
    void OnClickClose();
    void OnHide() override;
    void UpdateRubyText();

    bool IsClosing() const { return m_closing; }
    // Whether the booster on sale has a positive price.
    bool CanBuy() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Buy();
    engine::Sequence DelayClose();

    bool m_closing = false;
    std::size_t m_dataChangeToken = 0;
};

}  // namespace game
