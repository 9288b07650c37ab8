/*
 * Takes one level from a cold engine to a result record. Boot brings up the stores, StartLevel
 * records the chosen level and asks for its scene, StepFrame alternates bot and engine, and Result
 * reads the outcome; Play chains them in that order. Frame, panel and result steps all reach the
 * level through Flow, which stays null until the new scene's own flow exists. A failure before the
 * first level frame returns a message, while running out of time still returns a result, marked as
 * not finished.
 */
#include "game/bot/LevelBotRun.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/core/SceneController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/GameData.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/play/GameController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/GameScenes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"

namespace game {
namespace {

// A result panel the flow shows is open; an event panel, which has no open flag, counts once its object is shown.
bool IsPanelOpen(const engine::WeakRef<UIView>& ref)
{
    const UIView* panel = ref.Get();
    if (!panel) {
        return false;
    }
    // For these two panels their own flag decides, so an active object alone does not count as an
    // open result.
    if (const auto* win = dynamic_cast<const WinPanelController*>(panel)) {
        return win->IsOpen();
    }
    if (const auto* lose = dynamic_cast<const LosePanelController*>(panel)) {
        return lose->IsOpen();
    }
    return panel->IsActiveAndEnabled() && panel->GetObject().ActiveInHierarchy();
}

// The whole text must be one number: "12" passes, "12a" stops at the letter and fails, and "0",
// "-3" or a number too large for int fail too. On failure value may already be overwritten, as
// "12a" leaves 12 in it.
bool ParsePositive(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, code] = std::from_chars(text.data(), end, value);
    return !text.empty() && code == std::errc() && ptr == end && value > 0;
}

// Rounds up, so a time of 2.5 fixed steps gives 3 frames. The time must not be negative, as the
// result is unsigned.
std::uint64_t FramesFor(double seconds)
{
    return static_cast<std::uint64_t>(std::ceil(seconds / engine::Engine::kFixedStep));
}

// Every machine and ingredient of the restaurant at its top level, straight into the save, no deliveries.
// Ids are the restaurant's own (the content check holds them apart), so one state each is enough.
void UpgradeKitchen(GameData& save, const RestaurantData& restaurant)
{
    for (const MachineData& machine : restaurant.machines) {
        save.SetMachineState(machine.id, MachineData::kMaxLevel, 0, false);
    }
    for (const IngredientData& ingredient : restaurant.ingredients) {
        save.SetIngredientState(ingredient.id, IngredientData::kMaxLevel, 0, false);
    }
}

}  // namespace

bool LevelBotRequest::ParseLevel(std::string_view text, int& chapter, int& levelId)
{
    // Splits at the first dash, so "3-12" gives 3 and 12, while "3-1-2" leaves "1-2" as the second
    // half, which does not parse.
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return false;
    }
    // Parsed into locals first, so the caller's values change only when both halves are good.
    int c = 0;
    int l = 0;
    if (!ParsePositive(text.substr(0, dash), c) || !ParsePositive(text.substr(dash + 1), l)) {
        return false;
    }
    chapter = c;
    levelId = l;
    return true;
}

std::string LevelBotResult::ToJson() const
{
    // The ordered type writes the keys as inserted here; the plain json type would sort them.
    nlohmann::ordered_json line;
    line["level"] = std::to_string(chapter) + "-" + std::to_string(levelId);
    line["stage"] = stage;
    line["won"] = won;
    line["gold"] = gold;
    line["served"] = served;
    line["hearts"] = hearts;
    // Milliseconds are plenty, and keep float sums like 120.00000953674316 out of the line.
    line["seconds"] = std::round(seconds * 1000.0) / 1000.0;
    // The finished flag is not in the line, so a caller that cares about cut-off runs must look at
    // the field itself.
    return line.dump();
}

LevelBotRun::LevelBotRun(engine::Engine& engine, LevelBot::Config config) : m_engine(engine), m_bot(config) {}

bool LevelBotRun::Boot(std::string& error)
{
    if (m_booted) {
        return true;
    }
    engine::SceneManager& scenes = m_engine.Scenes();
    const std::string login(FirebaseServiceController::kLoginScene);
    const engine::Scene* active = scenes.ActiveScene();
    // Either scene means the start-up is under way, and loading the first scene again would
    // restart it.
    const bool startingUp = active && (active->Name() == kFirstScene || active->Name() == login);
    if (active && !startingUp && DataController::Instance(m_engine) && LevelDataController::Instance(m_engine)) {
        // Past the login step already (an earlier run, the menu): the save is loaded.
        m_booted = true;
        return true;
    }
    if (!startingUp) {
        scenes.LoadScene(std::string(kFirstScene));
    }
    // The start-up opens "Login" once the stores and the remote values are there.
    const std::uint64_t limit = FramesFor(kBootTimeout);
    // The goal is tested before the limit and the step, so a start-up already at the login scene
    // costs no frame, and a limit of N allows exactly N steps.
    for (std::uint64_t frame = 0;; ++frame) {
        const SceneController* loader = SceneController::Instance(m_engine);
        active = scenes.ActiveScene();
        // The login scene being active is not enough while a loader is still busy; having no
        // loader counts as not loading.
        if (DataController::Instance(m_engine) && LevelDataController::Instance(m_engine) && active &&
            active->Name() == login && !(loader && loader->IsLoading())) {
            break;
        }
        if (frame >= limit) {
            error = "the start-up did not reach \"" + login + "\" in " + std::to_string(kBootTimeout) + " s";
            return false;
        }
        m_engine.Step();
    }
    // What the login step's Play does, without the scene it would open: the bot opens its own level.
    DataController* store = DataController::Instance(m_engine);
    // Set before LoadData, so a scene asked for during the load meets this handler, which only
    // logs the name.
    store->SetSceneRequest([](const std::string& sceneName, bool) {
        LOG_DEBUG << "Level bot: the start-up's scene \"" << sceneName << "\" is not opened";
    });
    store->LoadData();
    SceneController::ConnectStore(*store);
    m_booted = true;
    return true;
}

bool LevelBotRun::StartLevel(const LevelBotRequest& request, std::string& error)
{
    const std::string name = std::to_string(request.chapter) + "-" + std::to_string(request.levelId);
    DataController* store = DataController::Instance(m_engine);
    LevelDataController* catalogue = LevelDataController::Instance(m_engine);
    if (!store || !catalogue) {
        error = "level " + name + " cannot start: the progress store or level catalogue is missing";
        return false;
    }
    const bool event = request.chapter >= EventDataController::kFirstEventChapter;
    EventDataController* events = event ? EventDataController::Instance(m_engine) : nullptr;
    // The casts give both branches one type. A null store stays null through them, so the check
    // below catches a missing event store.
    StoreQueries* queries = event ? static_cast<StoreQueries*>(events) : static_cast<StoreQueries*>(store);
    if (!queries) {
        error = "level " + name + " cannot start: the event store is missing";
        return false;
    }
    const RestaurantData* restaurant = queries->GetRestaurantById(request.chapter);
    if (!restaurant) {
        error = "unknown restaurant " + std::to_string(request.chapter);
        return false;
    }
    const int levels = queries->GetTotalLevelsPerRestaurant(request.chapter);
    // Levels count from 1, so the total is also the highest valid id.
    if (request.levelId > levels) {
        error = "restaurant " + std::to_string(request.chapter) + " has levels 1 to " + std::to_string(levels) +
                ", not " + std::to_string(request.levelId);
        return false;
    }
    const std::string scene = request.scene.empty() ? restaurant->sceneName : request.scene;
    // The last check before anything is written: a request turned down up to here leaves the save
    // and the catalogue as they were.
    if (!m_engine.Scenes().IsRegistered(scene)) {
        error = "level " + name + " plays in scene \"" + scene + "\", which is not registered";
        return false;
    }

    // The level start of the main menu, less the energy and boosters: the bot plays with none.
    queries->SetLevelState(request.chapter, request.levelId, request.stage);
    if (request.upgraded) {
        // The upgrades must go into the same store that answered the queries, or the level would
        // not see them.
        UpgradeKitchen(event ? events->gameData : store->gameData, *restaurant);
    }
    catalogue->SetCurrentLevel(request.chapter, request.levelId);
    // Cleared so that nothing left by a level before carries into this one.
    catalogue->items.clear();
    catalogue->lastestPassedLevel.reset();
    catalogue->collectedGold = 0;

    SceneController* loader = SceneController::Instance(m_engine);
    if (loader) {
        // A refusal returns before the run's own fields change, so they still describe the run
        // before.
        if (!loader->LoadScene(scene, false)) {
            error = "the scene loader refused \"" + scene + "\"";
            return false;
        }
    } else {
        m_engine.Scenes().LoadScene(scene);
    }
    m_request = request;
    m_bot.Reset();
    m_endedAt.reset();
    // The old scene's flow can still be found while the new scene loads. It is remembered here,
    // and the held one dropped, so that Flow searches again and passes over the old one.
    m_previousFlow = engine::WeakRef<GameController>(m_engine.FindObjectOfType<GameController>());
    m_flow = nullptr;
    m_started = true;
    m_startFrame = m_engine.Time().FrameCount();
    LOG_INFO << "Level bot: playing level " << name << " at stage " << request.stage << " in " << scene;
    return true;
}

void LevelBotRun::StepFrame()
{
    m_bot.Update(m_engine);
    m_engine.Step();
    const GameController* flow = Flow();
    // Only the first frame that sees the end sets the time; setting it again each frame would keep
    // the wait in IsResultShown from running out.
    if (m_started && !m_endedAt && flow && flow->HasGameEnded()) {
        m_endedAt = m_engine.Time().RealTime();
    }
}

GameController* LevelBotRun::Flow() const
{
    // Held once found, so the scene is searched only while the level loads.
    if (GameController* held = m_flow.Get()) {
        return held;
    }
    GameController* flow = m_engine.FindObjectOfType<GameController>();
    // Until the old flow is gone the search may return it, and that counts as not loaded yet.
    if (!flow || flow == m_previousFlow.Get()) {
        return nullptr;
    }
    m_flow = flow;
    return flow;
}

bool LevelBotRun::IsResultShown() const
{
    const GameController* flow = Flow();
    if (!m_started || !flow || !flow->HasGameEnded()) {
        return false;
    }
    if (IsPanelOpen(flow->winPanel) || IsPanelOpen(flow->losePanel)) {
        return true;
    }
    // One panel present is enough to rule out the timed route; the result then waits for that
    // panel to open.
    const bool noPanels = !flow->winPanel.Get() && !flow->losePanel.Get();
    // With the end first seen at real time 90, the result counts from 95 on, provided the customer
    // count is complete. The end time is set only in StepFrame, so frames must be run through it.
    return noPanels && m_endedAt && m_engine.Time().RealTime() - *m_endedAt >= kNoPanelWait &&
           flow->totalCustomerVisited >= flow->totalServerCustomer;
}

LevelBotResult LevelBotRun::Result() const
{
    LevelBotResult result;
    result.chapter = m_request.chapter;
    result.levelId = m_request.levelId;
    result.stage = m_request.stage;
    // Without a flow the outcome fields keep their defaults. With one this works in mid-level too,
    // giving the counts so far.
    if (const GameController* flow = Flow()) {
        result.won = flow->IsWon();
        result.gold = flow->totalGold;
        result.served = static_cast<int>(flow->servedFoods.size());
        result.hearts = flow->totalHeart;
        result.seconds = flow->playTime;
    }
    result.finished = IsResultShown();
    return result;
}

std::optional<LevelBotResult> LevelBotRun::Play(const LevelBotRequest& request, std::string& error)
{
    // StartLevel needs the stores that Boot brings up, and is skipped when Boot fails, so the
    // error is from the step that failed.
    if (!Boot(error) || !StartLevel(request, error)) {
        return std::nullopt;
    }
    const std::uint64_t limit = FramesFor(request.maxSeconds);
    // Frames spent loading the scene count towards the limit as well. The result is tested before
    // each step, so no frame runs after it shows.
    for (std::uint64_t frame = 0; frame < limit && !IsResultShown(); ++frame) {
        StepFrame();
    }
    LevelBotResult result = Result();
    if (!result.finished) {
        LOG_WARNING << "Level bot: level " << request.chapter << "-" << request.levelId << " showed no result in "
                    << request.maxSeconds << " s";
    }
    return result;
}

}  // namespace game
