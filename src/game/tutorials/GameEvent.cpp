/*
 * Keeps the completion state of one-time tips and connects them to the message bus. LoadFromJson
 * fills isCompleted from the id list in the shared save or, failing that, from a legacy file per
 * event; SaveToJson appends the id to the same list. Finishing goes through UnRegister, which
 * saves before it unsubscribes. Bind has to come first: without an engine, loading, saving and
 * subscribing quietly do nothing.
 */
#include "game/tutorials/GameEvent.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/JsonFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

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
    // Compared instead of subtracted, since the difference of two far-apart ids could overflow.
    return id < other->id ? -1 : (id > other->id ? 1 : 0);
}

// Subscribes whatever isCompleted says, so a caller that wants finished tips silent has to check
// the flag first.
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
    // An unfinished event gets no store and returns below, so unregistering it writes nothing to
    // the save.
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
    // Dropping the leading slash makes the path relative: a record named Toss gives
    // GameEvent/Tutorials/Toss.gev.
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
    // Set before UnRegister, because SaveToJson passes over an event that isn't completed.
    isCompleted = true;
    UnRegister();
}

std::string GameEvent::Translate(std::string_view key) const
{
    const auto* localization = m_engine->Service<services::Localization>();
    // A key without a translation comes back as itself.
    return localization && localization->HasKey(key) ? localization->Get(key) : std::string(key);
}

void GameEvent::LogNamed(std::string_view event, int parameter) const
{
    // The number becomes the parameter's name and the value is a constant 1, so parameter 3 is
    // logged as "3" with value 1.
    FirebaseServiceController::LogEvent(*m_engine, event, {{std::to_string(parameter), std::int64_t{1}}});
}

}  // namespace game
