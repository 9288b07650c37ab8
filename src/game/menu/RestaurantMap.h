#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class Object;
class ScrollRect;
class SkeletonAnimation;
}  // namespace engine

namespace game {

// One restaurant on a zone's map. A tap hands its restaurant to the menu, which opens it or tells
// what it still needs.
class RestaurantButton : public engine::Component {
public:
    static constexpr std::string_view kIdle = "idle";

    int resIndex = 1;
    // The pictures that take the open or locked look.
    std::vector<engine::WeakRef<engine::Image>> resElements;
    engine::WeakRef<engine::SkeletonAnimation> skeleton;

    void OnClick();
    void SetUpMaterial(engine::Color material);
};

// One zone's map: its restaurants along a scrolling path, its switch-zone button, the zone's
// introduction and the switch-zone guide.
class RestaurantCollection : public engine::Component {
public:
    // Entries 2 and 3 are the open and the locked look.
    static constexpr int kOpenMaterial = 2;
    static constexpr int kLockedMaterial = 3;
    static constexpr int kZoneOneIntroduction = 204;
    static constexpr int kZoneTwoIntroduction = 206;
    static constexpr int kZoneZeroSwitchGuide = 205;
    static constexpr int kZoneOneSwitchGuide = 207;
    static constexpr double kIntroductionSeconds = 1.8;
    static constexpr double kIntroductionCloseSeconds = 0.2;
    static constexpr std::string_view kSwitchZoneEvent = "tut_switch_zone";

    std::vector<engine::WeakRef<RestaurantButton>> restaurantButtons;
    engine::WeakRef<engine::ScrollRect> resBackground;
    std::vector<engine::Color> resUIMats;
    std::string zoneIntroTemplate;
    std::string switchZoneGuideTemplate;
    // The guide is created under this (the menu's overlay); null: at the scene's root.
    engine::WeakRef<engine::Object> guideParent;

    void InitiateResBtns();
    // The button of that restaurant, or null.
    engine::Object* GetRestaurantById(int resIndex) const;
    void OnClickSwitchZone();
    void ShowSwitchZoneTutorial();

private:
    engine::Sequence PlayZoneIntroduction();
};

// A cloud drifting left across the map; past the left end it comes back in at the right.
class CloudMovementController : public engine::Component {
public:
    float speed = 30.0f;
    float leftEdge = -15.0f;
    float rightEdge = 15.0f;

protected:
    void Update() override;
};

// The airplane at the map's right end: idle, then its flight on and off, while it is in sight.
class AirPlaneAnimationController : public engine::Component {
public:
    static constexpr double kIdleSeconds = 5.0;
    static constexpr double kOnSeconds = 12.0;
    static constexpr double kOffSeconds = 7.0;
    static constexpr float kVisibleFrom = 0.6f;

    engine::WeakRef<engine::SkeletonAnimation> skeletonAnimation;
    std::string currentAnim{"idle"};
    float originTimeScale = 1.0f;
    bool isVisible = false;
    double timeStamp = 0.0;

    void OnScrollValueChange(engine::Vec2 value);
    void Pause();
    void Resume();
    void PlayAnimation(std::string_view name, bool loop);

protected:
    void Update() override;
};

}  // namespace game
