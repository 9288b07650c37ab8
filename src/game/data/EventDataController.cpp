/*
 * Keeps the progress of the weekly event restaurants 51 and 52 in a save file apart from the
 * regular progress. Start claims the instance, binds and checks the file and moves the two week
 * stamps on; LoadData reads the event restaurants and then the record that depends on them.
 * Changes end in SaveData, which refuses to write while gameData is still the placeholder, so a
 * record has to be loaded or built first. The reward progress lives in the settings store instead
 * of the file, which is why the resets touch both places.
 */
#include "game/data/EventDataController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {

namespace {

using Source = FirebaseServiceController::ConfigSource;

// Event restaurants are numbered from 51; a remote table cannot make the loop run away.
constexpr int kLastEventChapter = 150;

// RewardKey(51) gives "event_res_reward_progress_51", so each event has a settings entry of its
// own.
std::string RewardKey(int chapterId)
{
    return std::string(EventDataController::kRewardProgressKeyPrefix) + std::to_string(chapterId);
}

}  // namespace

EventDataController* EventDataController::Instance(engine::Engine& engine)
{
    return engine.Instance<EventDataController>();
}

engine::Engine& EventDataController::StoreEngine() const
{
    return GetEngine();
}

// Gives the time relative to the time base of the progress store, by subtracting DataController's
// offset from the UTC time. The week stamps and new event records both use this value.
double EventDataController::Now() const
{
    const auto* clock = GetEngine().Service<services::WallClock>();
    if (!clock) {
        LOG_WARNING << "No wall clock service; the event store reads the time as the start of the time base";
        return 0.0;
    }
    return clock->UtcNow() - DataController::kTimeBaseEpochOffset;
}

// --- Start step and weekly reset ---------------------------------------------

void EventDataController::Start()
{
    // The claim comes before any work on the file or the settings. A copy that loses it returns
    // here with m_passive set, so it neither binds the save file nor moves the stamps, and
    // OnApplicationQuit skips its save.
    if (!GetEngine().ClaimInstance(*this)) {
        m_passive = true;
        LOG_INFO << "An event store already runs; the copy on " << DebugName() << " stays passive";
        return;
    }
    if (const auto* files = GetEngine().Service<services::Files>()) {
        // Binding gives the save file its place; LoadData and the path below rely on it. The check
        // parses the text only to see whether it can be read and drops the result, so gameData is
        // still the placeholder afterwards.
        m_saveFile.Bind(*files);
        // Before the weekly reset can write over it, and before the login screen tells the player.
        m_saveFile.Check(*files, [](const std::string& text) { GameData::FromJsonText(text); });
    } else {
        LOG_ERROR << "No file service; the event store keeps progress in memory only";
    }
    dataPath = m_saveFile.Path();

    // The settings store keeps stamps in single precision, so the week is judged in it too.
    // Each event runs its own week: a new week of one leaves the other's progress alone.
    const auto now = static_cast<float>(Now());
    // Both stamps are tested, one after the other, since both weeks can end between two starts. If
    // both are due, the first ResetEvent loads the record and the second one works on the record
    // already in memory.
    if (AdvanceStamp(EVENT_TIME_STAMP, now)) {
        ResetEvent(kFirstEventChapter);
    }
    if (AdvanceStamp(EVENT_TIME_STAMP_2, now)) {
        ResetEvent(kSecondEventChapter);
    }
    GetObject().DontDestroyOnLoad();
}

bool EventDataController::AdvanceStamp(std::string_view key, float now)
{
    auto* settings = GetEngine().Service<services::SettingsStore>();
    if (!settings) {
        LOG_WARNING << "No settings store; the event week of " << key << " is not checked";
        return false;
    }
    // A missing stamp reads as now, so the elapsed time is 0 and the event is not reset.
    const float stamp = settings->GetFloat(key, now);
    const float elapsed = now - stamp;
    if (elapsed < 0.0f) {
        // A stamp ahead of the clock (a clock set back): reset once and start the week now,
        // rather than wiping the event at every start until the clock catches up.
        LOG_INFO << "Event start " << key << " lies in the future; the event restarts now";
        settings->SetFloat(key, now);
        return true;
    }
    // Exactly one week is not yet due; the elapsed time has to exceed it.
    if (elapsed > kWeekSeconds) {
        // The stamp moves by whole weeks so that the weekly rhythm is kept whenever the player
        // returns. With stamp 1000000 and now 2500000 the elapsed time is 1500000 seconds, about
        // 2.48 weeks. That is cut to 2, and the new stamp is 1000000 + 1209600 = 2209600. The
        // missed weeks lead to a single reset, and the remaining 290400 seconds already count
        // towards the current week.
        const float weeks = std::trunc(elapsed / kWeekSeconds);
        settings->SetFloat(key, stamp + weeks * kWeekSeconds);
        return true;
    }
    return false;
}

// Starts both events anew. The value -1 is also the default that HasRestaurantRewarded reads for a
// missing entry, so a reset event looks like one that was never rewarded.
void EventDataController::ResetData()
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(RewardKey(kFirstEventChapter), -1);
        settings->SetInt(RewardKey(kSecondEventChapter), -1);
    }
    // Has to come before SaveData, which writes gameData and refuses to write a placeholder.
    gameData = BuildNewRecord();
    SaveData();
}

// Swaps out only the states that belong to the given chapter, using a fresh record as the source
// of the new ones. The reward progress is reset first because it does not depend on the record.
void EventDataController::ResetEvent(int chapter)
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(RewardKey(chapter), -1);
    }
    if (!gameData.IsLoadedOrMade()) {
        // The other event's progress is in the file: read it before writing the record back.
        LoadData();
    }
    // Built after the load above, because BuildNewRecord works from eventRestaurantDatas, which
    // LoadData fills. Built earlier, the fresh record could lack the states that are to be copied.
    const GameData fresh = BuildNewRecord();
    const RestaurantData* restaurant = GetRestaurantById(chapter);
    // Machine and ingredient states are matched by id, so the restaurant's configuration decides
    // which ones belong to the event. For a chapter without a configuration nothing matches, and
    // those states stay as they are.
    auto ofEvent = [&](const auto& state) {
        if (!restaurant) {
            return false;
        }
        return restaurant->IsMachineId(state.id) ||
               std::any_of(restaurant->ingredients.begin(), restaurant->ingredients.end(),
                           [&](const IngredientData& ingredient) { return ingredient.id == state.id; });
    };
    // Removes the event's old states and appends the fresh ones. The states of the other event
    // keep their values and their relative order, while the renewed ones move to the end: for
    // chapter 51, the levels 51-1, 52-1 become 52-1, 51-1.
    auto replace = [&](auto& states, const auto& freshStates, auto belongs) {
        std::erase_if(states, belongs);
        for (const auto& state : freshStates) {
            if (belongs(state)) {
                states.push_back(state);
            }
        }
    };
    replace(gameData.levelStates, fresh.levelStates, [chapter](const LevelState& state) {
        return state.chapterId == chapter;
    });
    replace(gameData.machineStates, fresh.machineStates, ofEvent);
    replace(gameData.ingredientStates, fresh.ingredientStates, ofEvent);
    SaveData();
}

GameData EventDataController::BuildNewRecord() const
{
    std::vector<LevelData> levels;
    if (const auto* files = GetEngine().Service<services::Files>()) {
        // Event levels come straight from their own folder, not through the level catalogue.
        // Without a file service the record is built with no levels.
        levels = LevelDataController::ReadLevelFolder(*files, LevelDataController::kEventLevelsFolder);
    }
    AchivementDatas achievements;
    if (const auto* controller = AchivementController::Instance(GetEngine())) {
        achievements = controller->GetDefaultAchievement();
    }
    return GameData(itemsData, eventRestaurantDatas, levels, Now(), std::move(achievements));
}

// --- Loading and saving ------------------------------------------------------

std::vector<RestaurantData> EventDataController::ReadEventRestaurants() const
{
    engine::Engine& engine = GetEngine();
    std::vector<RestaurantData> result;
    // Reads 51, 52 and so on until the first text that is missing or too short. A gap ends the
    // list: if 52 is absent, 53 is not looked at.
    for (int n = kFirstEventChapter; n <= kLastEventChapter; ++n) {
        const std::string key = "res_config_" + std::to_string(n);
        // The key has the same form as a regular restaurant's; this getter differs in the built-in
        // folder it falls back to.
        const std::optional<std::string> text = FirebaseServiceController::GetEventRestaurantData(engine, key);
        if (!text || text->size() <= FirebaseServiceController::kMinRestaurantTextLength) {
            break;
        }
        std::optional<RestaurantData> record = RestaurantData::FromJsonForKey(*text, key, n);
        if (!record) {
            LOG_WARNING << "Event configuration " << key
                        << " cannot be read as a restaurant; reading the built-in text";
            const std::optional<std::string> builtIn =
                FirebaseServiceController::GetEventRestaurantData(engine, key, Source::BuiltIn);
            if (builtIn && builtIn->size() > FirebaseServiceController::kMinRestaurantTextLength) {
                record = RestaurantData::FromJsonForKey(*builtIn, key, n);
            }
        }
        if (!record) {
            LOG_ERROR << "No readable event restaurant " << key << "; the event list ends before it";
            break;
        }
        result.push_back(std::move(*record));
    }
    return result;
}

void EventDataController::LoadData()
{
    try {
        // Read before the save file, because both the update of a loaded record and a new record
        // need this list. The assignment happens after the whole list was read, so an exception
        // keeps the old one.
        eventRestaurantDatas = ReadEventRestaurants();
    } catch (const std::exception& error) {
        LOG_ERROR << "Reading the event restaurants failed (" << error.what() << "); keeping the old list";
    }

    const auto* files = GetEngine().Service<services::Files>();
    if (!files || !m_saveFile.IsBound()) {
        LOG_ERROR << "The event save file has no place; starting a new event record in memory";
        gameData = BuildNewRecord();
        return;
    }
    const SaveFile::LoadOutcome outcome = m_saveFile.Load(*files, [&](const std::string& text) {
        // The loaded record is updated to the current event tables in a local variable and moved
        // into gameData last, so an exception in between leaves the old record in place.
        GameData loaded = GameData::FromJsonText(text);
        AchivementDatas achievements;
        if (const auto* controller = AchivementController::Instance(GetEngine())) {
            achievements = controller->GetDefaultAchievement();
        }
        loaded.UpdateGameData(itemsData, eventRestaurantDatas,
                              LevelDataController::ReadLevelFolder(*files, LevelDataController::kEventLevelsFolder),
                              achievements);
        gameData = std::move(loaded);
    });
    // NewSave goes through ResetData, which also clears the reward progress of both events and
    // writes the file. NewSaveInMemory only replaces the record and writes nothing here.
    if (outcome == SaveFile::LoadOutcome::NewSave) {
        ResetData();
    } else if (outcome == SaveFile::LoadOutcome::NewSaveInMemory) {
        gameData = BuildNewRecord();
    }
}

bool EventDataController::SaveData()
{
    if (!gameData.IsLoadedOrMade()) {
        // Before the load the store holds only a placeholder; writing it would wipe the event progress.
        LOG_WARNING << "Not saving " << kSaveFileName << ": no event record was loaded or made yet; the file is kept";
        return false;
    }
    const auto* files = GetEngine().Service<services::Files>();
    if (!files) {
        LOG_ERROR << "No file service; " << kSaveFileName << " is not written";
        return false;
    }
    return m_saveFile.Write(*files, gameData.ToJsonText());
}

void EventDataController::OnApplicationQuit()
{
    if (m_passive) {
        return;
    }
    // A run that quits before Play never loaded the event record: the file keeps what it holds.
    if (!gameData.IsLoadedOrMade()) {
        LOG_DEBUG << "Quitting before the event record was loaded; " << kSaveFileName << " is left as it is";
        return;
    }
    SaveData();
}

// --- Event-only operations ---------------------------------------------------

void EventDataController::SetMachineLevel(int machineId, int level, int timeStamp, bool isUpgraing)
{
    // The new state counts in memory even when the write that follows fails, as its result is not
    // passed on.
    gameData.SetMachineState(machineId, level, timeStamp, isUpgraing);
    SaveData();
}

// Tests for equality, not for "at least". After SetRestaurantRewarded(51, 2) the answer is true
// for progress 2 and false for 1 and 3. Without a settings store the answer is false.
bool EventDataController::HasRestaurantRewarded(int chapterId, int _progress) const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    return settings && settings->GetInt(RewardKey(chapterId), -1) == _progress;
}

void EventDataController::SetRestaurantRewarded(int chapterId, int progress)
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        // Overwrites the previous value, so only the progress stored last is remembered.
        settings->SetInt(RewardKey(chapterId), progress);
    } else {
        LOG_WARNING << "No settings store; the event reward of restaurant " << chapterId << " is not kept";
    }
}

std::optional<int> EventDataController::LevelKeyRequirement(int chapter, int levelId)
{
    auto* catalogue = LevelDataController::Instance(GetEngine());
    if (!catalogue) {
        LOG_WARNING << "No level catalogue; event level " << chapter << "-" << levelId << " counts as keyless";
        return std::nullopt;
    }
    return catalogue->GetEventLevelData(chapter, levelId).key;
}

}  // namespace game
