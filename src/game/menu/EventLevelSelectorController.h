#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "game/menu/LevelSelectorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Engine;
class Image;
class Object;
class RectTransform;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace game {

class EventLevelBoxController;
class EventLevelBtnController;
class MainMenuController;

// The 72-hour window of a weekly event restaurant, counted from the start stamp of its cycle.
struct EventWindow {
    static constexpr double kWindowSeconds = 259200.0;
    static constexpr int kFirstEvent = 51;
    static constexpr int kSecondEvent = 52;

    // Whole seconds left in the window; 0 once it is over (never below).
    static int SecondsLeft(double stamp, double now);
    // "71h 5m".
    static std::string CountdownText(int seconds);
    // The settings key of the cycle's start stamp; empty for a chapter that is no event.
    static std::string_view StampKey(int chapter);
};

// The level list of one weekly event restaurant: its levels in rows of three up to the segment end,
// the event box after them, the selected level's goals and Play. Every event level is won once; a won
// level shows no Play.
class EventLevelSelectorController : public UIView {
public:
    static constexpr int kLevelsPerRow = level_list::kLevelsPerRow;
    static constexpr int kRowPitch = level_list::kRowPitch;
    static constexpr int kScrollInset = level_list::kScrollInset;
    static constexpr float kScrollStopDistance = level_list::kScrollStopDistance;
    static constexpr float kMinScrollSpeed = 500.0f;
    static constexpr double kStartDelay = 0.25;
    static constexpr double kLoadDelay = 1.0;
    static constexpr double kCloseDelay = 0.2;
    // A box per five levels: index = (highest level - 1) / 5.
    static constexpr int kLevelsPerBox = 5;
    static constexpr std::string_view kBoxName = "EventBox";

    int eventResId = EventWindow::kFirstEvent;
    engine::WeakRef<engine::Text> restaurantText;
    engine::WeakRef<engine::Object> levelSelectPanel;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::RectTransform> levelContainer;
    engine::WeakRef<engine::RectTransform> levelViewport;
    std::string levelContainerTemplate;
    std::vector<engine::WeakRef<engine::Object>> activeLvlContainer;
    engine::WeakRef<engine::Image> objectiveIcon;
    engine::WeakRef<engine::Image> limitIcon;
    engine::WeakRef<engine::Image> conditionIcon;
    std::vector<engine::Sprite> objectiveSprites;
    std::vector<engine::Sprite> limitSprites;
    std::vector<engine::Sprite> conditionSprites;
    engine::WeakRef<engine::Text> objectiveText;
    engine::WeakRef<engine::Object> playBtn;
    // Popups of the panel (the box's preview) open under this.
    engine::WeakRef<engine::Object> popupParent;

    engine::WeakRef<EventLevelBtnController> currentLevelBtn;
    int focusLevelIndex = 0;
    bool isScrollDirty = false;
    int targetScrollValue = 0;
    bool isLockUI = false;

    // Called for every booster toggle when another level is selected.
    std::function<void()> onSelectLevelChange;
    // Opens the buy-energy popup; empty: the scene's energy display opens it.
    std::function<void()> openBuyEnergyPanel;

    void Init(int chapter);
    void HidePanel();
    void OnHide() override { HidePanel(); }
    using UIView::OnShow;
    void OnClickPlay();
    void OnClickOpenLevelBox();
    int GetFocusLevelIndex() const { return focusLevelIndex; }
    void OnSelectLevel(EventLevelBtnController& button);
    EventLevelBtnController* GetLevelBtn(int id) const;
    EventLevelBoxController* Box() const;
    int GetContentScrollPos(int level) const;
    bool IsShown() const;

    // The segment ends of the event restaurant (one segment of its level count when it has none).
    std::vector<int> SegmentEnds() const;
    std::size_t SegmentPosition() const;
    int KeysGranted(int lastLevel) const;
    // The box of index (highest level - 1) / 5 was opened in this cycle.
    bool IsCurrentBoxOpened() const;
    // The panel of the scene that shows `chapter`; null when there is none.
    static EventLevelSelectorController* Find(engine::Engine& engine, int chapter);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Sequence IEStart();
    engine::Sequence IEDelayLoadLevel();
    engine::Sequence IEHide();
    void LayRows(int end, bool boxOnPartialRow, bool boxRowWhenFull);
    void DestroyRows();
    void ScrollTo(int level);

    bool m_starting = false;
    bool m_hiding = false;
    engine::SequenceId m_hideSequence{};
};

// One row of three event level slots; the last row of a segment also holds the event box.
class EventLevelBtnContainer : public engine::Component {
public:
    std::array<engine::WeakRef<EventLevelBtnController>, 3> levelBtns;
    std::string keyBoxTemplate;

    void Init(int chapter, const std::vector<int>& levelsIndex, bool isLastContainer);
    engine::Object* KeyBox() const { return m_keyBox.Get(); }

private:
    engine::WeakRef<engine::Object> m_keyBox;
};

// One event level: its number, its key once won, and the look of a level played, current or locked.
class EventLevelBtnController : public engine::Component {
public:
    static constexpr double kFocusDelay = 0.1;
    static constexpr std::string_view kNamePrefix = "EventLevelButton_";

    int chapter = 0;
    int index = 0;
    engine::WeakRef<EventLevelSelectorController> levelSelector;
    // 0 played, 1 current, 2 locked.
    std::array<engine::Sprite, 3> cakeSprites;
    engine::WeakRef<engine::Image> cakeBackground;
    engine::WeakRef<engine::Object> focusFrame;
    engine::WeakRef<engine::Object> key;
    engine::WeakRef<engine::Text> levelIndex;
    bool canInteract = false;

    void DelayInit(int chapterId, int levelIndexValue);
    void OnSelectLevel();
    void OnLostFocus();
    bool IsKeyShown() const;

private:
    engine::Sequence IEDelayInit();
};

// The event box after the last level shown: it pays a fixed reward through the shared reward popup
// when its keys are in, and previews that reward before.
class EventLevelBoxController : public engine::Component {
public:
    static constexpr std::string_view kOpenAnimation = "click_open";
    static constexpr double kOpenDelay = 0.8;
    static constexpr float kEffectLife = 1.0f;

    engine::WeakRef<engine::SkeletonAnimation> boxSkeleton;
    engine::WeakRef<engine::Text> keyCountText;
    std::string openBoxEffectTemplate;
    std::string eventIntroTemplate;
    engine::WeakRef<EventLevelSelectorController> levelSelector;
    int chapter = 0;
    int totalLevels = 0;
    int totalKeys = 0;
    bool hasClickOpenBox = false;

    void OnClickBox();
    std::string CountText() const;

protected:
    void Start() override;

private:
    engine::Sequence DelayOpenBox();
};

// The introduction of an event restaurant: the rewards of its first box on one to three cards, the time
// left in its window, and Play, which opens its level list.
class EventRewardIntroController : public UIView {
public:
    static constexpr double kCloseDelay = 0.2;
    static constexpr std::string_view kMinutesSuffix = " mins";

    int eventId = EventWindow::kFirstEvent;
    // Slot 0 for one card, 1 and 2 for two, 3 to 5 for three; each card's first child is its picture.
    std::array<engine::WeakRef<engine::Object>, 6> rewardElements;
    engine::Sprite coinIcon;
    engine::Sprite rubyIcon;
    engine::Sprite energyIcon;
    engine::Sprite itemIcon;
    std::string popUpClip{"popup_open"};
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Animator> anim;
    int goldAmount = 0;
    int rubyAmount = 0;
    int unlimitedEnergyTime = 0;
    int itemAmount = 0;

    // Creates the popup under `canvasOverlay`, fills it and registers it (EventRewardPanel).
    static EventRewardIntroController* Spawn(engine::Engine& engine, std::string_view templateName, int goldAmount,
                                             int rubyAmount, int unlimitEnergyTime, int itemAmount,
                                             engine::Object* canvasOverlay);
    void Init(int gold, int ruby, int unlimitEnergyTime, int items);
    void OnClickPlay();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    using UIView::OnShow;
    // The cards shown, in slot order: their labels.
    std::vector<std::string> CardTexts() const;

private:
    void Close(bool play);
    engine::Sequence IEClose(bool play);

    bool m_closing = false;
};

// The two event buttons of the menu with the time left in their windows, shown while a window is open
// and its event is not finished; a button opens its event's level list. Both are judged once, at the
// menu's start.
class EventButtonsController : public engine::Component {
public:
    static constexpr double kFirstEventAfter = 259200.0;
    static constexpr double kSecondEventAfter = 604800.0;
    static constexpr double kTapInterval = 0.5;
    // Its last level won finishes an event for the cycle.
    static constexpr int kFirstEventLastLevel = 10;
    static constexpr int kSecondEventLastLevel = 15;
    static constexpr std::string_view kButtonPrefix = "EventButton_";
    static constexpr std::string_view kFirstRunKey = "first_run_timestamp";

    std::array<engine::WeakRef<engine::Object>, 2> eventBtns;
    std::array<engine::WeakRef<engine::Text>, 2> eventCountDowns;
    std::array<std::string, 2> introTemplates;
    engine::WeakRef<engine::Object> overlayCanvas;
    std::array<engine::WeakRef<EventLevelSelectorController>, 2> selectors;

    void OnClickOpenEventLevelPanel(int chapter);
    // The introduction of event 0 (51) or 1 (52), once per cycle; true when it opened.
    bool TryOpenIntroduction(int eventIndex);
    // Whether the event's button is shown now, judged as at the menu's start.
    bool IsEventOpen(int eventIndex);

protected:
    void Start() override;

private:
    double m_lastTap = -1.0e9;
};

}  // namespace game
