#include "game/tutorials/GameEvent.h"

#include <algorithm>
#include <variant>
#include <vector>

#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/JsonFields.h"
#include "game/kitchen/Machine.h"
#include "game/play/GameController.h"
#include "game/tutorials/ConditionTutorialPanelController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// A payload item of the type a kind reads; a missing or mistyped one makes the event ignore the message.
template <typename T>
const T* Item(const Message& message, std::size_t index)
{
    return index < message.data.size() ? std::get_if<T>(&message.data[index]) : nullptr;
}

bool Listed(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

int GameEvent::CompareTo(const GameEvent* other) const
{
    if (!other) {
        return 1;
    }
    return id < other->id ? -1 : (id > other->id ? 1 : 0);
}

void GameEvent::Register()
{
    if (MessageManager* bus = m_engine ? MessageManager::Instance(*m_engine) : nullptr) {
        bus->AddSubcriber(messageType, *this);
    }
}

void GameEvent::UnRegister()
{
    SaveToJson();
    if (MessageManager* bus = m_engine ? MessageManager::Instance(*m_engine) : nullptr) {
        bus->RemoveSubcriber(messageType, *this);
    }
}

void GameEvent::SaveToJson()
{
    DataController* store = m_engine && isCompleted ? DataController::Instance(*m_engine) : nullptr;
    if (!store || Listed(store->GetTutorialData(), id)) {
        return;
    }
    store->GetTutorialData().push_back(id);
    store->SaveData(true);
}

void GameEvent::LoadFromJson()
{
    DataController* store = m_engine ? DataController::Instance(*m_engine) : nullptr;
    if (!store) {
        return;
    }
    std::vector<int>& done = store->GetTutorialData();
    if (Listed(done, id)) {
        isCompleted = true;
        return;
    }
    const auto* files = m_engine->Service<services::Files>();
    if (!files || name.empty()) {
        return;
    }
    const std::string relative = std::string(kFolder.substr(1)) + name + std::string(kFileSuffix);
    const std::filesystem::path path = files->DataPath(relative);
    if (path.empty() || !files->Exists(path)) {
        return;
    }
    const std::optional<std::string> text = files->ReadFile(path);
    const std::optional<json::Json> parsed = text ? json::Parse(*text, relative) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        return;
    }
    bool completed = false;
    json::Read(*parsed, "isCompleted", completed);
    if (completed) {
        // Stored with the next save of the progress.
        done.push_back(id);
        isCompleted = true;
    }
}

void GameEvent::Complete()
{
    isCompleted = true;
    UnRegister();
}

std::string GameEvent::Translate(std::string_view key) const
{
    const auto* localization = m_engine->Service<services::Localization>();
    return localization && localization->HasKey(key) ? localization->Get(key) : std::string(key);
}

void GameEvent::SetCanBack(bool canBack) const
{
    if (UIController* registry = UIController::Instance(*m_engine)) {
        registry->SetCanBack(canBack);
    }
}

bool GameEvent::ScriptedTutorialRunning() const
{
    const auto* flow = m_engine->FindObjectOfType<GameController>();
    return flow && flow->InScriptedTutorial();
}

void GameEvent::LogNamed(std::string_view event, int parameter) const
{
    FirebaseServiceController::LogEvent(*m_engine, event, {{std::to_string(parameter), std::int64_t{1}}});
}

// --- The kinds ---

namespace {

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
    const std::int32_t* type = Item<std::int32_t>(message, 2);
    if (!type || *type != condition) {
        return;
    }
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
    SetCanBack(false);
    isCompleted = true;
    ConditionTutorialPanelController::Spawn(Engine(), conditionTutorialTemplate, Translate("tut_time_limit"));
    LogNamed("tut_limit_violate", limit);
    UnRegister();
}

void ConditionViolateTutorial::Handle(const Message& message)
{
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
    Complete();
}

void HeartGoalTutorial::Handle(const Message& message)
{
    if (ScriptedTutorialRunning()) {
        return;
    }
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
    if (!chosenChapter || !chosenLevel || *chosenChapter != chapter || *chosenLevel != level) {
        return;
    }
    SetCanBack(false);
    isCompleted = true;
    PlayBtnTutorialPanel::Spawn(Engine(), playBtnTutorialTemplate);
    UnRegister();
}

}  // namespace game
