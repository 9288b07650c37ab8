#pragma once

#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// One booster toggle on the boost panel or the pause panel. Each time its panel is shown it reads
// whether the booster is already active, locked or owned; a tap ticks it (pending in the boost
// controller until the next commit) or, with none owned, opens the buy popup.
class GamePlayItemBtn : public engine::Component {
public:
    int itemId = 0;
    engine::WeakRef<engine::Object> tick;
    engine::WeakRef<engine::Object> recommendTag;
    engine::WeakRef<engine::Object> plusIcon;
    // 0 the locked look, 1 the unlocked look.
    std::array<engine::Sprite, 2> boostSprites;
    // Its parent object is the count badge.
    engine::WeakRef<engine::Text> itemCount;
    // Opens the buy popup for `itemId`; bound by the builder.
    std::function<void(int)> onClickBuy;
    engine::WeakRef<engine::Image> boosterImage;
    bool isActive = false;
    bool activeFromMenu = false;
    int quatity = 0;

    void OnClick();
    // Re-reads the owned count every second of real time while shown.
    engine::Sequence UpdateDisplay();

protected:
    void OnEnable() override;

private:
    void SetBadgeShown(bool shown);
    void SetRecommendTag();
};

}  // namespace game
