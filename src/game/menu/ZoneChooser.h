#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Button;
class Carousel;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class IslandElement;

// The zone chooser: a carousel of islands, one per zone, that snaps one island into the middle.
// Tapping an island brings it to the middle; tapping the island in the middle enters its zone
// when the player has its keys. The back key returns to the menu.
class IslandPanelController : public engine::Component {
public:
    struct Context {
        int SelectedIndex = -1;
        std::function<void(int)> OnCellClicked;
    };

    static constexpr float kSelectSeconds = 0.35f;
    static constexpr double kEnterDelay = 0.2;
    // An island is entered from the middle once the key total passes these.
    static constexpr int kZoneOneEnterKeys = 204;
    static constexpr int kZoneTwoEnterKeys = 324;

    engine::WeakRef<engine::Carousel> scroller;
    float cellInterval = 0.2f;
    float scrollOffset = 0.5f;
    bool loop = false;
    engine::WeakRef<engine::Animator> rootZone;
    std::vector<engine::WeakRef<IslandElement>> pool;
    float currentPosition = 0.0f;
    std::shared_ptr<Context> context = std::make_shared<Context>();
    bool isQuit = false;

    void SelectCell(int index);
    void UpdatePosition(float position);
    void Refresh();
    void UpdateCells(float firstPosition, int firstIndex, bool forceRefresh = false);
    static int CircularIndex(int i, int size);
    void UpdateSelection(int index);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Sequence EnterSelectedZone();
    bool m_entering = false;
};

// One island of the chooser: its zone, the keys it needs and its look, open or locked.
class IslandElement : public engine::Component {
public:
    static constexpr double kLookDelay = 0.1;

    int zoneIndex = 0;
    engine::WeakRef<engine::Text> keyCount;
    int Index = -1;
    std::shared_ptr<IslandPanelController::Context> context;
    float currentPosition = 0.0f;
    engine::WeakRef<engine::Button> button;
    // Entry 0 open, entry 1 locked.
    std::vector<engine::Color> islandMats;
    int unlockKeyThreshold = 0;
    std::vector<engine::WeakRef<engine::Image>> imageElements;
    int totalKeyGranted = 0;

    void OnClick();
    void SetupContext(std::shared_ptr<IslandPanelController::Context> shared);
    void SetVisible(bool visible);
    void UpdatePosition(float position) { currentPosition = position; }
    bool IsVisible() const;

protected:
    void Start() override;

private:
    engine::Sequence ShowLook();
};

// Shows and hides the chooser's panel.
class ZoneSwitchPanelControler : public engine::Component {
public:
    static constexpr double kHideSeconds = 0.4;

    engine::WeakRef<engine::Object> panel;
    engine::WeakRef<engine::Animator> anim;

    void OnShowPanel();
    void OnHidePanel();
};

}  // namespace game
