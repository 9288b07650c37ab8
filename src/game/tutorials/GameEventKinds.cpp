/*
 * Turns bus messages into tip panels. Each Handle reads the payload items it needs by position and
 * type, returns without effect if they don't fit, and otherwise spawns its panel. The one-time
 * kinds also set isCompleted and unregister, which stores their id; the violation tip stays
 * subscribed. The violation, food toss, food and heart tips first give way to a running scripted
 * tutorial.
 */
#include "game/tutorials/GameEvent.h"

#include <variant>

#include "game/core/Message.h"
#include "game/core/UIController.h"
#include "game/kitchen/Machine.h"
#include "game/play/GameController.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "platform/engine/Engine.h"

// The kinds of game events, and the base's helpers that reach into the level and the menu: kept apart from
// the base so the progress store's code links without the level's.
namespace game {
namespace {

// A payload item of the type a kind reads; a missing or mistyped one makes the event ignore the message.
template <typename T>
const T* Item(const Message& message, std::size_t index)
{
    // The bounds check comes first, since get_if guards only against a wrong type. It matches the
    // held type exactly and converts nothing between number types.
    return index < message.data.size() ? std::get_if<T>(&message.data[index]) : nullptr;
}

}  // namespace

void GameEvent::SetCanBack(bool canBack) const
{
    if (UIController* registry = UIController::Instance(*m_engine)) {
        registry->SetCanBack(canBack);
    }
}

bool GameEvent::ScriptedTutorialRunning() const
{
    // No controller in the scene counts as no tutorial, so the tips are free to show.
    const auto* flow = m_engine->FindObjectOfType<GameController>();
    return flow && flow->InScriptedTutorial();
}


namespace {

// The keys are looked up letter for letter, odd spelling included, so a change here needs the same
// change in the translations. An unknown condition gives an empty key, for which the caller passes
// an empty text without a lookup.
std::string_view ConditionKey(int condition)
{
    switch (condition) {
    case 1: return "tut_burned_condidtion";
    case 2: return "tut_throw_condidtion";
    case 3: return "tut_cus_leave_condition";
    default: return {};
    }
}

std::string_view ViolateKey(int condition)
{
    switch (condition) {
    case 1: return "tut_burn_violate";
    case 2: return "tut_throw_violate";
    case 3: return "tut_cus_leave_violate";
    default: return {};
    }
}

}  // namespace

void ConditionTutorial::Handle(const Message& message)
{
    // The condition is the third item of this payload, while TimeLimitTutorial reads its limit
    // from the second.
    const std::int32_t* type = Item<std::int32_t>(message, 2);
    if (!type || *type != condition) {
        return;
    }
    // Has to be set before UnRegister, which saves completed events only; otherwise the tip would
    // be back after the next load.
    isCompleted = true;
    const std::string_view key = ConditionKey(*type);
    ConditionTutorialPanelController::Spawn(Engine(), conditionTutorialTemplate,
                                            key.empty() ? std::string() : Translate(key));
    UnRegister();
}

void TimeLimitTutorial::Handle(const Message& message)
{
    const std::int32_t* type = Item<std::int32_t>(message, 1);
    if (!type || *type != limit) {
        return;
    }
    // Back is turned off before the panel opens, and this handler leaves it off.
    SetCanBack(false);
    isCompleted = true;
    ConditionTutorialPanelController::Spawn(Engine(), conditionTutorialTemplate, Translate("tut_time_limit"));
    LogNamed("tut_limit_violate", limit);
    UnRegister();
}

void ConditionViolateTutorial::Handle(const Message& message)
{
    // A message dropped here costs just this one showing, as the event stays subscribed and the
    // next violation is tried afresh.
    if (ScriptedTutorialRunning()) {
        return;
    }
    const std::int32_t* type = Item<std::int32_t>(message, 0);
    const engine::Vec3* where = Item<engine::Vec3>(message, 1);
    if (!type || !where || *type != condition) {
        return;
    }
    const std::string_view key = ViolateKey(*type);
    ConditionViolatePanelController::Spawn(Engine(), conditionViolateTutorialTemplate, *where,
                                           key.empty() ? std::string() : Translate(key));
    LogNamed("tut_condition_violate", condition);
}

void FoodTossTutorial::Handle(const Message& message)
{
    if (ScriptedTutorialRunning()) {
        return;
    }
    const auto* sender = Item<engine::WeakRef<engine::Component>>(message, 2);
    // The sender is held weakly and typed as a plain component. An empty reference, a destroyed
    // object and a sender that isn't a Machine all end as null, and the tip waits for another
    // burn.
    Machine* station = sender ? dynamic_cast<Machine*>(sender->Get()) : nullptr;
    if (!station) {
        return;
    }
    isCompleted = true;
    FoodTossTutorialPanel::Spawn(Engine(), foodTossTutorialTemplate, *station);
    LogNamed("tut_food_burned", station->id);
    UnRegister();
}

void FoodTutorial::Handle(const Message& message)
{
    // Returning before anything is marked keeps the tip subscribed, so a later order of the dish
    // can still show it.
    if (ScriptedTutorialRunning()) {
        return;
    }
    const std::int32_t* food = Item<std::int32_t>(message, 0);
    const engine::Vec3* where = Item<engine::Vec3>(message, 1);
    if (!food || !where || *food != foodId) {
        return;
    }
    FoodTutorialPanel::SpawnFrom(Engine(), foodTutorialTemplate, *where);
    LogNamed("tut_food_first_time", foodId);
    // Sets the flag and unregisters in one call, with the same result as the two separate steps in
    // the other one-time kinds.
    Complete();
}

void HeartGoalTutorial::Handle(const Message& message)
{
    if (ScriptedTutorialRunning()) {
        return;
    }
    // There is no id to compare: a position as the first item is enough to trigger the tip.
    const engine::Vec3* where = Item<engine::Vec3>(message, 0);
    if (!where) {
        return;
    }
    SetCanBack(false);
    isCompleted = true;
    HeartTutorialPanel::Spawn(Engine(), heartTutorialTemplate, *where);
    UnRegister();
}

void PlayBtnTutorial::Handle(const Message& message)
{
    const std::int32_t* chosenChapter = Item<std::int32_t>(message, 0);
    const std::int32_t* chosenLevel = Item<std::int32_t>(message, 1);
    // Both numbers must match: with chapter 1 and level 3 set, a message carrying 1 and 4 is
    // ignored and the tip keeps waiting.
    if (!chosenChapter || !chosenLevel || *chosenChapter != chapter || *chosenLevel != level) {
        return;
    }
    SetCanBack(false);
    isCompleted = true;
    PlayBtnTutorialPanel::Spawn(Engine(), playBtnTutorialTemplate);
    UnRegister();
}

}  // namespace game
