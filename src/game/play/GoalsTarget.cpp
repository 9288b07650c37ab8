/*
 * Runs the popup that shows a level's goals and then sends their icons to the top bar. Start takes
 * the back key, fills in icons and amounts, and launches two independent sequences: ObjectAnim
 * plays the show on the game clock, while CanBackBasePanel ends the popup on real time. They do
 * not wait for each other, so a slowed game clock can have the popup removed in mid-show.
 * m_blocksBack links Start, CanBackBasePanel and OnDestroy: whichever of the last two comes first
 * gives the back key back and clears it.
 */
#include "game/play/GoalsTarget.h"

#include <string>

#include "game/core/UIController.h"
#include "game/data/LevelDataController.h"
#include "game/play/GameController.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiTree.h"

namespace game {

namespace {

constexpr const char* kRotateState = "ObjectRotate";
constexpr const char* kHideState = "GoalPanelHide";
constexpr const char* kScaleState = "ObjectScale";

void PlayState(engine::Object* object, const char* state)
{
    // A missing object and an object without an animator are both passed over, so callers can hand
    // in the result of ObjectOf unchecked.
    if (engine::Animator* animator = object ? object->GetComponent<engine::Animator>() : nullptr) {
        animator->Play(state);
    }
}

template <typename T>
engine::Object* ObjectOf(const engine::WeakRef<T>& reference)
{
    T* target = reference.Get();
    return target ? &target->GetObject() : nullptr;
}

// `type` is 1-based; a type outside the table leaves the icon as it is.
void SetIcon(engine::Image* icon, const std::vector<engine::Sprite>& sprites, int type, const char* table)
{
    if (!icon) {
        return;
    }
    // With three sprites, types 1 to 3 are accepted and type 3 reads index 2. Type 0, which Start
    // passes when it has no data source, must stop here because type - 1 would fall before the
    // table.
    if (type < 1 || static_cast<std::size_t>(type) > sprites.size()) {
        LOG_WARNING << "Goals popup: no " << table << " icon for type " << type << "; the icon keeps its look";
        return;
    }
    icon->sprite = sprites[static_cast<std::size_t>(type - 1)];
}

// Moves a screen-canvas element by `worldDx` world units.
void ShiftByWorldUnits(engine::Object* object, float worldDx)
{
    if (!object) {
        return;
    }
    const engine::View& view = object->GetEngine().GetView();
    // World units become pixels, then canvas units. At 100 pixels per unit and a UI scale of 2, a
    // shift of 0.65 gives 0.65 * 100 / 2 = 32.5 canvas units.
    const float canvasUnits = worldDx * view.PixelsPerUnit() / view.UiScale();
    const engine::Vec3 local = object->LocalPosition();
    // Only x moves and y is kept; the local z is set to 0 whatever it was.
    object->SetLocalPosition({local.x + canvasUnits, local.y, 0.0f});
}

}  // namespace

void GoalsTarget::Start()
{
    engine::Engine& engine = GetEngine();
    // Only a back key the popup turned off is turned on again: a scripted tutorial keeps it off.
    if (UIController* panels = UIController::Instance(engine); panels && panels->CanBack()) {
        panels->SetCanBack(false);
        m_blocksBack = true;
    }

    GameController* flow = GameController::Find(engine);
    if (flow) {
        // These references stay unset when the flow has no such icon; FlyTo then hides the popup's
        // icon instead of moving it.
        objectiveTopBar = ObjectOf(flow->objectiveIcon);
        limitTopBar = ObjectOf(flow->limitIcon);
        conditionTopBar = ObjectOf(flow->conditionIcon);
    } else {
        LOG_WARNING << "Goals popup found no level flow; the icons fly nowhere";
    }

    StartSequence(CanBackBasePanel());

    if (const LevelDataController* catalogue = LevelDataController::Instance(engine)) {
        levelData = catalogue->currentLevel;
    }
    int objectiveType = 0;
    int objective = 0;
    int limitType = 0;
    int limit = 0;
    int conditionType = 0;
    // The running flow has priority, and entry 0 of the level data stands in when there is no
    // flow. With neither, the zeros remain: both amounts read "0", the objective and limit icons
    // keep their look with a warning, and the condition is hidden.
    if (flow) {
        objectiveType = flow->ObjectiveType();
        objective = flow->Objective();
        limitType = flow->LimitType();
        limit = flow->Limit();
        conditionType = flow->ConditionType();
    } else if (levelData) {
        objectiveType = levelData->ObjectiveType(0);
        objective = levelData->Objective(0);
        limitType = levelData->LimitType(0);
        limit = levelData->Limit(0);
        conditionType = levelData->ConditionType(0);
    }
    SetIcon(objectiveIcon.Get(), objectiveSprites, objectiveType, "objective");
    if (engine::Text* label = objectiveText.Get()) {
        label->text = std::to_string(objective);
    }
    SetIcon(limitIcon.Get(), limitSprites, limitType, "limit");
    if (engine::Text* label = limitText.Get()) {
        label->text = std::to_string(limit);
    }

    // Zero or less means the level has no condition, so it is handled here and not sent to
    // SetIcon, which would log a warning.
    if (conditionType <= 0) {
        if (engine::Object* condition = ObjectOf(conditionIcon)) {
            condition->SetActive(false);
        }
        // Close the gap the missing condition leaves.
        ShiftByWorldUnits(ObjectOf(objectiveIcon), -kObjectiveShift);
        // An icon and its amount must shift by the same distance to stay together. The limit pair
        // moves 0.35 world units further than the objective pair.
        ShiftByWorldUnits(ObjectOf(objectiveText), -kObjectiveShift);
        ShiftByWorldUnits(ObjectOf(limitIcon), -kLimitShift);
        ShiftByWorldUnits(ObjectOf(limitText), -kLimitShift);
    } else {
        if (engine::Object* condition = ObjectOf(conditionIcon)) {
            condition->SetActive(true);
        }
        SetIcon(conditionIcon.Get(), conditionSprites, conditionType, "condition");
    }

    // ObjectAnim plays the panel's hide state through this reference, so it is set before that
    // sequence starts.
    anim = GetObject().GetComponent<engine::Animator>();
    StartSequence(ObjectAnim());
}

void GoalsTarget::OnDestroy()
{
    // Leaving the scene before the popup's time is up must not leave the back key off.
    if (m_blocksBack) {
        // The controller is looked up afresh because it may already be gone while the scene is
        // being torn down.
        if (UIController* panels = UIController::Instance(GetEngine())) {
            panels->SetCanBack(true);
        }
        m_blocksBack = false;
    }
}

engine::Sequence GoalsTarget::CanBackBasePanel()
{
    // Real time lets the popup leave and free the back key even while the game clock stands still.
    co_await engine::WaitRealSeconds(kLifetimeReal);
    if (UIController* panels = UIController::Instance(GetEngine()); panels && m_blocksBack) {
        panels->SetCanBack(true);
    }
    // Cleared before Destroy so that OnDestroy does not turn the back key on a second time, over a
    // block someone else may have set by then.
    m_blocksBack = false;
    GetObject().Destroy();
}

// On the game clock the turns start at 1.0 s (condition), 1.4 s (objective), 1.6 s (its amount)
// and 2.0 s (limit with its amount). The flights start at 2.2, 2.4 and 2.6 s, and the last lands
// at 2.8 s. At normal speed that leaves 1.7 s before the popup is removed; longer waits here must
// fit into that margin.
engine::Sequence GoalsTarget::ObjectAnim()
{
    co_await engine::WaitSeconds(1.0);
    PlayState(ObjectOf(conditionIcon), kRotateState);
    co_await engine::WaitSeconds(0.4);
    PlayState(ObjectOf(objectiveIcon), kRotateState);
    co_await engine::WaitSeconds(0.2);
    PlayState(ObjectOf(objectiveText), kRotateState);
    co_await engine::WaitSeconds(0.4);
    PlayState(ObjectOf(limitIcon), kRotateState);
    PlayState(ObjectOf(limitText), kRotateState);
    // The panel starts hiding together with the limit's turn, 0.2 s before the first icon leaves.
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(kHideState);
    }
    co_await engine::WaitSeconds(0.2);

    // The amounts have no place to fly to, so they vanish just before the icons set off.
    for (engine::Object* label : {ObjectOf(objectiveText), ObjectOf(limitText)}) {
        if (label) {
            label->SetActive(false);
        }
    }
    FlyTo(ObjectOf(conditionIcon), conditionTopBar.Get(), engine::Ease::InQuint, true);
    // Each flight starts as the one before it ends. The wait also runs when the condition is
    // hidden, so the other icons keep their timing.
    co_await engine::WaitSeconds(kFlightTime);
    FlyTo(ObjectOf(objectiveIcon), objectiveTopBar.Get(), engine::Ease::InQuad, false);
    co_await engine::WaitSeconds(kFlightTime);
    FlyTo(ObjectOf(limitIcon), limitTopBar.Get(), engine::Ease::InQuad, false);
}

void GoalsTarget::FlyTo(engine::Object* icon, engine::Object* target, engine::Ease ease, bool named)
{
    if (!icon) {
        return;
    }
    // With nowhere to land, the icon is hidden at once, or it would stay on screen until the popup
    // is removed.
    if (!target) {
        icon->SetActive(false);
        return;
    }
    engine::Engine& engine = GetEngine();
    // Both live on screen canvases: fly by the offset between their screen centres.
    const engine::Vec2 from = engine::UiTree::ScreenRectOf(*icon).Center();
    const engine::Vec2 to = engine::UiTree::ScreenRectOf(*target).Center();
    const float scale = engine.GetView().UiScale();
    const engine::Vec3 start = icon->LocalPosition();
    // Dividing by the UI scale turns pixels into canvas units, and y is subtracted because screen
    // y and local y run in opposite directions. With scale 2, going from (100, 500) to (300, 100)
    // moves the icon by +100 in x and +200 in y.
    const engine::Vec3 end{start.x + (to.x - from.x) / scale, start.y - (to.y - from.y) / scale, start.z};
    // The callbacks run on later frames, when the icon or the top bar element may be gone, so they
    // hold weak references and check them at each use.
    engine::WeakRef<engine::Object> flying(icon);
    engine::WeakRef<engine::Object> landing(target);
    engine::TweenRef flight = engine.Tweens()
                                  .Vector3(*this, start, end, kFlightTime,
                                           [flying](engine::Vec3 position) {
                                               if (engine::Object* object = flying.Get()) {
                                                   object->SetLocalPosition(position);
                                               }
                                           })
                                  .SetEase(ease)
                                  .OnComplete([flying, landing] {
                                      if (engine::Object* object = flying.Get()) {
                                          // The flying copy disappears in the same step as the top
                                          // bar icon starts its pulse, so one seems to turn into
                                          // the other.
                                          object->SetActive(false);
                                      }
                                      PlayState(landing.Get(), kScaleState);
                                  });
    if (named) {
        flight.SetKey(engine::KeyText() << "goal" << engine.Time().Time());
    }
}

void GoalsTarget::DestroyBlankLayer()
{
    if (engine::Object* layer = blankLayer.Get()) {
        layer->Destroy();
    }
}

}  // namespace game
