#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Engine;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

// The popup of a locked restaurant: its name, picture and the keys it needs, or "Coming soon" for
// a restaurant that is not configured. Find opens the newest restaurant instead.
class RestaurantUnlockPanel : public UIView {
public:
    static constexpr double kCloseSeconds = 0.25;
    // resSprites holds restaurants from this one on.
    static constexpr int kFirstSprite = 2;

    std::string popUpClip{"popup_open"};
    engine::WeakRef<engine::Image> resImage;
    std::vector<engine::Sprite> resSprites;
    engine::WeakRef<engine::Text> resName;
    engine::WeakRef<engine::Text> unlockCondition;
    engine::WeakRef<engine::Animator> anim;
    int chapter = 0;

    // Creates the popup under `parent`, fills it and registers it (RestaurantUnlockPanel on the stack).
    static RestaurantUnlockPanel* Spawn(engine::Engine& engine, std::string_view templateName, int chapter,
                                        engine::Object* parent);
    void Init(int chapter);
    void OnClickClose();
    void OnClickFind();
    void OnHide() override { OnClickClose(); }

private:
    // Leaves the panel stack once, however the popup closes.
    void Close();

    bool m_closing = false;
};

// The popup about the next zone (also the zone chooser's root): Go enters the zone it offers, Find
// opens the newest restaurant.
class ZoneUnlockPanelController : public UIView {
public:
    static constexpr std::string_view SWITCH_ZONE_INDEX = "switch_zone_index";
    static constexpr double kCloseSeconds = 0.25;

    engine::WeakRef<engine::Animator> anim;

    void Init(int zoneindex);
    void OnClickGo();
    void OnClickFind();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }

private:
    void Close();

    bool m_closing = false;
};

}  // namespace game
