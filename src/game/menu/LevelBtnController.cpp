/*
 * Sets up and animates the level buttons, the rows holding them and the stage marks. DelayInit
 * stores which level a button stands for; its coroutine then compares that index with the next
 * level to play to choose the look, and after a short wait shows the key icon and lets the focus
 * level select itself. A selection loads the level into the catalogue first and then informs the
 * levels tab, unless the tab is locked or a start is running. A row fills its slots with levels
 * and, if it is the last one, puts the key box into the first free slot.
 */
#include "game/menu/LevelBtnController.h"

#include <algorithm>
#include <cmath>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelSelectorController.h"
#include "platform/engine/Easing.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

void Show(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

// The engine time sets apart keys made at different moments; the same prefix at the same time
// value gives the same key.
std::string TimeKey(engine::Engine& engine, std::string prefix)
{
    return prefix + std::to_string(engine.Time().Time());
}

}  // namespace

// Three chained steps of 0.1 s take the scale to 1.2, back to 0.95 and then to 1. The first starts
// from the present scale, so a pulse begun during another does not jump, and the last ends at 1
// whatever the start was. The writer holds a weak reference because the tweens may outlast the
// target.
void PulseButton(engine::Object& target, std::string_view keyPrefix)
{
    engine::Engine& engine = target.GetEngine();
    engine::WeakRef<engine::Object> weak(&target);
    auto write = [weak](engine::Vec3 scale) {
        if (engine::Object* object = weak.Get()) {
            object->SetLocalScale(scale);
        }
    };
    engine::TweenManager& tweens = engine.Tweens();
    tweens.Vector3(target, target.LocalScale(), {1.2f, 1.2f, 1.0f}, 0.1f, write)
        .SetEase(engine::Ease::OutQuint)
        .SetKey(TimeKey(engine, std::string(keyPrefix)))
        .Then(tweens.Vector3(target, {1.2f, 1.2f, 1.0f}, {0.95f, 0.95f, 1.0f}, 0.1f, write)
                  .SetEase(engine::Ease::InOutQuint)
                  .Then(tweens.Vector3(target, {0.95f, 0.95f, 1.0f}, engine::Vec3::One(), 0.1f, write)
                            .SetEase(engine::Ease::InQuint)));
}

// --- Level button ---

void LevelBtnController::DelayInit(int chapterId, int levelIndexValue)
{
    // Switched on before the coroutine starts, as a row slot may have been turned off by
    // HideRowSlot.
    GetObject().SetActive(true);
    index = levelIndexValue;
    chapter = chapterId;
    GetObject().SetName(std::string(kNamePrefix) + std::to_string(chapter) + "_" + std::to_string(index));
    StartSequence(IEDelayInit());
}

engine::Sequence LevelBtnController::IEDelayInit()
{
    engine::Engine& engine = GetEngine();
    if (engine::Text* label = levelIndex.Get()) {
        label->text = std::to_string(index);
    }
    levelSelector = engine.FindObjectOfType<LevelSelectorController>(true);
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        LOG_WARNING << "Level button " << chapter << "-" << index << " has no progress store or level catalogue";
        co_return;
    }
    const LevelData& level = catalogue->GetLevelData(chapter, index);
    const int total = store->GetTotalLevelsPerRestaurant(chapter);
    const int highest = std::min(total, store->GetHighestLevel(chapter));
    int next = store->GetNextLevel(chapter);
    if (highest >= next) {
        next = highest;
        if (highest >= 2) {
            // Once the last level has a stage every level counts as played.
            next = total + 1;
        }
    }
    const int state = store->GetLevelState(chapter, index);
    // The value indexes cakeSprites. With next at 4, level 3 gives 0 (played), level 4 gives 1 (to
    // play next) and level 5 gives 2 (locked).
    const int look = index == next ? 1 : index > next ? 2 : 0;
    // Update reads this flag, so only the level to play next breathes.
    m_current = look == 1;
    canInteract = look != 2;
    if (engine::Image* image = cakeBackground.Get()) {
        image->sprite = cakeSprites[look];
    }
    if (auto* button = GetObject().GetComponent<engine::Button>()) {
        button->interactable = canInteract;
    }
    if (look == 0) {
        for (const auto& background : starsBackground) {
            if (engine::Image* image = background.Get()) {
                // With no sprites set, the image keeps the one it has and is still switched on.
                if (!starBackgrounds.empty()) {
                    image->sprite = starBackgrounds[0];
                }
                image->GetObject().SetActive(true);
            }
        }
    }
    const bool extra = state == LevelData::kStages && store->ExtraJobData.IsExtraJob(chapter, index);
    Show(extraJobslevel, extra);
    // A state of 1 lights star 0 only. An extra job hides all the stars, and it can apply only
    // when the state has reached kStages.
    for (int star = 0; star < LevelData::kStages; ++star) {
        Show(stars[star], !extra && star < state);
    }
    // Worked out before the wait, so the reference into the catalogue is not used after the
    // coroutine resumes.
    const bool keyGranted = level.IsKeyGranted(state);

    co_await engine::WaitSeconds(kFocusDelay);
    // Locked levels show no key, even though theirs is still to be won.
    Show(key, canInteract && !keyGranted);
    LevelSelectorController* selector = levelSelector.Get();
    // A level the player chose first, or a start already running, keeps its level.
    if (selector && !selector->isLockUI && !selector->IsStarting() && !selector->currentLevelBtn.Get() &&
        index == selector->GetFocusLevelIndex()) {
        OnSelectLevel();
    }
}

// Reads the icon's own flag, so until IEDelayInit has passed its wait the answer is whatever state
// the icon was in before.
bool LevelBtnController::IsKeyShown() const
{
    const engine::Object* icon = key.Get();
    return icon && icon->ActiveSelf();
}

void LevelBtnController::OnSelectLevel()
{
    engine::Engine& engine = GetEngine();
    engine::Object& self = GetObject();
    engine::WeakRef<engine::Object> weak(&self);
    auto write = [weak](engine::Vec3 scale) {
        if (engine::Object* object = weak.Get()) {
            object->SetLocalScale(scale);
        }
    };
    const engine::Vec3 grown{1.25f, 1.25f, 1.0f};
    engine.Tweens()
        .Vector3(self, engine::Vec3::One(), grown, 0.1f, write)
        .SetEase(engine::Ease::InQuint)
        .SetKey("levelbtn" + std::to_string(index) + std::to_string(engine.Time().Time()))
        .Then(engine.Tweens().Vector3(self, grown, engine::Vec3::One(), 0.25f, write).SetEase(engine::Ease::OutQuint));
    // A locked level still answers the tap with the bump above but goes no further.
    if (!canInteract) {
        return;
    }
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    LevelSelectorController* selector = levelSelector.Get();
    if (!catalogue || !selector) {
        LOG_WARNING << "Level " << chapter << "-" << index << " cannot be selected: no level catalogue or levels tab";
        return;
    }
    // The level being started stays the one Play was pressed for.
    if (selector->isLockUI || selector->IsStarting()) {
        return;
    }
    // The catalogue loads the level before the tab is told, so the tab's handler runs with the
    // load already requested.
    catalogue->LoadLevel(chapter, index);
    selector->OnSelectLevel(*this);
    // Shown last, so the frame ends up visible even if it was hidden during the tab's
    // OnSelectLevel.
    Show(focusFrame, true);
}

void LevelBtnController::OnLostFocus()
{
    Show(focusFrame, false);
}

void LevelBtnController::Update()
{
    if (!m_current) {
        return;
    }
    // The breathing of the level to play next; a selection tween owns the scale while it runs.
    m_pulseTime += GetEngine().Time().UnscaledDeltaTime();
    // The sine swings the scale between 1 - kPulseAmplitude and 1 + kPulseAmplitude, with the peak
    // a quarter of kPulsePeriod in. It is written to the background image's object, while
    // OnSelectLevel scales the button's object.
    const float scale = 1.0f + kPulseAmplitude * std::sin(2.0f * kPi * m_pulseTime / kPulsePeriod);
    if (engine::Image* image = cakeBackground.Get()) {
        image->GetObject().SetLocalScale({scale, scale, 1.0f});
    }
}

// --- Row ---

LevelBtnContainer* LevelBtnContainer::Spawn(engine::Engine& engine, const std::string& templateName,
                                            engine::Object& parent)
{
    engine::Object* object = engine.Instantiate(templateName, &parent);
    // An object made from a template without a LevelBtnContainer is destroyed again, so callers
    // get either a usable row or null with nothing left under the parent.
    auto* row = object ? object->GetComponent<LevelBtnContainer>() : nullptr;
    if (!row) {
        LOG_WARNING << "No level row to build from \"" << templateName << "\"";
        if (object) {
            engine.Destroy(*object);
        }
        return nullptr;
    }
    return row;
}

void HideRowSlot(engine::Component& slot)
{
    slot.GetObject().SetActive(false);
}

// Creates a box under the row and puts it where the free slot is. Anchored positions are copied
// when both sides have a RectTransform, otherwise local positions; with no slot the box stays
// where its template puts it. `what` only serves the log line.
engine::Object* SpawnRowBox(engine::Component& row, const std::string& templateName, std::string_view name,
                            engine::Component* freeSlot, std::string_view what)
{
    engine::Object* box = row.GetEngine().Instantiate(templateName, &row.GetObject());
    if (!box) {
        LOG_WARNING << "No " << what << " to build from \"" << templateName << "\"";
        return nullptr;
    }
    box->SetName(std::string(name));
    if (freeSlot) {
        auto* from = freeSlot->GetObject().GetComponent<engine::RectTransform>();
        auto* to = box->GetComponent<engine::RectTransform>();
        if (from && to) {
            to->SetAnchoredPosition(from->AnchoredPosition());
        } else {
            box->SetLocalPosition(freeSlot->GetObject().LocalPosition());
        }
    }
    return box;
}

void LevelBtnContainer::Init(int chapter, const std::vector<int>& levelsIndex, bool isLastContainer)
{
    FillRowSlots(levelBtns, chapter, levelsIndex);
    // With 5 slots and 3 levels the box goes to slot index 3, the first one free. A row filled to
    // the last slot gets no box, and the check also keeps that index inside levelBtns.
    if (!isLastContainer || levelsIndex.size() >= levelBtns.size()) {
        return;
    }
    if (engine::Object* box = SpawnRowBox(*this, keyBoxTemplate, LevelSelectorController::kKeyBoxName,
                                          levelBtns[levelsIndex.size()].Get(), "key box")) {
        m_keyBox = box;
    }
}

// --- Stage mark ---

void SubLevelBtnController::Init(bool isPassed, bool isKey)
{
    m_passed = isPassed;
    // Both sprite pairs hold the open look at 0 and the passed look at 1. The key follows isKey
    // alone, so a passed stage can show star and key together.
    const std::size_t look = isPassed ? 1 : 0;
    if (engine::Image* image = levelImage.Get()) {
        image->sprite = levelBtnSprites[look];
    }
    if (engine::Image* image = starBackground.Get()) {
        image->sprite = starBackgroundSprites[look];
    }
    Show(star, isPassed);
    Show(key, isKey);
}

}  // namespace game
