#pragma once

#include <array>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The popup the menu's start sequence shows when a booster becomes available: its name and picture,
// and a Continue that closes it once.
class UnlockItemPanelController : public engine::Component {
public:
    static constexpr std::string_view kTemplateName = "UnlockItemPanel";
    static constexpr double kCloseDelay = 0.2;

    engine::WeakRef<engine::Object> unLockItemPanel;
    // Anti-overcook, double coin, instant cook, auto serve.
    std::array<engine::Sprite, 4> itemIcons;
    engine::WeakRef<engine::Image> itemImage;
    engine::WeakRef<engine::Text> itemName;
    engine::WeakRef<engine::Animator> anim;
    bool isClicked = false;

    void Init(int itemId);
    void OnClickContinue();

private:
    engine::Sequence Close();
};

}  // namespace game
