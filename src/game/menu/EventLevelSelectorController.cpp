/*
 * Runs the timed event restaurants in the menu, from the buttons and introduction to the level
 * list, its key box and the start of a level. EventWindow turns a stored start stamp into time
 * left. The selector's Init lays rows up to the end of the current segment; the buttons set
 * themselves up and the focused one selects itself, writing the catalogue's currentLevel that Play
 * later loads. Once all keys are there, the box pays its reward and the selector extends the list
 * to the next segment. The catalogue, the event store and the selector's focus fields are the
 * shared state.
 */
#include "game/menu/EventLevelSelectorController.h"

#include <algorithm>
#include <cmath>

#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/MenuPopups.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/ChristmasEventController.h"
#include "game/upgrades/EnergyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

constexpr std::string_view kFirstStampKey = "event_time_stamp";
constexpr std::string_view kSecondStampKey = "event_time_stamp_2";

void Show(const engine::WeakRef<engine::Object>& object, bool shown)
{
    // An unset or destroyed object is skipped, so callers need no check of their own.
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

double StoreNow(engine::Engine& engine)
{
    const DataController* store = DataController::Instance(engine);
    return store ? store->Now() : 0.0;
}

// The fixed reward of the box opened at a highest level; none for the others.
struct EventBoxReward {
    int gold = 0;
    int rubies = 0;
    int minutes = 0;
    std::vector<int> itemIds;
    std::vector<int> itemAmounts;
};

// Only a highest level of exactly 5, 10 or 15 pays. The item totals are 3 of one booster, 7
// boosters once each and 7 boosters twice each, which match the 3, 7 and 14 shown by
// EventLevelBoxController::OnClickBox; change both together.
std::optional<EventBoxReward> RewardAt(int highest)
{
    static const std::vector<int> kBoosters = {100000, 110000, 120000, 100100, 100200, 100300, 101000};
    switch (highest) {
    case 5:
        return EventBoxReward{0, 0, 60, {100300}, {3}};
    case 10:
        return EventBoxReward{0, 50, 120, kBoosters, std::vector<int>(kBoosters.size(), 1)};
    case 15:
        return EventBoxReward{0, 50, 120, kBoosters, std::vector<int>(kBoosters.size(), 2)};
    default:
        return std::nullopt;
    }
}

}  // namespace

// --- Window ---

int EventWindow::SecondsLeft(double stamp, double now)
{
    // The fraction is dropped and the result held between 0 and the full window: a stamp 100
    // seconds old leaves the window less 100, an expired one leaves 0, and a stamp in the future
    // does not give more than the window.
    const double left = std::trunc(kWindowSeconds - (now - stamp));
    return left > 0.0 ? static_cast<int>(std::min(left, kWindowSeconds)) : 0;
}

std::string EventWindow::CountdownText(int seconds)
{
    // Whole hours first, then the minutes beyond them, with seconds dropped: 7384 gives 2 hours
    // and 123 - 120 minutes, shown as "2h 3m".
    const int hours = seconds / 3600;
    return std::to_string(hours) + "h " + std::to_string(seconds / 60 - hours * 60) + "m";
}

std::string_view EventWindow::StampKey(int chapter)
{
    if (chapter == kFirstEvent) {
        return kFirstStampKey;
    }
    if (chapter == kSecondEvent) {
        return kSecondStampKey;
    }
    // An empty key marks a chapter that has no stamp; the introduction checks for it before
    // reading the settings.
    return {};
}

// --- Event level list ---

EventLevelSelectorController* EventLevelSelectorController::Find(engine::Engine& engine, int chapter)
{
    for (EventLevelSelectorController* panel : engine.FindObjectsOfType<EventLevelSelectorController>(true)) {
        // The first panel with this id is taken, so each panel in the scene needs its own
        // eventResId.
        if (panel->eventResId == chapter) {
            return panel;
        }
    }
    return nullptr;
}

void EventLevelSelectorController::Start()
{
    StartSequence(IEStart());
}

engine::Sequence EventLevelSelectorController::IEStart()
{
    co_await engine::WaitSeconds(kStartDelay);
    isScrollDirty = false;
    engine::Engine& engine = GetEngine();
    const EventDataController* events = EventDataController::Instance(engine);
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    // Back from an event level: its list opens again.
    if (events && events->currentChapter > 0 && catalogue && catalogue->currentLevel &&
        catalogue->currentLevel->chapter == eventResId) {
        Init(eventResId);
    }
}

bool EventLevelSelectorController::IsShown() const
{
    const engine::Object* panel = levelSelectPanel.Get();
    return panel && panel->ActiveSelf();
}

std::vector<int> EventLevelSelectorController::SegmentEnds() const
{
    EventDataController* events = EventDataController::Instance(GetEngine());
    std::vector<int> locks = events ? events->GetLevelProgressUnlock(eventResId) : std::vector<int>{};
    // The result always has at least one entry, which lets callers index it without a check.
    // Without a store the single end is 0 and the list is empty.
    if (locks.empty()) {
        LOG_WARNING << "Event restaurant " << eventResId << " has no level segments; its levels show as one";
        locks.push_back(events ? events->GetTotalLevelsPerRestaurant(eventResId) : 0);
    }
    return locks;
}

std::size_t EventLevelSelectorController::SegmentPosition() const
{
    EventDataController* events = EventDataController::Instance(GetEngine());
    const std::vector<int> locks = SegmentEnds();
    const int highest = events ? events->GetHighestLevel(eventResId) : 1;
    std::size_t segment = 0;
    // Finds the first segment whose end is not below the highest level, and stops at the last one.
    // With ends 5, 10, 15 a highest level of 5 gives 0, 6 gives 1 and 20 gives 2.
    while (segment + 1 < locks.size() && locks[segment] < highest) {
        ++segment;
    }
    return segment;
}

int EventLevelSelectorController::KeysGranted(int lastLevel) const
{
    engine::Engine& engine = GetEngine();
    EventDataController* events = EventDataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!events || !catalogue) {
        return 0;
    }
    int keys = 0;
    for (int id = 1; id <= lastLevel; ++id) {
        // Each level adds at most one key, so a result equal to lastLevel means that every level
        // up to it has its key. Callers rely on this to tell a complete segment.
        keys += catalogue->GetEventLevelData(eventResId, id).IsKeyGranted(events->GetLevelState(eventResId, id)) ? 1
                                                                                                                  : 0;
    }
    return keys;
}

bool EventLevelSelectorController::IsCurrentBoxOpened() const
{
    EventDataController* events = EventDataController::Instance(GetEngine());
    if (!events) {
        return false;
    }
    // Boxes are numbered from 0 and the last level of a group belongs to its own box: with 5
    // levels per box, levels 1 to 5 give box 0 and level 6 gives box 1.
    return events->HasRestaurantRewarded(eventResId, (events->GetHighestLevel(eventResId) - 1) / kLevelsPerBox);
}

void EventLevelSelectorController::DestroyRows()
{
    for (auto row = activeLvlContainer.rbegin(); row != activeLvlContainer.rend(); ++row) {
        if (engine::Object* object = row->Get()) {
            GetEngine().Destroy(*object);
        }
    }
    activeLvlContainer.clear();
}

void EventLevelSelectorController::Init(int chapter)
{
    engine::Engine& engine = GetEngine();
    eventResId = chapter;
    if (m_hiding) {
        // Opened again while it closes: the closing must not take the new rows with it.
        StopSequence(m_hideSequence);
        m_hiding = false;
    }
    DestroyRows();
    // A button selects itself only while no other is focused, so this must be empty for the new
    // rows to pick up the focus level.
    currentLevelBtn = nullptr;
    EventDataController* events = EventDataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    engine::RectTransform* content = levelContainer.Get();
    if (!events || !catalogue || !content) {
        LOG_WARNING << "The level list of event restaurant " << chapter << " has no event store, catalogue or list";
        return;
    }
    // The key box reads its chapter from here in its Start, so it has to be set before the rows
    // are laid.
    events->currentChapter = chapter;
    if (engine::Text* title = restaurantText.Get()) {
        const RestaurantData* restaurant = events->GetRestaurantById(chapter);
        title->text = restaurant ? restaurant->restaurantName : std::string();
    }
    Show(levelSelectPanel, true);
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEventSeleclLevel(this);
    }

    const std::vector<int> locks = SegmentEnds();
    const std::size_t segment = SegmentPosition();
    int end = std::max(0, locks[segment]);
    const int keys = KeysGranted(end);
    const bool opened = IsCurrentBoxOpened();
    // An opened box shows the next segment too, or the same one again when it is the last. keys
    // stays the count up to the old end: with ends 5 and 10, and box 0 opened at highest level 5,
    // end is 10 and keys is 5.
    if (opened) {
        end = std::max(0, locks[std::min(segment + 1, locks.size() - 1)]);
    }
    const int focusKey = events->GetFocusKeyLevel(chapter);
    // The focus is the later of the next level and the key level. If that lies past the end of the
    // list, the smaller of end and the key level is used: end 5, next level 6 and key level 3
    // focus level 3.
    focusLevelIndex = std::max(events->GetNextLevel(chapter), focusKey);
    if (end < focusLevelIndex) {
        focusLevelIndex = end < focusKey ? end : focusKey;
    }
    const bool endBoxOpened =
        events->HasRestaurantRewarded(chapter, (std::max(1, end) - 1) / kLevelsPerBox);
    // The first flag is false only when every key up to end is granted and the box at end is
    // opened; the second only when every key is granted and the current box is opened. In all
    // other cases a box is still wanted.
    LayRows(end, !(keys == end && endBoxOpened), keys != end || !opened);
    content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
    isScrollDirty = false;
    const std::optional<LevelData>& passed = catalogue->lastestPassedLevel;
    // A box ready to be opened comes first; otherwise the list moves to the level just passed, if
    // it belongs to this event.
    if (keys == end && !opened) {
        ScrollTo(keys);
    } else if (passed && passed->chapter == eventResId) {
        ScrollTo(passed->id);
    }
}

void EventLevelSelectorController::LayRows(int end, bool boxOnPartialRow, bool boxRowWhenFull)
{
    engine::Engine& engine = GetEngine();
    engine::RectTransform* content = levelContainer.Get();
    if (!content) {
        return;
    }
    std::size_t next = 0;
    for (const level_list::Row& levels : level_list::SplitRows(end, boxOnPartialRow, boxRowWhenFull)) {
        EventLevelBtnContainer* row = nullptr;
        // Existing rows are filled again in place and only missing ones are built.
        // OnClickOpenLevelBox needs this, as it lengthens the list without destroying the rows.
        if (next < activeLvlContainer.size()) {
            engine::Object* object = activeLvlContainer[next].Get();
            row = object ? object->GetComponent<EventLevelBtnContainer>() : nullptr;
        }
        if (!row) {
            engine::Object* object = engine.Instantiate(levelContainerTemplate, &content->GetObject());
            row = object ? object->GetComponent<EventLevelBtnContainer>() : nullptr;
            if (!row) {
                LOG_WARNING << "No event level row to build from \"" << levelContainerTemplate << "\"";
                // A failed row does not advance next, so the rows that follow close the gap.
                continue;
            }
            level_list::PlaceRow(*object, next, "EventLevelRow_", activeLvlContainer);
        }
        ++next;
        row->Init(eventResId, levels.levels, levels.last);
    }
    level_list::FitContent(*content, activeLvlContainer.size());
}

EventLevelBtnController* EventLevelSelectorController::GetLevelBtn(int id) const
{
    for (const auto& row : activeLvlContainer) {
        engine::Object* object = row.Get();
        auto* container = object ? object->GetComponent<EventLevelBtnContainer>() : nullptr;
        if (!container) {
            continue;
        }
        for (const auto& slot : container->levelBtns) {
            EventLevelBtnController* button = slot.Get();
            // A button that is switched off is passed over even if its index matches.
            if (button && button->GetObject().ActiveSelf() && button->index == id) {
                return button;
            }
        }
    }
    return nullptr;
}

EventLevelBoxController* EventLevelSelectorController::Box() const
{
    for (const auto& row : activeLvlContainer) {
        engine::Object* object = row.Get();
        auto* container = object ? object->GetComponent<EventLevelBtnContainer>() : nullptr;
        engine::Object* box = container ? container->KeyBox() : nullptr;
        if (auto* controller = box ? box->GetComponent<EventLevelBoxController>() : nullptr) {
            return controller;
        }
    }
    return nullptr;
}

void EventLevelSelectorController::HidePanel()
{
    if (!BeginClose(m_hiding, anim.Get())) {
        return;
    }
    // The handle is kept so that Init can stop the closing when the list is opened again before it
    // ends.
    m_hideSequence = StartSequence(IEHide());
}

engine::Sequence EventLevelSelectorController::IEHide()
{
    co_await engine::WaitSeconds(kCloseDelay);
    // The rows go only after the delay, so they stay visible during the closing animation;
    // m_hiding is cleared last, when nothing is left to stop.
    DestroyRows();
    currentLevelBtn = nullptr;
    Show(levelSelectPanel, false);
    m_hiding = false;
}

void EventLevelSelectorController::OnSelectLevel(EventLevelBtnController& button)
{
    engine::Engine& engine = GetEngine();
    EventDataController* events = EventDataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!events || !catalogue || !catalogue->currentLevel) {
        return;
    }
    // The button has written its level to currentLevel just before this call, so the details shown
    // and the level Play starts are the same.
    const LevelData& level = *catalogue->currentLevel;
    const int state = events->GetLevelState(level.chapter, level.id);
    level_list::ShowGoals(level, state, {objectiveIcon.Get(), objectiveSprites}, objectiveText.Get(),
                          {limitIcon.Get(), limitSprites}, {conditionIcon.Get(), conditionSprites});
    level_list::MoveFocus(currentLevelBtn, button, onSelectLevelChange);
    // A won event level is not played again in this cycle.
    Show(playBtn, state <= 0);
    if (engine::Object* play = playBtn.Get(); play && state <= 0) {
        PulseButton(*play);
    }
    // A scroll under way keeps its target. When Init is moving to a level just passed, the
    // automatic selection of the focus level does not pull the list elsewhere.
    if (!isScrollDirty) {
        ScrollTo(button.index);
    }
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(Message(PanlarkMessageType::OnOpenLevelSelect, {level.chapter, level.id}));
    }
}

void EventLevelSelectorController::OnClickPlay()
{
    // Play waits for the scroll to end and ignores taps while a start is under way.
    if (isScrollDirty || isLockUI || m_starting) {
        return;
    }
    const LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    // The catalogue is shared with other level lists, so its level may belong to another
    // restaurant or be unset.
    if (!catalogue || !catalogue->currentLevel || catalogue->currentLevel->chapter != eventResId) {
        LOG_WARNING << "Play was pressed on event restaurant " << eventResId << " without one of its levels";
        return;
    }
    // Level buttons ignore taps under this lock, so currentLevel cannot be changed through them
    // during the load delay.
    isLockUI = true;
    m_starting = true;
    if (engine::Object* play = playBtn.Get()) {
        PulseButton(*play);
    }
    StartSequence(IEDelayLoadLevel());
}

engine::Sequence EventLevelSelectorController::IEDelayLoadLevel()
{
    co_await engine::WaitSeconds(kLoadDelay);
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    EventDataController* events = EventDataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    SceneController* loader = SceneController::Instance(engine);
    // Each refusal below must call this before ending, or Play and the level buttons stay blocked.
    auto release = [this] {
        isLockUI = false;
        m_starting = false;
    };
    if (!store || !events || !catalogue || !loader) {
        LOG_ERROR << "An event level cannot start: a store, the level catalogue or the scene loader is missing";
        release();
        co_return;
    }
    catalogue->lastestPassedLevel.reset();
    catalogue->collectedGold = 0;
    const std::optional<std::string> scene = events->GetGamePlayScene(eventResId);
    // Refused before anything is spent.
    if (!scene || loader->IsLoading() || !engine.Scenes().IsRegistered(*scene)) {
        LOG_WARNING << "Event restaurant " << eventResId << " has no playable scene now; the menu stays";
        release();
        co_return;
    }
    // Chosen items the player no longer owns are dropped here, before the loop further down uses
    // one of each.
    std::erase_if(catalogue->items, [&](int id) { return store->GetItemQuantity(id) < 1; });
    const bool unlimited = store->IsUnlimitedEnergy();
    // Energy is checked only when it is not unlimited. At 0 the purchase panel opens, through the
    // hook if it is set, and no energy or item is spent.
    if (!unlimited && store->Energy() <= 0) {
        if (openBuyEnergyPanel) {
            openBuyEnergyPanel();
        } else if (EnergyController* energy = EnergyController::Find(engine)) {
            energy->OpenBuyEnergyPanel();
        }
        release();
        co_return;
    }
    if (!unlimited) {
        store->SetEnergy(store->Energy() - 1);
    }
    for (int id : catalogue->items) {
        store->UseItem(id, 1);
    }
    if (!loader->LoadScene(*scene, true)) {
        release();
        co_return;
    }
    // Only the button lock is lifted. m_starting stays true after a successful load request, so a
    // second Play tap cannot spend energy again while the scene changes.
    isLockUI = false;
}

void EventLevelSelectorController::OnClickOpenLevelBox()
{
    engine::Engine& engine = GetEngine();
    Show(levelSelectPanel, true);
    EventDataController* events = EventDataController::Instance(engine);
    if (!events) {
        return;
    }
    const std::vector<int> locks = SegmentEnds();
    const std::size_t segment = SegmentPosition();
    const int highest = events->GetHighestLevel(eventResId);
    // The box is marked opened once its reward is claimed and saved: a quit while the popup shows leaves the
    // box to open again rather than losing its reward.
    engine::Engine* running = &engine;
    const int eventId = eventResId;
    // The box number must be worked out as in IsCurrentBoxOpened, or the opened mark would not be
    // found again.
    const int box = (highest - 1) / kLevelsPerBox;
    // The callback holds the engine and plain numbers rather than this panel, so it can still mark
    // the box if the list is gone by the time of the claim.
    auto markOpened = [running, eventId, box] {
        if (EventDataController* store = EventDataController::Instance(*running)) {
            store->SetRestaurantRewarded(eventId, box);
        }
    };
    // A highest level such as 7 has no reward; with nothing to claim, its box is marked opened at
    // once below.
    const std::optional<EventBoxReward> reward = RewardAt(highest);
    auto* popup = reward ? engine.FindObjectOfType<RewardPanelController>(true) : nullptr;
    if (popup) {
        popup->Init(reward->gold, reward->rubies, reward->minutes, reward->itemIds, reward->itemAmounts, false, "",
                    markOpened);
    } else {
        if (reward) {
            LOG_ERROR << "No reward popup in the scene; the event box of level " << highest << " pays nothing";
        }
        markOpened();
    }
    // After the last segment there are no further levels to add.
    if (segment + 1 >= locks.size()) {
        return;
    }
    const int next = std::max(0, locks[segment + 1]);
    // The list grows to the next end, for example from 5 to 10 levels, with a box on a partly
    // filled last row and an extra box row only while some of those keys are missing.
    LayRows(next, true, KeysGranted(next) != next);
    focusLevelIndex = events->GetNextLevel(eventResId);
    ScrollTo(focusLevelIndex);
}

int EventLevelSelectorController::GetContentScrollPos(int level) const
{
    return level_list::ContentScrollPos(level, static_cast<int>(activeLvlContainer.size()));
}

void EventLevelSelectorController::ScrollTo(int level)
{
    // The target depends on the number of rows, so this has to be called after LayRows.
    targetScrollValue = level_list::ScrollTarget(level, static_cast<int>(activeLvlContainer.size()),
                                                 levelContainer.Get(), levelViewport.Get());
    isScrollDirty = true;
}

void EventLevelSelectorController::Update()
{
    if (isScrollDirty) {
        // The step reports whether the list still has to move. Once it returns false, Play is
        // accepted again and a selection may start a new scroll.
        isScrollDirty = level_list::StepScroll(levelContainer.Get(), targetScrollValue, kMinScrollSpeed,
                                               GetEngine().Time().DeltaTime());
    }
}

// --- Row and level buttons ---

void EventLevelBtnContainer::Init(int chapter, const std::vector<int>& levelsIndex, bool isLastContainer)
{
    FillRowSlots(levelBtns, chapter, levelsIndex);
    // The box takes the first free slot of the last row: 2 levels in a row of 4 buttons put it at
    // slot 2. A full row returns here, as index levelsIndex.size() would be past the end.
    if (!isLastContainer || levelsIndex.size() >= levelBtns.size()) {
        return;
    }
    if (engine::Object* box = SpawnRowBox(*this, keyBoxTemplate, EventLevelSelectorController::kBoxName,
                                          levelBtns[levelsIndex.size()].Get(), "event box")) {
        m_keyBox = box;
    }
}

void EventLevelBtnController::DelayInit(int chapterId, int levelIndexValue)
{
    GetObject().SetActive(true);
    chapter = chapterId;
    index = levelIndexValue;
    GetObject().SetName(std::string(kNamePrefix) + std::to_string(chapter) + "_" + std::to_string(index));
    // The index and chapter must be set before this, because the sequence reads them for its label
    // and state.
    StartSequence(IEDelayInit());
}

engine::Sequence EventLevelBtnController::IEDelayInit()
{
    engine::Engine& engine = GetEngine();
    if (engine::Text* label = levelIndex.Get()) {
        label->text = std::to_string(index);
    }
    levelSelector = EventLevelSelectorController::Find(engine, chapter);
    EventDataController* events = EventDataController::Instance(engine);
    if (!events) {
        co_return;
    }
    const int total = events->GetTotalLevelsPerRestaurant(chapter);
    const int highest = std::min(total, events->GetHighestLevel(chapter));
    int next = events->GetNextLevel(chapter);
    // When the next level is not beyond the highest, nothing new is waiting. With 15 levels,
    // highest 15 and next 15, next becomes 16 and all buttons look passed; with highest 1 and next
    // 1 it stays 1, so level 1 is the current one.
    if (highest >= next) {
        next = highest >= 2 ? total + 1 : highest;
    }
    // 0 is a passed level, 1 the next one and 2 a locked one: with next at 6, level 5 gives 0,
    // level 6 gives 1 and level 7 gives 2. The number also indexes cakeSprites, which needs all
    // three entries.
    const int look = index == next ? 1 : index > next ? 2 : 0;
    canInteract = look != 2;
    if (engine::Image* image = cakeBackground.Get()) {
        image->sprite = cakeSprites[static_cast<std::size_t>(look)];
    }
    if (auto* button = GetObject().GetComponent<engine::Button>()) {
        button->interactable = canInteract;
    }
    // The wait lets the selector finish its own setup: OnClickOpenLevelBox sets the focus level
    // only after it has laid the rows.
    co_await engine::WaitSeconds(kFocusDelay);
    Show(key, events->GetLevelState(chapter, index) > 0);
    EventLevelSelectorController* selector = levelSelector.Get();
    // Selects the focus level by itself, unless the list is gone, a level is starting or the
    // player has already picked another button.
    if (selector && !selector->isLockUI && !selector->currentLevelBtn.Get() &&
        index == selector->GetFocusLevelIndex()) {
        OnSelectLevel();
    }
}

bool EventLevelBtnController::IsKeyShown() const
{
    const engine::Object* icon = key.Get();
    return icon && icon->ActiveSelf();
}

void EventLevelBtnController::OnSelectLevel()
{
    // The pulse comes before the lock check, so a locked level still reacts to a tap without being
    // selected.
    PulseButton(GetObject(), "eventlevelbtn" + std::to_string(index));
    if (!canInteract) {
        return;
    }
    LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    EventLevelSelectorController* selector = levelSelector.Get();
    if (!catalogue || !selector || selector->isLockUI) {
        return;
    }
    // Must be set before the selector is called, which reads the level from the catalogue and
    // returns early if there is none.
    catalogue->currentLevel = catalogue->GetEventLevelData(chapter, index);
    selector->OnSelectLevel(*this);
    Show(focusFrame, true);
}

void EventLevelBtnController::OnLostFocus()
{
    Show(focusFrame, false);
}

// --- Event box ---

void EventLevelBoxController::Start()
{
    engine::Engine& engine = GetEngine();
    EventDataController* events = EventDataController::Instance(engine);
    if (!events) {
        return;
    }
    chapter = events->currentChapter;
    EventLevelSelectorController* selector = EventLevelSelectorController::Find(engine, chapter);
    levelSelector = selector;
    if (!selector) {
        LOG_WARNING << "The event box of restaurant " << chapter << " has no level list";
        return;
    }
    const std::vector<int> ends = selector->SegmentEnds();
    const std::size_t segment = selector->SegmentPosition();
    totalLevels = std::max(0, ends[segment]);
    totalKeys = selector->KeysGranted(totalLevels);
    // As in the selector's Init, an opened box counts towards the next end while the keys stay
    // those up to the old one, so 5 keys with ends 5 and 10 read "5/10" and the box cannot be
    // opened again yet.
    if (selector->IsCurrentBoxOpened()) {
        totalLevels = std::max(0, ends[std::min(segment + 1, ends.size() - 1)]);
    }
    if (engine::Text* label = keyCountText.Get()) {
        label->text = std::to_string(totalKeys) + "/" + std::to_string(totalLevels);
    }
    if (LevelDataController* catalogue = LevelDataController::Instance(engine)) {
        catalogue->lastestPassedLevel.reset();
        catalogue->collectedGold = 0;
    }
}

std::string EventLevelBoxController::CountText() const
{
    const engine::Text* label = keyCountText.Get();
    return label ? label->text : std::string();
}

void EventLevelBoxController::OnClickBox()
{
    engine::Engine& engine = GetEngine();
    // With all keys the tap opens the box; with keys missing it only shows what the box will give.
    if (totalKeys >= totalLevels) {
        if (hasClickOpenBox) {
            return;
        }
        // Nothing here clears this again: a box object is opened once and then destroyed by
        // DelayOpenBox.
        hasClickOpenBox = true;
        StartSequence(DelayOpenBox());
        return;
    }
    EventDataController* events = EventDataController::Instance(engine);
    EventLevelSelectorController* selector = levelSelector.Get();
    // Without a store this is -1 and no introduction opens. With 5 levels per box, highest level 3
    // gives 0, 7 gives 1 and 12 gives 2.
    const int q = events ? events->GetHighestLevel(chapter) / EventLevelSelectorController::kLevelsPerBox : -1;
    engine::Object* parent = selector ? selector->popupParent.Get() : nullptr;
    if (q == 0) {
        EventRewardIntroController::Spawn(engine, eventIntroTemplate, 0, 0, 60, 3, parent);
    } else if (q == 1) {
        EventRewardIntroController::Spawn(engine, eventIntroTemplate, 0, 50, 120, 7, parent);
    } else if (q == 2) {
        EventRewardIntroController::Spawn(engine, eventIntroTemplate, 0, 50, 120, 14, parent);
    }
}

engine::Sequence EventLevelBoxController::DelayOpenBox()
{
    engine::Engine& engine = GetEngine();
    if (engine::SkeletonAnimation* skeleton = boxSkeleton.Get()) {
        skeleton->SetAnimation(0, kOpenAnimation, false);
    }
    if (!openBoxEffectTemplate.empty()) {
        if (engine::Object* effect = engine.Instantiate(openBoxEffectTemplate, GetObject().Position())) {
            engine.Destroy(*effect, kEffectLife);
        }
    }
    co_await engine::WaitSeconds(kOpenDelay);
    // The reference is copied to a local first, so nothing of this component is needed after its
    // object is destroyed.
    engine::WeakRef<EventLevelSelectorController> selector = levelSelector;
    engine.Destroy(GetObject());
    if (EventLevelSelectorController* list = selector.Get()) {
        list->OnClickOpenLevelBox();
    }
}

// --- Introduction ---

EventRewardIntroController* EventRewardIntroController::Spawn(engine::Engine& engine, std::string_view templateName,
                                                              int goldAmount, int rubyAmount, int unlimitEnergyTime,
                                                              int itemAmount, engine::Object* canvasOverlay)
{
    engine::Object* object = engine.Instantiate(templateName, canvasOverlay);
    auto* popup = object ? object->GetComponent<EventRewardIntroController>() : nullptr;
    if (!popup) {
        LOG_WARNING << "No event introduction to open from \"" << templateName << "\"";
        // An object made from a template without the popup component is removed again, so that it
        // does not stay on the canvas.
        if (object) {
            engine.Destroy(*object);
        }
        return nullptr;
    }
    popup->Init(goldAmount, rubyAmount, unlimitEnergyTime, itemAmount);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIEventReward(popup);
    }
    return popup;
}

void EventRewardIntroController::Init(int gold, int ruby, int unlimitEnergyTime, int items)
{
    engine::Engine& engine = GetEngine();
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(popUpClip);
    }
    goldAmount = rubyAmount = unlimitedEnergyTime = itemAmount = 0;
    for (const auto& element : rewardElements) {
        // All slots are hidden first, because which of them are used depends on the number of
        // cards.
        Show(element, false);
    }
    struct Card {
        // Points at the popup's own sprite members, which outlive the local list of cards.
        const engine::Sprite* icon;
        std::string text;
    };
    std::vector<Card> cards;
    if (gold > 0) {
        goldAmount = gold;
        cards.push_back({&coinIcon, std::to_string(gold)});
    }
    if (ruby > 0) {
        rubyAmount = ruby;
        cards.push_back({&rubyIcon, std::to_string(ruby)});
    }
    if (unlimitEnergyTime > 0) {
        unlimitedEnergyTime = unlimitEnergyTime;
        cards.push_back({&energyIcon, std::to_string(unlimitEnergyTime) + std::string(kMinutesSuffix)});
    }
    if (items > 0) {
        itemAmount = items;
        cards.push_back({&itemIcon, std::to_string(items)});
    }
    // The slots form three layouts: slot 0 for one card, 1 and 2 for two, 3 to 5 for three, so six
    // entries are needed. 60 minutes with 3 items uses slots 1 and 2; with rubies added, slots 3
    // to 5. A fourth card is not shown.
    const std::size_t first = cards.size() == 1 ? 0 : cards.size() == 2 ? 1 : 3;
    for (std::size_t card = 0; card < cards.size() && card < 3; ++card) {
        engine::Object* slot = rewardElements[first + card].Get();
        if (!slot) {
            continue;
        }
        slot->SetActive(true);
        if (slot->ChildCount() > 0) {
            if (auto* image = slot->Child(0)->GetComponent<engine::Image>()) {
                image->sprite = *cards[card].icon;
            }
        }
        if (auto* label = slot->GetComponentInChildren<engine::Text>(true)) {
            label->text = cards[card].text;
        }
    }
    const double now = StoreNow(engine);
    double stamp = 0.0;
    if (const std::string_view key = EventWindow::StampKey(eventId); !key.empty()) {
        const auto* settings = engine.Service<services::SettingsStore>();
        // A stamp not yet saved, or missing settings, counts as now and shows the full window.
        stamp = settings ? settings->GetFloat(key, static_cast<float>(now)) : now;
    }
    if (engine::Text* countdown = countDownText.Get()) {
        countdown->text = EventWindow::CountdownText(EventWindow::SecondsLeft(stamp, now));
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

std::vector<std::string> EventRewardIntroController::CardTexts() const
{
    std::vector<std::string> texts;
    for (const auto& element : rewardElements) {
        const engine::Object* slot = element.Get();
        if (slot && slot->ActiveSelf()) {
            const auto* label = slot->GetComponentInChildren<engine::Text>(true);
            texts.push_back(label ? label->text : std::string());
        }
    }
    return texts;
}

void EventRewardIntroController::OnClickPlay()
{
    Close(true);
}

void EventRewardIntroController::OnClickClose()
{
    Close(false);
}

void EventRewardIntroController::Close(bool play)
{
    // Play and close share m_closing, so whichever is tapped first decides and a later tap is
    // meant to be turned away by BeginClose.
    if (!BeginClose(m_closing, anim.Get())) {
        return;
    }
    StartSequence(IEClose(play));
}

engine::Sequence EventRewardIntroController::IEClose(bool play)
{
    co_await engine::WaitSeconds(kCloseDelay);
    engine::Engine& engine = GetEngine();
    if (play) {
        if (EventLevelSelectorController* list = EventLevelSelectorController::Find(engine, eventId)) {
            // The list opens once the closing delay is over, just before the popup is destroyed.
            list->Init(eventId);
        } else {
            LOG_WARNING << "No level list of event restaurant " << eventId << " in the scene";
        }
    }
    engine.Destroy(GetObject());
}

// --- Menu buttons ---

bool EventButtonsController::IsEventOpen(int eventIndex)
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    EventDataController* events = EventDataController::Instance(engine);
    if (!settings || !events || eventIndex < 0 || eventIndex > 1) {
        return false;
    }
    const int chapter = EventWindow::kFirstEvent + eventIndex;
    // Stamps are saved as floats, so the current time is rounded the same way. A missing stamp
    // then differs by exactly 0.
    const auto now = static_cast<float>(StoreNow(engine));
    // A first run that was never saved counts as now, which keeps the event closed because no time
    // has passed.
    const double firstRun = settings->GetFloat(kFirstRunKey, now);
    const double stamp = settings->GetFloat(EventWindow::StampKey(chapter), now);
    const double after = eventIndex == 0 ? kFirstEventAfter : kSecondEventAfter;
    const int lastLevel = eventIndex == 0 ? kFirstEventLastLevel : kSecondEventLastLevel;
    // Open means that the player's first run is long enough ago, the window has not run out and
    // the event's last level has not been won. A missing window stamp counts as just started.
    return now - firstRun > after && now - stamp < EventWindow::kWindowSeconds &&
           events->GetLevelState(chapter, lastLevel) <= 0;
}

void EventButtonsController::Start()
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    const auto now = static_cast<float>(StoreNow(engine));
    for (int index = 0; index < 2; ++index) {
        const auto slot = static_cast<std::size_t>(index);
        Show(eventBtns[slot], IsEventOpen(index));
        if (engine::Text* label = eventCountDowns[slot].Get()) {
            const std::string_view key = EventWindow::StampKey(EventWindow::kFirstEvent + index);
            // Without settings the stamp is now, so the label shows the full window.
            const double stamp = settings ? settings->GetFloat(key, now) : now;
            label->text = EventWindow::CountdownText(EventWindow::SecondsLeft(stamp, now));
        }
    }
}

void EventButtonsController::OnClickOpenEventLevelPanel(int chapter)
{
    engine::Engine& engine = GetEngine();
    const double time = engine.Time().Time();
    if (time - m_lastTap < kTapInterval) {
        return;
    }
    // Only accepted taps move this time. Taps repeated faster than the interval are therefore not
    // put off for ever: one gets through each time the interval has passed.
    m_lastTap = time;
    if (const auto* menu = engine.FindObjectOfType<MainMenuController>(); menu && menu->IsRewarding()) {
        return;
    }
    // Only the two chapters from kFirstEvent on have an entry in selectors; other values are
    // refused before it is indexed.
    const int index = chapter - EventWindow::kFirstEvent;
    if (index < 0 || index > 1) {
        return;
    }
    EventLevelSelectorController* list = selectors[static_cast<std::size_t>(index)].Get();
    // A selector that is not linked in the scene, or is gone, is searched for by its chapter.
    if (!list) {
        list = EventLevelSelectorController::Find(engine, chapter);
    }
    if (list) {
        list->Init(chapter);
    }
}

bool EventButtonsController::TryOpenIntroduction(int eventIndex)
{
    engine::Engine& engine = GetEngine();
    auto* settings = engine.Service<services::SettingsStore>();
    if (!settings || eventIndex < 0 || eventIndex > 1 || ChristmasEventController::isFirstOpen) {
        return false;
    }
    const int chapter = EventWindow::kFirstEvent + eventIndex;
    const std::string_view key = EventWindow::StampKey(chapter);
    const auto now = static_cast<float>(StoreNow(engine));
    const double firstRun = settings->GetFloat(kFirstRunKey, now);
    const double after = eventIndex == 0 ? kFirstEventAfter : kSecondEventAfter;
    // A saved stamp means the introduction has been offered before, so each event offers it once.
    // The time test is the reverse of the one in IsEventOpen.
    if (now - firstRun <= after || settings->HasKey(key)) {
        return false;
    }
    // Starts the event window. It is saved before the popup is made, as the popup's countdown
    // reads this stamp.
    settings->SetFloat(key, now);
    return EventRewardIntroController::Spawn(engine, introTemplates[static_cast<std::size_t>(eventIndex)], 0, 0, 60, 3,
                                             overlayCanvas.Get()) != nullptr;
}

bool SceneMenuPopups::TryOpenEventIntroduction(int eventIndex)
{
    auto* buttons = m_engine.FindObjectOfType<EventButtonsController>(true);
    // Without the button controller in the scene nothing opens and the caller gets false.
    return buttons && buttons->TryOpenIntroduction(eventIndex);
}

}  // namespace game
