/*
 * Keeps the state of one quest: its progress towards a threshold, its texts, its bus subscription
 * and its file. A quest becomes part of the set through Active and Register, and leaves it through
 * Deactive, which unsubscribes, clears and saves in one go. SaveToJson writes the whole definition
 * with the state, while LoadFromJson takes back just the count and the two flags, so edited
 * definitions take effect over old files. The threshold decides completion; the count may run past
 * it.
 */
#include "game/retention/Quest.h"

#include <algorithm>
#include <filesystem>

#include "game/core/MessageManager.h"
#include "game/retention/QuestController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

constexpr std::string_view kCompleteKey = "achi_complete";
constexpr std::string_view kCompleteFallback = "Completed";

std::string Translate(engine::Engine& engine, std::string_view key, std::string_view fallback)
{
    const auto* localization = engine.Service<services::Localization>();
    if (localization && !key.empty() && localization->HasKey(key)) {
        return localization->Get(key);
    }
    return std::string(fallback);
}

}  // namespace

int Quest::CompareTo(const Quest* other) const
{
    if (!other) {
        return 1;
    }
    // Compares instead of subtracting, since a difference of two ids could overflow.
    return id < other->id ? -1 : (id > other->id ? 1 : 0);
}

const engine::Trackable* Quest::HandleOwner() const
{
    return m_owner.Get();
}

std::string Quest::Name(engine::Engine& engine) const
{
    return Translate(engine, nameKey, defaultName);
}

std::string Quest::Description(engine::Engine& engine) const
{
    std::string text = Translate(engine, descriptionKey, description);
    const std::string threshold = std::to_string(rewardThreshold);
    // The search resumes behind the inserted digits, and each {0} is replaced: with a threshold of
    // 20, "{0} of {0}" becomes "20 of 20".
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + threshold.size())) {
        text.replace(at, 3, threshold);
    }
    return text;
}

std::string Quest::Progress(engine::Engine& engine) const
{
    if (IsCompleted()) {
        return Translate(engine, kCompleteKey, kCompleteFallback);
    }
    return std::to_string(count) + "/" + std::to_string(rewardThreshold);
}

float Quest::ProgressFraction() const
{
    // Keeps a zero divisor out of the division below. There, 5 of 20 gives 0.25, and 25 of 20 is
    // clamped from 1.25 to 1.
    if (rewardThreshold <= 0) {
        return 1.0f;
    }
    return std::clamp(static_cast<float>(count) / static_cast<float>(rewardThreshold), 0.0f, 1.0f);
}

void Quest::Register(MessageManager& bus, engine::Component& owner)
{
    // Set before subscribing, so HandleOwner already has an answer when the bus receives the
    // quest.
    m_owner = &owner;
    bus.AddSubcriber(messageType, *this);
    m_registered = true;
}

void Quest::UnRegister(MessageManager* bus)
{
    // Without a bus just the flag is cleared.
    if (bus) {
        bus->RemoveSubcriber(messageType, *this);
    }
    m_registered = false;
}

// Leaves the count as it is, so a quest that may carry old progress has to be reset first.
void Quest::Active(const services::Files& files)
{
    isActivated = true;
    SaveToJson(files);
}

void Quest::Deactive(MessageManager* bus, const services::Files& files)
{
    // Unsubscribed first, so no message can count into the state being cleared.
    UnRegister(bus);
    Reset();
    SaveToJson(files);
}

void Quest::Reset()
{
    count = 0;
    isClaimed = false;
    isActivated = false;
}

std::string Quest::FileName(std::string_view asset)
{
    std::string name(asset);
    std::replace(name.begin(), name.end(), ' ', '_');
    // substr(1) drops the folder's leading slash to make the path relative: "Serve Food" gives
    // "GameEvent/Quests/Serve_Food.quest". Asset names that differ just in blank against
    // underscore would share a file.
    return std::string(QuestController::SAVE_FOLDER.substr(1)) + name + std::string(kFileSuffix);
}

void Quest::WriteJson(json::Json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "tier", tier);
    json::Write(j, "coinReward", coinReward);
    json::Write(j, "rewardThreshold", rewardThreshold);
    json::Write(j, "count", count);
    json::Write(j, "tmpCount", tmpCount);
    json::Write(j, "isClaimed", isClaimed);
    json::Write(j, "isActivated", isActivated);
    json::Write(j, "nameKey", nameKey);
    json::Write(j, "defaultName", defaultName);
    json::Write(j, "descriptionKey", descriptionKey);
    json::Write(j, "description", description);
    json::Write(j, "messageType", static_cast<std::int32_t>(messageType));
    WriteOwnField(j);
}

bool Quest::SaveToJson(const services::Files& files) const
{
    const std::filesystem::path path = files.DataPath(FileName(assetName));
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    json::Json document = json::Json::object();
    WriteJson(document);
    // An existing folder is no error to create_directories; a failure to create it skips the
    // write.
    if (error || !files.WriteFileAtomic(path, document.dump(2))) {
        LOG_WARNING << "The file of quest " << id << " could not be written; its progress stays in memory";
        return false;
    }
    return true;
}

Quest::LoadResult Quest::LoadFromJson(const services::Files& files)
{
    const std::filesystem::path path = files.DataPath(FileName(assetName));
    if (path.empty() || !files.Exists(path)) {
        return LoadResult::Missing;
    }
    const std::optional<std::string> text = files.ReadFile(path);
    std::optional<json::Json> parsed = text ? json::Parse(*text, "quest file") : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        LOG_WARNING << "The file of quest " << id << " is unreadable; it is kept aside and the quest starts afresh";
        files.KeepAside(path);
        return LoadResult::Unreadable;
    }
    // Only the saved state: the definition's own fields always win over the file's.
    bool activated = isActivated;
    bool claimed = isClaimed;
    std::int32_t saved = count;
    json::Read(*parsed, "isActivated", activated);
    json::Read(*parsed, "isClaimed", claimed);
    json::Read(*parsed, "count", saved);
    isActivated = activated;
    isClaimed = claimed;
    // A negative count in the file, say -3, becomes 0.
    count = std::max(0, saved);
    tmpCount = count;
    return LoadResult::Loaded;
}

}  // namespace game
