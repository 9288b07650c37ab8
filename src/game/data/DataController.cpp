/*
 * Runs the progress store's start, loading sequence, account changes, version comparison and time
 * conversions. Start claims the single instance and binds the save file; LoadData later fills the
 * record, brings up the other services in order and asks for the first scene. The preparation
 * steps go through RunStep, so one that throws does not stop those after it. Stored times count
 * seconds from 2000, while the save stamp counts local ticks from year 1.
 */
#include "game/data/DataController.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

#include "game/data/EventDataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/monetisation/IAPSilentProcesser.h"
#include "game/retention/PushNotification.h"
#include "game/retention/QuestController.h"
#include "game/tutorials/EventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {

namespace {

// Truncates toward zero; NaN reads as 0 and values beyond int saturate, so a broken
// time never becomes undefined behaviour.
int TruncToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    // The range is tested before the cast because converting a double outside int's range is
    // undefined. Infinities end here too: positive infinity gives the int maximum.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(t);
}

// A version part: decimal digits only.
std::optional<long long> ParseVersionPart(std::string_view part)
{
    if (part.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // from_chars accepts a leading minus sign, so "-1" has to be refused separately; "3b" is
    // refused because parsing ends before the text does.
    if (error != std::errc() || end != part.data() + part.size() || part.front() == '-') {
        return std::nullopt;
    }
    return value;
}

// Keeps empty pieces: "1..2" gives "1", "" and "2", and ParseVersionPart then refuses the middle
// one. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

}  // namespace

DataController* DataController::Instance(engine::Engine& engine)
{
    return engine.Instance<DataController>();
}

engine::Engine& DataController::StoreEngine() const
{
    return GetEngine();
}

// Nothing thrown by the step leaves this method, but nothing is rolled back either: whatever the
// step changed before throwing stays changed.
void DataController::RunStep(const char* what, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        LOG_ERROR << "Progress store: " << what << " failed (" << error.what() << "); going on";
    } catch (...) {
        LOG_ERROR << "Progress store: " << what << " failed; going on";
    }
}

// --- Lifecycle ---------------------------------------------------------------

void DataController::Start()
{
    // A copy that loses the claim returns before binding a save file or asking to survive scene
    // loads, and m_passive later keeps it from scheduling notifications on quit.
    if (!GetEngine().ClaimInstance(*this)) {
        m_passive = true;
        LOG_INFO << "A progress store already runs; the copy on " << DebugName() << " stays passive";
        return;
    }
    currentChapter = -1;
    if (const auto* files = GetEngine().Service<services::Files>()) {
        m_saveFile.Bind(*files);
        // A damaged save is found now, before the login screen, so the player hears of it there.
        m_saveFile.Check(*files, [](const std::string& text) { GameData::FromJsonText(text); });
    } else {
        LOG_ERROR << "No file service; the progress store keeps progress in memory only";
    }
    dataPath = m_saveFile.Path();
    GetObject().DontDestroyOnLoad();
}

void DataController::OnApplicationQuit()
{
    if (m_passive) {
        return;
    }
    // The save file is not written on quit; only the notifications are scheduled.
    if (auto* notification = GetObject().GetComponent<PushNotification>()) {
        notification->SetUpNotification();
    }
}

int DataController::DifficultyTier() const
{
    if (const auto* classify = PlayerClassifyController::Instance(GetEngine())) {
        return classify->GetPlayerTier();
    }
    // Without a classification running, its rule: no tier before the second restaurant.
    return currentChapter < PlayerClassifyController::kTierFromChapter ? 0 : gameData.PlayerTier();
}

void DataController::LoadData()
{
    // The record must be in place first, because PrepareGameData reads level 1-1's state from it
    // to choose the opening scene.
    LoadLocalData();
    PrepareGameData();
}

// --- Preparation -------------------------------------------------------------

void DataController::PrepareGameData()
{
    engine::Engine& engine = GetEngine();
    RunStep("loading the event store", [&] {
        if (auto* events = EventDataController::Instance(engine)) {
            events->LoadData();
        } else {
            LOG_WARNING << "No event store to load";
        }
    });
    RunStep("loading the player classification", [&] {
        if (auto* classify = PlayerClassifyController::Instance(engine)) {
            classify->LoadData();
        } else {
            LOG_WARNING << "No player classification to load";
        }
    });
    RunStep("starting the game events", [&] {
        if (auto* manager = engine.FindObjectOfType<EventManager>()) {
            manager->InitiateGameEvent();
        } else {
            LOG_WARNING << "No game-event manager in the scene";
        }
    });
    RunStep("starting the quests", [&] {
        if (auto* quests = QuestController::Instance(engine)) {
            quests->InitiateQuest();
        } else {
            LOG_WARNING << "No quest service to start";
        }
    });
    // Permission comes only after the event, classification and quest steps have been tried.
    // Moving it up would let pending purchases proceed before those services were started.
    RunStep("allowing pending purchases", [&] {
        if (auto* processer = engine.FindObjectOfType<IAPSilentProcesser>()) {
            processer->SetCanProcessIAP(true);
        }
    });
    RunStep("loading level 1-1", [&] {
        if (auto* catalogue = LevelDataController::Instance(engine)) {
            catalogue->LoadLevel(1, 1);
        } else {
            LOG_WARNING << "No level catalogue to load level 1-1 into";
        }
    });
    RunStep("opening the first scene", [&] {
        // A non-zero state for level 1-1 leads to the main menu with no save requested. Zero leads
        // straight into the first level, with a save, and the catalogue is pointed at 1-1 before
        // the scene is requested.
        if (gameData.GetLevelState(1, 1) != 0) {
            RequestScene(std::string(kMainMenuScene), false);
        } else {
            if (auto* catalogue = LevelDataController::Instance(engine)) {
                catalogue->SetCurrentLevel(1, 1);
            }
            RequestScene(std::string(kFirstLevelScene), true);
        }
    });
    RunStep("scheduling the notifications", [&] {
        if (auto* notification = GetObject().GetComponent<PushNotification>()) {
            notification->SetUpNotification();
        } else {
            LOG_DEBUG << "No notification service on the progress store's object";
        }
    });
}

void DataController::RequestScene(const std::string& sceneName, bool saveData)
{
    // A connected handler takes over the whole request, including the saving that saveData asks
    // for; the code below runs only when none is set.
    if (m_sceneRequest) {
        m_sceneRequest(sceneName, saveData);
        return;
    }
    // Saving comes before the registration check, so progress is written even when the scene turns
    // out to be unknown and the player stays put.
    if (saveData) {
        SaveData(false);
    }
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (!scenes.IsRegistered(sceneName)) {
        LOG_WARNING << "Scene " << sceneName << " is not registered; staying in the current scene";
        return;
    }
    scenes.LoadSceneAsync(sceneName);
}

// --- Reset and account ---------------------------------------------------------

void DataController::SaveUserID(const std::string& UserID)
{
    gameData.userID = UserID;
    // A second copy is kept outside gameData, because a load replaces the whole record, user id
    // included.
    m_handedUserID = UserID;
}

void DataController::ResetAllData()
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // Without a settings service the player counts as a guest, so nothing is erased.
    const int loginType = settings ? settings->GetInt(kLoginTypeKey, kLoginTypeGuest) : kLoginTypeGuest;
    if (loginType != kLoginTypeSocial) {
        LOG_INFO << "Clearing all data is for a signed-in player; a guest keeps the progress";
        return;
    }
    // Copied out before the next assignment overwrites the record; the new save then gets the same
    // id back, so the account stays attached to the progress.
    const std::string userID = gameData.userID;
    gameData = BuildNewSave();
    gameData.userID = userID;
    // The new record has to be written before LoadLocalData reads the file back, or the old
    // progress would return. Passing true also pushes the emptied record to the cloud.
    SaveData(true);
    LoadLocalData();
    PrepareGameData();
}

// --- Developer tools -----------------------------------------------------------

bool DataController::CheckDeviceId() const
{
    if (deviceIdData.CheckDeviceId(gameData.userID)) {
        return true;
    }
    const auto* device = GetEngine().Service<services::Device>();
    return device && deviceIdData.CheckDeviceId(device->UniqueIdentifier());
}

void DataController::CheatRuby()
{
    SetRuby(Ruby() + kCheatRuby);
    SaveData(true);
}

void DataController::CheatGold()
{
    SetGold(Gold() + kCheatGold);
    SaveData(true);
}

// --- Version check ---------------------------------------------------------------

bool DataController::CheckVersion() const
{
    const auto* device = GetEngine().Service<services::Device>();
    if (!device) {
        LOG_WARNING << "No device service; no newer version is reported";
        return false;
    }
    // The argument order matters: the running version goes first, and the result is true only when
    // the second one is higher.
    return IsNewerVersion(device->ApplicationVersion(), version.androidVersion);
}

bool DataController::IsNewerVersion(std::string_view local, std::string_view remote)
{
    // Returns quietly when no version is published; otherwise the empty text would become one
    // unreadable part and log a warning.
    if (remote.empty()) {
        return false;
    }
    const std::vector<std::string_view> localParts = SplitAtDots(local);
    const std::vector<std::string_view> remoteParts = SplitAtDots(remote);
    const std::size_t count = std::max(localParts.size(), remoteParts.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A part one version lacks reads as 0, so 1.2 and 1.2.0 are the same version.
        const std::optional<long long> l = i < localParts.size() ? ParseVersionPart(localParts[i]) : 0LL;
        const std::optional<long long> r = i < remoteParts.size() ? ParseVersionPart(remoteParts[i]) : 0LL;
        // Reached only while all earlier parts are equal, so "1.3.x" against "1.4" is settled at
        // the second part and "x" is never parsed. An unreadable part that is reached means no
        // update is reported.
        if (!l || !r) {
            LOG_WARNING << "Can't Parse!!!";
            return false;
        }
        // The first differing part decides. Local 1.9 against remote 1.10 compares 9 with 10 and
        // gives true, where comparing text would put "10" before "9".
        if (*l != *r) {
            return *l < *r;
        }
    }
    return false;
}

// --- Time base ---------------------------------------------------------------------

double DataController::Now() const
{
    const auto* clock = GetEngine().Service<services::WallClock>();
    if (!clock) {
        LOG_WARNING << "No wall clock service; the time reads as the start of the time base";
        return 0.0;
    }
    // UtcNow counts from 1970, so a clock reading of 946684860 becomes 60, one minute into 2000.
    return clock->UtcNow() - kTimeBaseEpochOffset;
}

std::int64_t DataController::LocalTicksNow() const
{
    const auto* clock = GetEngine().Service<services::WallClock>();
    if (!clock) {
        LOG_WARNING << "No wall clock service; the save time reads as 0";
        return 0;
    }
    const double localSeconds = clock->UtcNow() + clock->LocalOffsetSeconds();
    // The 1970 base is added as an integer after rounding. A double near 6.4e17 can only step by
    // 128 ticks, so adding it in floating point would lose precision. With UtcNow at 0 and a local
    // offset of 3600 seconds, 36000000000 ticks are added.
    return kTicksAt1970 + static_cast<std::int64_t>(std::llround(localSeconds * static_cast<double>(kTicksPerSecond)));
}

// The result counts from 2000-01-01, not 1970: midnight UTC on that day gives 0 and earlier times
// are negative. ConvertFromUnixTime is the inverse, so the two must keep using the same offset.
double DataController::ConvertToUnixTime(TimePoint dateTime)
{
    return dateTime.time_since_epoch().count() - kTimeBaseEpochOffset;
}

DataController::TimePoint DataController::ConvertFromUnixTime(double seconds)
{
    return TimePoint(std::chrono::duration<double>(seconds + kTimeBaseEpochOffset));
}

// Hours are not wrapped at a day, while GetMinutes and GetSeconds wrap at 60: 90061 seconds reads
// as 25, 1 and 1. Negative input keeps its sign, so -90 gives -1 minute and -30 seconds.
int DataController::GetHours(float seconds)
{
    return TruncToInt(seconds / 3600.0f);
}

int DataController::GetMinutes(float seconds)
{
    return TruncToInt(std::fmod(seconds / 60.0f, 60.0f));
}

int DataController::GetSeconds(float seconds)
{
    return TruncToInt(std::fmod(seconds, 60.0f));
}

}  // namespace game
