/*
 * Builds a restaurant's level list, scrolls it, shows the detail of the selected level and starts
 * that level. Init works out which segment of levels to show, LayRows turns it into row objects,
 * and ScrollTo sets a target that Update approaches frame by frame. Selection, tips and level
 * start all read the catalogue's current level, which must be set before them. Play locks the tab
 * and starts a delayed sequence that checks everything that can refuse the level before it spends
 * energy and boosters. The row list is shared by layout, lookup and scrolling, so rows must be
 * laid before a scroll target is computed.
 */
#include "game/menu/LevelSelectorController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelStartScene.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/BackEnd.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

void Show(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

// Types count from 1 and entries from 0, so type 1 gives entry 0. Type 0 or one past the list
// gives null. The pointer leads into the caller's vector and is valid only as long as that vector
// is unchanged.
const engine::Sprite* SpriteAt(const std::vector<engine::Sprite>& sprites, int type)
{
    const int entry = type - 1;
    return entry >= 0 && entry < static_cast<int>(sprites.size()) ? &sprites[static_cast<std::size_t>(entry)]
                                                                   : nullptr;
}

}  // namespace

// --- The list ---

namespace level_list {

// Cuts levels 1 to `end` into rows and marks at most one row for the box. With three levels per
// row, end 7 gives 1-3, 4-6 and 7, and the box can share the last row. End 6 fills both rows, so
// the box needs an empty row of its own. End 0 gives no level rows, only that box row if it is
// asked for.
std::vector<Row> SplitRows(int end, bool boxOnPartialRow, bool boxRowWhenFull)
{
    std::vector<Row> rows;
    bool boxPlaced = false;
    for (int start = 1; start <= end; start += kLevelsPerRow) {
        Row row;
        // With three per row and end 7, start 4 leaves a distance of 3, at least 2, so the row is
        // full; start 7 leaves 0, so it is partial.
        const bool full = end - start >= kLevelsPerRow - 1;
        for (int id = start; id <= (full ? start + kLevelsPerRow - 1 : end); ++id) {
            row.levels.push_back(id);
        }
        row.last = !full && boxOnPartialRow;
        boxPlaced = boxPlaced || row.last;
        rows.push_back(std::move(row));
    }
    // Also reached when a partial row exists but was not allowed to hold the box; the box then
    // gets a separate row below it.
    if (!boxPlaced && boxRowWhenFull) {
        rows.push_back({{}, true});
    }
    return rows;
}

// Names the row, sets its height in the list and records it at its position. Each position lies
// one pitch lower, and y is negative because the list grows downwards from its top.
void PlaceRow(engine::Object& row, std::size_t position, std::string_view namePrefix,
              std::vector<engine::WeakRef<engine::Object>>& rows)
{
    row.SetName(std::string(namePrefix) + std::to_string(position));
    if (auto* rect = row.GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({0.0f, -static_cast<float>(kScrollInset + kRowPitch * static_cast<int>(position))});
    }
    // A position already in the list is overwritten, which is how a row whose object is gone gets
    // replaced; otherwise the row is appended.
    if (position < rows.size()) {
        rows[position] = &row;
    } else {
        rows.push_back(&row);
    }
}

void FitContent(engine::RectTransform& content, std::size_t rowCount)
{
    // One inset above the rows and one below. Only the height changes, the width stays as the
    // template set it.
    content.sizeDelta.y = static_cast<float>(kScrollInset * 2 + kRowPitch * static_cast<int>(rowCount));
}

// Turns a level number into a scroll offset that keeps the row above it in view. With three per
// row, levels 1 to 6 stay at 0, and level 7 is in row 2 (from 0), giving one pitch plus the inset.
int ContentScrollPos(int level, int rowCount)
{
    const int i = level - 1;
    int y = 0;
    if (i >= 6) {
        y = std::max(0, i / kLevelsPerRow - 1) * kRowPitch + kScrollInset;
    }
    // The last two rows share one offset, so the list does not scroll on for its final row. With 5
    // rows, level 13 is in row 4 and would get 3 pitches; this makes it 2. Lists of one or two
    // rows are left out.
    if (i / kLevelsPerRow >= rowCount - 2 && rowCount - 2 > 0) {
        y = std::max(0, rowCount - 3) * kRowPitch + kScrollInset;
    }
    return std::max(0, y);
}

// The furthest offset that still fills the view. Content shorter than the view, or a missing rect,
// gives 0, so such a list stays at its top.
float MaxScroll(const engine::RectTransform* content, const engine::RectTransform* view)
{
    if (!content || !view) {
        return 0.0f;
    }
    return std::max(0.0f, content->Size().y - view->Size().y);
}

int ScrollTarget(int level, int rowCount, const engine::RectTransform* content, const engine::RectTransform* view)
{
    // The offset from the level number knows nothing of the view's height, so it is capped at the
    // real end of the content. Without the cap a tall view would show empty space below the last
    // row.
    return std::min(ContentScrollPos(level, rowCount), static_cast<int>(MaxScroll(content, view)));
}

// Moves the content one frame towards the target and returns whether another step is needed. Speed
// is twice the remaining distance per second, so it slows down on approach, and minSpeed keeps the
// end from crawling. From 100 units away, a 0.1 s frame moves 20 if minSpeed is no higher than
// 200. Missing content returns false, which ends the scroll.
bool StepScroll(engine::RectTransform* content, int target, float minSpeed, float deltaTime)
{
    if (!content) {
        return false;
    }
    const engine::Vec2 position = content->AnchoredPosition();
    const float distance = static_cast<float>(target) - position.y;
    if (std::abs(distance) <= kScrollStopDistance) {
        return false;
    }
    // Never past the target, so no frame time can make it swing or run away.
    const float step = std::max(minSpeed, 2.0f * std::abs(distance)) * deltaTime;
    // A frame of 1 s at distance 100 would step 200; the cap makes it land exactly on the target.
    const float moved = std::min(step, std::abs(distance));
    content->SetAnchoredPosition({position.x, position.y + std::copysign(moved, distance)});
    return std::abs(distance) - moved > kScrollStopDistance;
}

// Fills the detail's icons and goal number for the stage that `state` points to. Icons without an
// image are skipped, and a type without a sprite leaves the previous picture in place.
void ShowGoals(const LevelData& level, int state, DetailIcon objective, engine::Text* objectiveText,
               DetailIcon limit, DetailIcon condition)
{
    const auto showType = [](const DetailIcon& icon, int type) {
        if (const engine::Sprite* sprite = icon.image ? SpriteAt(icon.sprites, type) : nullptr) {
            icon.image->sprite = *sprite;
        }
    };
    showType(objective, level.ObjectiveType(state));
    if (objectiveText) {
        objectiveText->text = std::to_string(level.Objective(state));
    }
    showType(limit, level.LimitType(state));
    const int conditionType = level.ConditionType(state);
    if (condition.image) {
        // A level without a condition hides the icon, since the sprite of the level shown before
        // would otherwise remain visible.
        condition.image->GetObject().SetActive(conditionType > 0);
    }
    showType(condition, conditionType);
}

}  // namespace level_list

// Rebuilds the list for a restaurant: clears the old rows, picks the segment to show, chooses the
// focus level, lays the rows and starts a scroll if there is something to show.
void LevelSelectorController::Init(int chapter)
{
    engine::Engine& engine = GetEngine();
    m_chapter = chapter;
    for (auto row = activeLvlContainer.rbegin(); row != activeLvlContainer.rend(); ++row) {
        if (engine::Object* object = row->Get()) {
            engine.Destroy(*object);
        }
    }
    // LayRows reuses what it finds in this list, so destroyed rows must not stay in it.
    activeLvlContainer.clear();
    currentLevelBtn = nullptr;
    Show(levelSelectPanel, true);

    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    engine::RectTransform* content = levelContainer.Get();
    if (!store || !catalogue || !content) {
        LOG_WARNING << "The levels tab of restaurant " << chapter << " has no progress store, level catalogue or list";
        return;
    }
    const std::optional<LevelData> passed = catalogue->lastestPassedLevel;
    const std::vector<int> locks = SegmentEnds(chapter);
    const std::size_t segment = SegmentPosition(chapter);
    // The index is valid because SegmentEnds gives at least one entry and SegmentPosition stays
    // inside the same list.
    int end = std::max(0, locks[segment]);
    const int keys = KeysGranted(chapter, end);
    // One key per level means a finished segment. With ends 8 and 16 and 8 keys, the list grows to
    // 16, unless the last pass has just granted a key here: then the full segment stays so that
    // its box can be opened. In the last segment `end` does not move.
    if (keys == end && !KeepsFullSegment(chapter, end)) {
        // A completed segment's box counts as opened: the next segment shows.
        end = std::max(0, locks[std::min(segment + 1, locks.size() - 1)]);
    }

    const int focusKey = store->GetFocusKeyLevel(chapter);
    focusLevelIndex = std::max(store->GetNextLevel(chapter), focusKey);
    // The focus must be a level on show. With end 8, next level 9 and key level 5 it becomes 5; if
    // the key level is 9 as well, it becomes 8.
    if (end < focusLevelIndex) {
        focusLevelIndex = end < focusKey ? end : focusKey;
    }

    const bool rewarded = store->HasRestaurantRewarded(chapter);
    // `keys` still belongs to the segment tested above. After a move to the next one, 8 keys
    // against end 16 count as unfinished and allow a box row. A rewarded restaurant with all its
    // keys gets no box.
    LayRows(end, !rewarded, keys != end || !rewarded);
    // The list starts at its top, and any scroll left from the previous list is dropped, before a
    // new target is set below.
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
    isScrollDirty = false;

    const bool passedHere = passed && passed->chapter == chapter;
    // Here `keys` equals the number of the segment's last level, so scrolling to it brings the
    // box's row near.
    if (keys == end && !rewarded) {
        ScrollTo(keys);
    } else if (passedHere) {
        ScrollTo(passed->id);
    }
}

// Fills the list up to `end`, reusing the rows that exist and spawning those that are not there.
// OnClickOpenLevelBox relies on this to extend the list in place. It adds rows but removes none,
// so Init empties the list first.
void LevelSelectorController::LayRows(int end, bool boxOnPartialRow, bool boxRowWhenFull)
{
    engine::Engine& engine = GetEngine();
    engine::RectTransform* content = levelContainer.Get();
    if (!content) {
        return;
    }
    std::size_t next = 0;
    for (const level_list::Row& levels : level_list::SplitRows(end, boxOnPartialRow, boxRowWhenFull)) {
        LevelBtnContainer* row = nullptr;
        if (next < activeLvlContainer.size()) {
            engine::Object* object = activeLvlContainer[next].Get();
            row = object ? object->GetComponent<LevelBtnContainer>() : nullptr;
        }
        if (!row) {
            row = LevelBtnContainer::Spawn(engine, levelContainerTemplate, content->GetObject());
            if (!row) {
                // `next` is not raised, so the following row takes this position and the list has
                // no gap. It also keeps `next` from passing the end of the row list.
                continue;
            }
            level_list::PlaceRow(row->GetObject(), next, "LevelRow_", activeLvlContainer);
        }
        ++next;
        row->Init(m_chapter, levels.levels, levels.last);
    }
    level_list::FitContent(*content, activeLvlContainer.size());
}

// Returns the last level number of each segment. The result has at least one entry, which callers
// depend on when they index it.
std::vector<int> LevelSelectorController::SegmentEnds(int chapter) const
{
    DataController* store = DataController::Instance(GetEngine());
    std::vector<int> locks = store ? store->GetLevelProgressUnlock(chapter) : std::vector<int>{};
    if (locks.empty()) {
        // Shown as one segment of the restaurant's level count.
        LOG_WARNING << "Restaurant " << chapter << " has no level segments; its levels show as one";
        locks.push_back(store ? store->GetTotalLevelsPerRestaurant(chapter) : 0);
    }
    return locks;
}

// Finds the first segment whose end is not below the highest level. With ends 8, 16 and 24,
// highest level 8 gives segment 0 and level 9 gives segment 1. Beyond the last end it stays on the
// last segment.
std::size_t LevelSelectorController::SegmentPosition(int chapter) const
{
    DataController* store = DataController::Instance(GetEngine());
    const std::vector<int> locks = SegmentEnds(chapter);
    const int highest = store ? store->GetHighestLevel(chapter) : 1;
    std::size_t segment = 0;
    while (segment + 1 < locks.size() && locks[segment] < highest) {
        ++segment;
    }
    return segment;
}

// Counts from level 1, not from the start of a segment, so the result can be compared directly
// with a segment's end. Without a store or catalogue it is 0.
int LevelSelectorController::KeysGranted(int chapter, int lastLevel) const
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        return 0;
    }
    int keys = 0;
    for (int id = 1; id <= lastLevel; ++id) {
        keys += catalogue->GetLevelData(chapter, id).IsKeyGranted(store->GetLevelState(chapter, id)) ? 1 : 0;
    }
    return keys;
}

// True when the most recently passed level lies within this restaurant's shown levels and its
// present state has just granted the key.
bool LevelSelectorController::KeepsFullSegment(int chapter, int segmentEnd) const
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue || !catalogue->lastestPassedLevel) {
        return false;
    }
    const LevelData& passed = *catalogue->lastestPassedLevel;
    return passed.chapter == chapter && passed.id >= 1 && passed.id <= segmentEnd &&
           passed.IsJustGrantKey(store->GetLevelState(passed.chapter, passed.id));
}

// Three tiers by restaurant number: up to 6, 7 to 10, and from 11 on.
LevelSelectorController::ChallengeReward LevelSelectorController::ChallengeBoxReward(int chapter)
{
    if (chapter <= 6) {
        return {10, 15};
    }
    if (chapter <= 10) {
        return {15, 30};
    }
    return {20, 45};
}

// Null when no laid row holds a box, so callers must check.
KeyBoxBtnController* LevelSelectorController::KeyBox() const
{
    for (const auto& row : activeLvlContainer) {
        engine::Object* object = row.Get();
        auto* container = object ? object->GetComponent<LevelBtnContainer>() : nullptr;
        engine::Object* box = container ? container->KeyBox() : nullptr;
        if (auto* controller = box ? box->GetComponent<KeyBoxBtnController>() : nullptr) {
            return controller;
        }
    }
    return nullptr;
}

// Opens the key box in one of two ways: in the last segment it finishes the restaurant, otherwise
// it reveals the next segment and pays the challenge box.
void LevelSelectorController::OnClickOpenLevelBox()
{
    engine::Engine& engine = GetEngine();
    Show(levelSelectPanel, true);
    DataController* store = DataController::Instance(engine);
    if (!store) {
        LOG_WARNING << "The key box of restaurant " << m_chapter << " opened without a progress store";
        return;
    }
    const std::vector<int> locks = SegmentEnds(m_chapter);
    const std::size_t segment = SegmentPosition(m_chapter);
    if (segment + 1 >= locks.size()) {
        // Raised to the next restaurant, never past it: a box opened again skips no restaurant's box.
        if (unlockRestaurant) {
            unlockRestaurant();
        }
        store->SetKeyBoxChapter(std::max(store->KeyBoxChapter(), m_chapter + 1));
        // With the callback set, this method neither marks the restaurant as rewarded nor opens
        // the surprise box.
        if (!unlockRestaurant) {
            store->SetRestaurantRewarded(m_chapter);
            if (auto* box = engine.FindObjectOfType<ChallengeBoxPanelController>(true)) {
                box->Init(true);
            } else {
                LOG_WARNING << "No surprise box in the scene; the reward of restaurant " << m_chapter << " waits";
            }
        }
        return;
    }
    const int next = std::max(0, locks[segment + 1]);
    const int keys = KeysGranted(m_chapter, next);
    // The rows on screen are refilled and new ones added below. This must come before ScrollTo,
    // whose target depends on the number of rows.
    LayRows(next, true, keys != next);
    focusLevelIndex = store->GetNextLevel(m_chapter);
    ScrollTo(focusLevelIndex);
    OpenChallengeBox(m_chapter);
}

void LevelSelectorController::OpenChallengeBox(int chapter)
{
    StartSequence(IEOpenChallengeBox(chapter));
}

engine::Sequence LevelSelectorController::IEOpenChallengeBox(int chapter)
{
    // The box is looked up after the wait, so it is the one in the scene at that time. `chapter`
    // is a parameter of the sequence, so the reward does not follow a later change of m_chapter.
    co_await engine::WaitSeconds(kChallengeBoxDelay);
    auto* box = GetEngine().FindObjectOfType<ChallengeBoxPanelController>(true);
    if (!box) {
        LOG_WARNING << "No challenge box in the scene; the box of restaurant " << chapter << " pays nothing";
        co_return;
    }
    const ChallengeReward reward = ChallengeBoxReward(chapter);
    box->Init(false, 0, reward.rubies, reward.unlimitedEnergyMinutes);
}

void LevelSelectorController::HidePanel()
{
    Show(levelSelectPanel, false);
    // During a scroll the rows are kept; Init destroys any that are left before it builds a new
    // list.
    if (isScrollDirty) {
        return;
    }
    for (auto row = activeLvlContainer.rbegin(); row != activeLvlContainer.rend(); ++row) {
        if (engine::Object* object = row->Get()) {
            GetEngine().Destroy(*object);
        }
    }
    activeLvlContainer.clear();
}

void LevelSelectorController::FocusBoxKey()
{
    // The box ends the list: the end of the content brings its row into sight whatever rows the view holds.
    targetScrollValue = static_cast<int>(level_list::MaxScroll(levelContainer.Get(), levelViewport.Get()));
    isScrollDirty = true;
}

void LevelSelectorController::FocusCurrentLevel()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        ScrollTo(store->GetFocusKeyLevel(m_chapter));
    }
}

void LevelSelectorController::FocusLevel(int level)
{
    ScrollTo(level);
}

// Searches the laid rows only, so a level outside the shown segment gives null.
LevelBtnController* LevelSelectorController::GetLevelBtn(int chapter, int id) const
{
    for (const auto& row : activeLvlContainer) {
        engine::Object* object = row.Get();
        auto* container = object ? object->GetComponent<LevelBtnContainer>() : nullptr;
        if (!container) {
            continue;
        }
        for (const auto& slot : container->levelBtns) {
            LevelBtnController* button = slot.Get();
            if (button && button->chapter == chapter && button->index == id) {
                return button;
            }
        }
    }
    return nullptr;
}

int LevelSelectorController::GetFocusLevelIndex()
{
    DataController* store = DataController::Instance(GetEngine());
    // In restaurant 1, focus on level 7 goes back to 6 until level 6 reaches state 2. The member
    // itself is changed, so later readers see 6 too.
    if (focusLevelIndex == 7 && store && store->currentChapter == 1 && store->GetLevelState(1, 6) < 2) {
        focusLevelIndex = 6;
    }
    return focusLevelIndex;
}

int LevelSelectorController::GetContentScrollPos(int level) const
{
    return level_list::ContentScrollPos(level, static_cast<int>(activeLvlContainer.size()));
}

// Sets only the target; Update does the moving. The number of laid rows enters the calculation, so
// call it after LayRows.
void LevelSelectorController::ScrollTo(int level)
{
    targetScrollValue = level_list::ScrollTarget(level, static_cast<int>(activeLvlContainer.size()),
                                                 levelContainer.Get(), levelViewport.Get());
    isScrollDirty = true;
}

void LevelSelectorController::Update()
{
    if (isScrollDirty) {
        // The step's result becomes the flag: it turns false on the frame that arrives, and from
        // then on Update does nothing.
        isScrollDirty = level_list::StepScroll(levelContainer.Get(), targetScrollValue, kMinScrollSpeed,
                                               GetEngine().Time().DeltaTime());
    }
}

// Releases both start flags, so a tab that is enabled again accepts Play.
void LevelSelectorController::OnDisable()
{
    isLockUI = false;
    m_starting = false;
}

// Shows the detail of the catalogue's current level; the button serves only for the focus and the
// scroll position.
void LevelSelectorController::OnSelectLevel(LevelBtnController& button)
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "The level detail has no level to show";
        return;
    }
    const LevelData& level = *catalogue->currentLevel;
    const int state = store->GetLevelState(level.chapter, level.id);
    for (int stage = 0; stage < LevelData::kStages; ++stage) {
        if (SubLevelBtnController* mark = subLevelBtns[static_cast<std::size_t>(stage)].Get()) {
            // Stages count from 0 here while `level.key` counts from 1. In state 1 only stage 0
            // shows as won, and a key value of 2 marks stage 1.
            mark->Init(stage < state, level.key == stage + 1);
        }
    }
    if (engine::RectTransform* mask = rectMaskStage.Get()) {
        // One width for state 1, two for state 2, and zero for any other state.
        const float width = state == 1 ? kStageMaskWidth : state == 2 ? 2.0f * kStageMaskWidth : 0.0f;
        mask->sizeDelta = {width, kStageMaskHeight};
    }
    level_list::ShowGoals(level, state, {objectiveIcon.Get(), objectiveSprites}, objectiveText.Get(),
                          {limitIcon.Get(), limitSprites}, {conditionIcon.Get(), conditionSprites});
    level_list::MoveFocus(currentLevelBtn, button, onSelectLevelChange);
    ShowDetailLevel(level.chapter, level.id);
    // A scroll already under way keeps its target, such as the one Init or OnFindExtraJob has just
    // set.
    if (!isScrollDirty) {
        ScrollTo(button.index);
    }
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(Message(PanlarkMessageType::OnOpenLevelSelect, {level.chapter, level.id}));
    }
}

// Chooses between Play and the notice. A level with all stages won shows the notice, unless it is
// the extra job, which can be played again and also shows its own mark.
void LevelSelectorController::ShowDetailLevel(int chapter, int id)
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int state = store->GetLevelState(chapter, id);
    const bool finished = state == LevelData::kStages;
    const bool extra = finished && store->ExtraJobData.IsExtraJob(chapter, id);
    Show(playBtn, !finished || extra);
    Show(detailLevel, !finished || extra);
    Show(extraJob, extra);
    Show(notify, finished && !extra);
    engine::Object* target = finished && !extra ? notify.Get() : playBtn.Get();
    if (target && finished && !extra) {
        // The pulse goes to the notice's button.
        if (target->ChildCount() > 0) {
            // The button is taken to be the notice's last child; a notice without children is
            // pulsed itself.
            target = target->Child(target->ChildCount() - 1);
        }
    }
    if (target) {
        PulseButton(*target);
    }
}

void LevelSelectorController::OnFindExtraJob()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int extra = store->ExtraJobData.GetExtraJobId(m_chapter);
    // The extra job cannot be offered while its level is not reached yet, or once its state has
    // gone past the normal stages. The player is then led to the level with the next key, or to
    // the key box if that level has no button.
    if (store->GetHighestLevel(m_chapter) < extra || store->GetLevelState(m_chapter, extra) > LevelData::kStages) {
        FocusCurrentLevel();
        if (LevelBtnController* button = GetLevelBtn(m_chapter, store->GetFocusKeyLevel(m_chapter))) {
            button->OnSelectLevel();
        } else if (KeyBoxBtnController* box = KeyBox()) {
            box->OnClickBox();
        }
        return;
    }
    // Scrolls first: OnSelectLevel leaves a running scroll alone, so this target holds.
    ScrollTo(extra);
    if (LevelBtnController* button = GetLevelBtn(m_chapter, extra)) {
        button->OnSelectLevel();
    }
}

// --- Level start ---

void LevelSelectorController::OnClickPlay()
{
    // A press is ignored while the list moves or a start is already under way.
    if (isScrollDirty || isLockUI) {
        return;
    }
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "Play was pressed without a selected level";
        return;
    }
    LockUI(true);
    if (engine::Object* play = playBtn.Get()) {
        PulseButton(*play);
        if (!tapParticle.empty()) {
            // Placed one unit lower in z than the button and destroyed after its set lifetime.
            if (engine::Object* effect =
                    engine.Instantiate(tapParticle, play->Position() - engine::Vec3{0.0f, 0.0f, 1.0f})) {
                engine.Destroy(*effect, kTapParticleLife);
            }
        }
    }
    // The level-select helper would be asked here; it never shows.
    const LevelData& level = *catalogue->currentLevel;
    auto* settings = engine.Service<services::SettingsStore>();
    // One number that orders levels across restaurants: level 2-5 gives 1 * 100 + 5 = 105, above
    // 1-40 with 40. The order holds as long as level numbers stay within 100.
    const int reached = (level.chapter - 1) * 100 + level.id;
    // The stored value only rises, so replaying an earlier level does not lower it. Restaurants
    // above kLastRegularChapter are not recorded.
    if (settings && level.chapter <= kLastRegularChapter && settings->GetInt(kCurrentLevelKey, 0) < reached) {
        settings->SetInt(kCurrentLevelKey, reached);
        if (services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
            backEnd->SetUserProperty(kCurrentLevelKey, std::to_string(level.chapter) + "_" + std::to_string(level.id));
        }
    }
    DelayLoadLevel();
}

void LevelSelectorController::DelayLoadLevel()
{
    // A second request during the delay would start a second sequence and charge the player twice.
    if (m_starting) {
        return;
    }
    m_starting = true;
    StartSequence(IEDelayLoadLevel());
}

// Starts the selected level after a short delay. Each refusal comes before energy or boosters are
// spent and unlocks the tab, so the player can try again.
engine::Sequence LevelSelectorController::IEDelayLoadLevel()
{
    co_await engine::WaitSeconds(kLoadDelay);
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    SceneController* loader = SceneController::Instance(engine);
    if (!store || !catalogue || !catalogue->currentLevel || !loader) {
        LOG_ERROR << "A level cannot start: the progress store, level catalogue, level or scene loader is missing";
        LockUI(false);
        co_return;
    }
    const LevelData level = *catalogue->currentLevel;
    // Play data and restaurant must match; a selection left from another restaurant is refused.
    if (level.chapter != store->currentChapter) {
        LOG_WARNING << "Level " << level.chapter << "-" << level.id << " is not of the open restaurant "
                    << store->currentChapter << "; it does not start";
        LockUI(false);
        co_return;
    }
    // Clears the last run's result, so that Init and KeepsFullSegment do not react to an old pass
    // when the list is built again.
    catalogue->lastestPassedLevel.reset();
    catalogue->collectedGold = 0;
    const LevelStartScene::Choice choice = LevelStartScene::Choose(*store, level.chapter, level.id);
    // Refused before anything is granted or spent.
    if (loader->IsLoading() || !engine.Scenes().IsRegistered(choice.sceneName)) {
        LOG_WARNING << "Level " << level.chapter << "-" << level.id << " plays in scene \"" << choice.sceneName
                    << "\", " << (loader->IsLoading() ? "but a scene change is running" : "which is not a known scene")
                    << "; the menu stays";
        LockUI(false);
        co_return;
    }
    // A booster run out since it was chosen is not handed over for free.
    std::erase_if(catalogue->items, [&](int id) {
        // Keeps boosters with at least one in stock. The others leave the catalogue's own list, so
        // the UseItem loop below does not see them.
        if (store->GetItemQuantity(id) >= 1) {
            return false;
        }
        LOG_INFO << "Booster " << id << " is no longer held; the level starts without it";
        return true;
    });
    const bool unlimited = store->IsUnlimitedEnergy();
    // `unlimited` is read once, so this check and the charge below cannot disagree.
    if (!unlimited && store->Energy() < 1) {
        OpenBuyEnergyPanel();
        LockUI(false);
        co_return;
    }
    if (choice.freeBooster) {
        // Granted only after the energy check, so a refused start does not use up the free claim.
        // The stock check has already run, so this grant does not bring back a booster dropped
        // there.
        store->AddItem(*choice.freeBooster, LevelStartScene::kFreeBoosterAmount);
        store->ClaimFree(*choice.freeBooster);
        store->SaveData(true);
    }
    if (!unlimited) {
        store->SetEnergy(store->Energy() - 1);
    }
    for (int id : catalogue->items) {
        // One piece of each chosen booster is used per start.
        store->UseItem(id, 1);
    }
    // Saved before the scene change, so the energy and boosters spent are already recorded when
    // the level loads.
    store->SaveData(true);
    // Stays locked while the scene changes: the tab goes with it.
    if (!loader->LoadScene(choice.sceneName, true)) {
        LockUI(false);
    }
}

#ifdef GAME_DEVELOPER
void LevelSelectorController::CheatLevel(int chapter, int level)
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        return;
    }
    LOG_INFO << "Developer start of level " << chapter << "-" << level;
    // The start sequence refuses a level whose restaurant is not the open one, so the open
    // restaurant is switched first.
    store->currentChapter = chapter;
    catalogue->currentLevel = catalogue->GetLevelData(chapter, level);
    // An empty energy bar would otherwise open the buy-energy popup instead of the level.
    if (store->Energy() == 0) {
        store->SetEnergy(1);
    }
    DelayLoadLevel();
}
#endif

void LevelSelectorController::OpenBuyEnergyPanel()
{
    // The callback takes precedence; the scene's energy display is only the fallback.
    if (openBuyEnergyPanel) {
        openBuyEnergyPanel();
        return;
    }
    EnergyController* energy = EnergyController::Find(GetEngine());
    if (!energy) {
        LOG_WARNING << "No energy display in the scene; the buy-energy popup cannot open";
        return;
    }
    energy->OpenBuyEnergyPanel();
}

void LevelSelectorController::LockUI(bool locked)
{
    // Locking alone leaves m_starting as it was, so DelayLoadLevel still runs after OnClickPlay
    // has locked the tab. Unlocking clears both.
    isLockUI = locked;
    // Every way out of the start sequence releases the lock; a load that began keeps it.
    m_starting = locked && m_starting;
}

// --- Tips ---

void TooltipController::Open(bool showAmount, std::optional<std::string> description)
{
    if (engine::Image* target = icon.Get()) {
        // Without a source image the icon is still shown, with the sprite it had.
        if (engine::Image* from = source.Get()) {
            target->sprite = from->sprite;
        }
        target->GetObject().SetActive(true);
    }
    if (engine::Text* amount = amountText.Get()) {
        amount->GetObject().SetActive(showAmount);
    }
    // No description leaves the text of the previous tip in place.
    if (description) {
        if (engine::Text* text = descriptionText.Get()) {
            text->text = *description;
        }
    }
    Show(tipPanel, true);
    isTipOpen = true;
    m_openedThisFrame = true;
}

void TooltipController::OnClickObjectiveTips()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel || !store) {
        return;
    }
    const LevelData& level = *catalogue->currentLevel;
    const int state = store->GetLevelState(level.chapter, level.id);
    // The amount belongs to the stage the level's state points to, so the same level can show a
    // different goal after each win.
    const int amount = level.Objective(state);
    if (engine::Text* text = amountText.Get()) {
        text->text = std::to_string(amount);
    }
    std::optional<std::string> description;
    const auto* localization = engine.Service<services::Localization>();
    constexpr const char* kKeys[] = {"tooltip_earn_coin", "tooltip_earn_like", "tooltip_earn_dish"};
    const int type = level.ObjectiveType(state);
    // The range check protects the table: type 1 reads entry 0 and type 3 entry 2. Any other type
    // opens the tip without a new description.
    if (localization && type >= 1 && type <= 3) {
        description = localization->Format(kKeys[type - 1], {std::to_string(amount)});
    }
    Open(true, description);
}

void TooltipController::OnClickLimitTips()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel || !store) {
        return;
    }
    const LevelData& level = *catalogue->currentLevel;
    const int type = level.LimitType(store->GetLevelState(level.chapter, level.id));
    std::optional<std::string> description;
    if (const auto* localization = engine.Service<services::Localization>(); localization && (type == 1 || type == 2)) {
        // Type 1 and type 2 each have a text of their own; the amount is hidden because neither
        // text takes a number.
        description = localization->Get(type == 1 ? "tooltip_time_limit" : "tooltip_cus_limit");
    }
    Open(false, description);
}

void TooltipController::OnClickConditionTips()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel || !store) {
        return;
    }
    const LevelData& level = *catalogue->currentLevel;
    const int type = level.ConditionType(store->GetLevelState(level.chapter, level.id));
    constexpr const char* kKeys[] = {"tooltip_burn_limit", "tooltip_throw_limit", "tooltip_leave_limit"};
    std::optional<std::string> description;
    if (const auto* localization = engine.Service<services::Localization>();
        localization && type >= 1 && type <= 3) {
        // Types 1 to 3 map to entries 0 to 2; type 0, a level without a condition, does not reach
        // the table.
        description = localization->Get(kKeys[type - 1]);
    }
    Open(false, description);
}

// Opens the panel as plain text, without icon or amount. The description is not touched, and the
// next Open shows the icon again.
void TooltipController::OnClickNormalTip()
{
    if (engine::Image* target = icon.Get()) {
        target->GetObject().SetActive(false);
    }
    if (engine::Text* amount = amountText.Get()) {
        amount->GetObject().SetActive(false);
    }
    Show(tipPanel, true);
    isTipOpen = true;
    m_openedThisFrame = true;
}

void TooltipController::Update()
{
    // The press that opened the tip does not close it.
    if (m_openedThisFrame) {
        // The pointer press still counts as new in the frame of the click, so the first Update
        // after opening only clears this flag.
        m_openedThisFrame = false;
        return;
    }
    // A press anywhere closes the tip, not just one on the panel.
    if (isTipOpen && GetEngine().GetInput().PointerPressedThisFrame()) {
        Show(tipPanel, false);
        isTipOpen = false;
    }
}

}  // namespace game
