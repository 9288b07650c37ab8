#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Image;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class KeyBoxBtnController;
class LevelBtnContainer;
class LevelBtnController;
class SubLevelBtnController;
struct LevelData;

// The list of a restaurant's levels in rows of three, shared by the levels tab and the event list.
namespace level_list {
constexpr int kLevelsPerRow = 3;
constexpr int kRowPitch = 227;
constexpr int kScrollInset = 14;
constexpr float kScrollStopDistance = 20.0f;

struct Row {
    std::vector<int> levels;
    // The row that holds the box.
    bool last = false;
};
// Levels 1 to `end` in threes; the partial last row gets the box when `boxOnPartialRow`, a full last
// row is followed by a box row when `boxRowWhenFull`.
std::vector<Row> SplitRows(int end, bool boxOnPartialRow, bool boxRowWhenFull);
// Names a newly built row, sets it at its place in the list and keeps it as row `position`.
void PlaceRow(engine::Object& row, std::size_t position, std::string_view namePrefix,
              std::vector<engine::WeakRef<engine::Object>>& rows);
// The content is as tall as its rows.
void FitContent(engine::RectTransform& content, std::size_t rowCount);
// Where the content stands to show `level` among `rowCount` rows.
int ContentScrollPos(int level, int rowCount);
// Aimed inside the content: a target past its end could never be reached.
int ScrollTarget(int level, int rowCount, const engine::RectTransform* content, const engine::RectTransform* view);
float MaxScroll(const engine::RectTransform* content, const engine::RectTransform* view);
// One frame of the scroll towards `target`; false once it has arrived (or there is no content).
bool StepScroll(engine::RectTransform* content, int target, float minSpeed, float deltaTime);

// One icon of the level detail and the sprites it picks from by type (type 1 is the first sprite).
struct DetailIcon {
    engine::Image* image;
    const std::vector<engine::Sprite>& sprites;
};
// Shows what stage `state` of `level` asks: the objective's type and amount, the limit's type and the
// condition's type; the condition icon is hidden when the stage has none.
void ShowGoals(const LevelData& level, int state, DetailIcon objective, engine::Text* objectiveText,
               DetailIcon limit, DetailIcon condition);
// Moves the focus to `button`: the one focused before loses it, and `onChange` runs when the level changes.
template <typename Button>
void MoveFocus(engine::WeakRef<Button>& current, Button& button, const std::function<void()>& onChange)
{
    if (Button* previous = current.Get()) {
        if (previous != &button && onChange) {
            onChange();
        }
        previous->OnLostFocus();
    }
    current = &button;
}
}  // namespace level_list

// The levels tab of the restaurant detail panel: the restaurant's levels in rows of three up to the end
// of the segment being played, the key box after them, and the detail of the selected level with Play.
//
// Play spends once per press: it is ignored while the list scrolls or a start runs. The start waits 1 s,
// picks the restaurant's scene or a first-play variant, grants a variant's free booster pack once, spends
// one energy (none while unlimited energy runs; without energy it opens the buy-energy popup and spends
// nothing) and the chosen boosters, saves and loads the scene. A scene that is not registered refuses
// the start before anything is granted or spent.
class LevelSelectorController : public engine::Component {
public:
    static constexpr int kLevelsPerRow = level_list::kLevelsPerRow;
    static constexpr int kRowPitch = level_list::kRowPitch;
    static constexpr int kScrollInset = level_list::kScrollInset;
    static constexpr float kScrollStopDistance = level_list::kScrollStopDistance;
    static constexpr float kMinScrollSpeed = 600.0f;
    static constexpr double kLoadDelay = 1.0;
    static constexpr float kTapParticleLife = 1.0f;
    static constexpr float kStageMaskWidth = 161.0f;
    static constexpr float kStageMaskHeight = 133.0f;
    // "current_level" follows regular restaurants only.
    static constexpr int kLastRegularChapter = 50;
    static constexpr std::string_view kCurrentLevelKey = "current_level";
    static constexpr std::string_view kKeyBoxName = "KeyBox";

    // --- Scene data ---
    engine::WeakRef<engine::Object> levelSelectPanel;
    engine::WeakRef<engine::RectTransform> levelContainer;
    // The list's visible rectangle; the scroll never aims past the content's end.
    engine::WeakRef<engine::RectTransform> levelViewport;
    std::string levelContainerTemplate;
    std::vector<engine::WeakRef<engine::Object>> activeLvlContainer;
    std::array<engine::WeakRef<SubLevelBtnController>, 3> subLevelBtns;
    engine::WeakRef<engine::RectTransform> rectMaskStage;
    engine::WeakRef<engine::Image> objectiveIcon;
    engine::WeakRef<engine::Image> limitIcon;
    engine::WeakRef<engine::Image> conditionIcon;
    std::vector<engine::Sprite> objectiveSprites;
    std::vector<engine::Sprite> limitSprites;
    std::vector<engine::Sprite> conditionSprites;
    engine::WeakRef<engine::Text> objectiveText;
    engine::WeakRef<engine::Object> playBtn;
    engine::WeakRef<engine::Object> notify;
    engine::WeakRef<engine::Object> extraJob;
    engine::WeakRef<engine::Object> detailLevel;
    std::string tapParticle;
    // The key popup opens under this.
    engine::WeakRef<engine::Object> popupParent;

    // --- State ---
    engine::WeakRef<LevelBtnController> currentLevelBtn;
    int focusLevelIndex = 0;
    bool isScrollDirty = false;
    int targetScrollValue = 0;
    bool isLockUI = false;

    // --- The list ---
    void Init(int chapter);
    void HidePanel();
    void FocusBoxKey();
    void FocusCurrentLevel();
    void FocusLevel(int level);
    LevelBtnController* GetLevelBtn(int chapter, int id) const;
    int GetFocusLevelIndex();
    int GetContentScrollPos(int level) const;
    void OnSelectLevel(LevelBtnController& button);
    void ShowDetailLevel(int chapter, int id);
    void OnFindExtraJob();
    int Chapter() const { return m_chapter; }
    // A start sequence runs: the level it was given stays selected.
    bool IsStarting() const { return m_starting; }

    // --- Segments and the key box ---
    struct ChallengeReward {
        int rubies = 0;
        int unlimitedEnergyMinutes = 0;
    };
    static constexpr double kChallengeBoxDelay = 0.5;
    // The restaurant's segment ends (one segment of its level count when it has none).
    std::vector<int> SegmentEnds(int chapter) const;
    // The position of the segment the highest level lies in.
    std::size_t SegmentPosition(int chapter) const;
    int KeysGranted(int chapter, int lastLevel) const;
    // A box stays on its segment only for the win that just granted one of its keys; any other passed
    // level (another restaurant's, a replay) finds a full segment's box opened.
    bool KeepsFullSegment(int chapter, int segmentEnd) const;
    static ChallengeReward ChallengeBoxReward(int chapter);
    // Called by the box after its opening: the next segment and its challenge box, or after the last
    // segment the next restaurant.
    void OnClickOpenLevelBox();
    void OpenChallengeBox(int chapter);
    KeyBoxBtnController* KeyBox() const;
    // The last box of a restaurant: the map's unlock sequence (it claims the new-restaurant reward and
    // reveals the restaurant). Empty: the new-restaurant box opens here with the reward mark.
    std::function<void()> unlockRestaurant;
    // Opens the key-box guide at a world point; empty until the guide exists.
    std::function<void(engine::Vec3)> openKeyBoxGuide;

    // --- Level start ---
    void OnClickPlay();
    void DelayLoadLevel();
    engine::Sequence IEDelayLoadLevel();
#ifdef GAME_DEVELOPER
    // Developer tool: starts any level, lending one energy when there is none.
    void CheatLevel(int chapter, int level);
#endif

    // Called for every booster toggle when another level is selected (empty until the toggles exist).
    std::function<void()> onSelectLevelChange;
    // Opens the buy-energy popup; empty: the scene's energy display opens it.
    std::function<void()> openBuyEnergyPanel;

protected:
    void Update() override;
    // A start cut short by the tab closing is abandoned: nothing was spent yet.
    void OnDisable() override;

private:
    // Lays the rows for levels 1 to `end` in threes, reusing the rows shown; the partial last row gets the
    // box when `boxOnPartialRow`, a full last row is followed by a box row when `boxRowWhenFull`.
    void LayRows(int end, bool boxOnPartialRow, bool boxRowWhenFull);
    engine::Sequence IEOpenChallengeBox(int chapter);
    void ScrollTo(int level);
    void OpenBuyEnergyPanel();
    void LockUI(bool locked);

    int m_chapter = 1;
    bool m_starting = false;
};

// The tip of one icon of the level detail: what the objective, limit or condition of the stage to be
// played next asks. A press anywhere closes it.
class TooltipController : public engine::Component {
public:
    engine::WeakRef<engine::Object> tipPanel;
    engine::WeakRef<engine::Image> icon;
    engine::WeakRef<engine::Text> amountText;
    engine::WeakRef<engine::Text> descriptionText;
    // The icon this tip explains (its sprite is copied onto the tip).
    engine::WeakRef<engine::Image> source;
    bool isTipOpen = false;

    void OnClickObjectiveTips();
    void OnClickLimitTips();
    void OnClickConditionTips();
    void OnClickNormalTip();

protected:
    void Update() override;

private:
    void Open(bool showAmount, std::optional<std::string> description);
    bool m_openedThisFrame = false;
};

}  // namespace game
