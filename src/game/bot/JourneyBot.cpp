/*
 * Plays the game through queued taps, scrolls and the back key until the restaurant named in the
 * config is open or the run gives up. Each Update picks one branch: a level in play, the menu or
 * the login scene. A level is recorded once when its result shows; the menu branch then clears
 * popups, claims deliveries, buys an upgrade and starts the next level. Such work spans many
 * updates: a step queues input, usually sets m_nextTap and returns, and a later update reads the
 * game's state afresh. Long waits are shortened by skipping JourneyClock forward.
 */
#include "game/bot/JourneyBot.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/menu/ItemBtnController.h"
#include "game/menu/KeyBoxBtnController.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/MainMenuController.h"
#include "game/play/GameController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/TipTemplates.h"
#include "game/tutorials/BreadMachineUpgradeTutorial.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/MainMenuScene.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "game/upgrades/UpgradeTabController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UiTree.h"

namespace game {
namespace {

constexpr double kSecondsPerHour = 3600.0;
// Clock skipped per real second while waiting: the energy display counts once a second.
constexpr double kWaitStep = 300.0;

// The unit is the number of steps per whole: with 100, 1.2345 becomes 123.45, rounds to 123 and
// returns as 1.23.
double Rounded(double value, double unit)
{
    return std::round(value * unit) / unit;
}

}  // namespace

JourneyClock::JourneyClock(const engine::Engine& engine, double utcStart)
    : m_engine(engine), m_start(utcStart), m_realAtStart(engine.Time().RealTime())
{
}

double JourneyClock::UtcNow() const
{
    // Real seconds since construction and skipped seconds add up: a start of 1000, 10 real seconds
    // and one skip of 300 give 1310.
    return m_start + (m_engine.Time().RealTime() - m_realAtStart) + m_skipped;
}

std::string JourneyBot::Level::ToJson() const
{
    // The result's own JSON is parsed back into an ordered object, so keys and hours follow its
    // fields in a fixed order.
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(result.ToJson());
    line["keys"] = keys;
    line["hours"] = Rounded(hours, 100.0);
    return line.dump();
}

JourneyBot::JourneyBot(engine::Engine& engine, JourneyClock& clock, Config config)
    : m_engine(engine), m_clock(clock), m_config(config)
{
    // The stuck timer counts from here, so time that passed before the bot existed is not held
    // against it.
    m_lastProgress = RealNow();
}

double JourneyBot::Hours() const
{
    return m_clock.Elapsed() / kSecondsPerHour;
}

double JourneyBot::RealNow() const
{
    return m_engine.Time().RealTime();
}

int JourneyBot::Wins() const
{
    return static_cast<int>(std::count_if(m_levels.begin(), m_levels.end(),
                                          [](const Level& level) { return level.result.won; }));
}

std::string JourneyBot::SummaryJson() const
{
    nlohmann::ordered_json line;
    line["until"] = m_config.until;
    line["reached"] = m_reached;
    line["levels"] = m_levels.size();
    line["wins"] = Wins();
    line["simulated_hours"] = Rounded(Hours(), 100.0);
    DataController* store = DataController::Instance(m_engine);
    line["gold"] = store ? store->Gold() : 0;
    line["rubies"] = store ? store->Ruby() : 0;
    return line.dump();
}

// The pause until the next tap starts only when the tap was queued. After a failure m_nextTap is
// unchanged, so a later update can try again at once.
bool JourneyBot::Tap(const engine::Object* object)
{
    if (!object || !m_engine.GetInput().QueueTap(*object)) {
        return false;
    }
    m_nextTap = RealNow() + m_config.tapGap;
    LOG_DEBUG << "Journey bot: tap " << object->Path();
    return true;
}

// True means that some tap was queued, not that the named object got it: when something covers the
// object, the tap goes to a button of the cover.
bool JourneyBot::TapNamed(const std::string& name)
{
    const engine::Object* object = m_engine.FindObject(name);
    if (!object) {
        return false;
    }
    if (Reachable(*object)) {
        return Tap(object);
    }
    return PressCoverOf(*object);
}

void JourneyBot::TapInList(const std::string& name, const std::string& list)
{
    if (const engine::Object* object = m_engine.FindObject(name)) {
        TapInList(*object, list);
    }
}

void JourneyBot::TapInList(const engine::Object& object, const std::string& list)
{
    // Scrolling comes last, because it cannot uncover an object that lies under a popup; it is for
    // rows outside the visible part of the list.
    if (Reachable(object)) {
        Tap(&object);
    } else if (!PressCoverOf(object)) {
        ScrollTowards(list, object);
    }
}

const engine::Button* JourneyBot::BestWayOn(const engine::Object* under)
{
    // The way on out of a popup or guide, best first.
    static constexpr std::array<std::string_view, 9> kWaysOn = {"Continue", "Claim", "Collect", "BoxButton", "Ok",
                                                               "Close",    "Later", "Next",    "Back"};
    // A free player watches no videos and pays nothing: the free-coin claim is a video.
    static constexpr std::array<std::string_view, 5> kPaid = {"Video", "Watch", "Buy", "Ads", "FreeCoinClaim"};
    // Lower is better, and 9, the length of the list, means unusable. Paid words are tested first,
    // so "FreeCoinClaimButton" gets 9 although it contains "Claim", while "CloseButton" gets 5.
    // Names match by part and by case.
    const auto rank = [](const std::string& name) {
        for (std::string_view paid : kPaid) {
            if (name.find(paid) != std::string::npos) {
                return static_cast<int>(kWaysOn.size());
            }
        }
        for (std::size_t i = 0; i < kWaysOn.size(); ++i) {
            if (name.find(kWaysOn[i]) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return static_cast<int>(kWaysOn.size());
    };
    const engine::Button* best = nullptr;
    // Starting at the unusable rank with a strict comparison keeps out buttons without a matching
    // name, and among equal ranks the first one found stays.
    int bestRank = static_cast<int>(kWaysOn.size());
    for (const engine::Button* button : m_engine.FindObjectsOfType<engine::Button>()) {
        const engine::Object& object = button->GetObject();
        const int r = rank(object.Name());
        if (r < bestRank && (!under || object.IsChildOf(under)) && Reachable(object)) {
            best = button;
            bestRank = r;
        }
    }
    return best;
}

bool JourneyBot::PressCoverOf(const engine::Object& wanted)
{
    engine::Vec2 screen;
    if (!m_engine.GetInput().ScreenPointOf(wanted, screen)) {
        return false;
    }
    // The raycast at the wanted object's own screen point tells what would really receive a tap
    // there.
    const engine::Graphic* hit = engine::UiTree::Raycast(m_engine, screen);
    if (!hit) {
        return false;
    }
    // The smallest part of the screen over the wanted object that holds a way on.
    for (const engine::Object* cover = &hit->GetObject(); cover; cover = cover->Parent()) {
        // The climb ends at the first object that also contains the wanted one. From there up, a
        // button may belong to the wanted object's own panel, and pressing it would not remove a
        // cover.
        if (cover == &wanted || wanted.IsChildOf(cover)) {
            return false;
        }
        if (const engine::Button* best = BestWayOn(cover)) {
            LOG_DEBUG << "Journey bot: " << cover->Path() << " is over " << wanted.Name() << "; pressing "
                      << best->GetObject().Name();
            return Tap(&best->GetObject());
        }
    }
    return false;
}

// Queues one notch per call and leaves m_nextTap alone, so the next update can scroll again until
// the target is reachable. With the list at y 400 and the target at y 900 the notch is -1.
void JourneyBot::ScrollTowards(const std::string& listName, const engine::Object& target)
{
    engine::Object* list = m_engine.FindObject(listName);
    engine::Vec2 listPoint;
    engine::Vec2 targetPoint;
    if (!list || !m_engine.GetInput().ScreenPointOf(*list, listPoint) ||
        !m_engine.GetInput().ScreenPointOf(target, targetPoint)) {
        return;
    }
    // Screen y grows downwards; a notch up brings earlier rows into sight.
    m_engine.GetInput().QueueScroll(listPoint, {0.0f, targetPoint.y > listPoint.y ? -1.0f : 1.0f});
}

// Ends the run for good: Update returns at once from now on. An empty problem logs nothing, as
// when the goal is reached.
void JourneyBot::Finish(bool reached, std::string problem)
{
    m_finished = true;
    m_reached = reached;
    m_problem = std::move(problem);
    if (!m_problem.empty()) {
        LOG_WARNING << "Journey bot: " << m_problem;
    }
}

void JourneyBot::NoteOpenRestaurants()
{
    DataController* store = DataController::Instance(m_engine);
    if (!store) {
        return;
    }
    for (const RestaurantData& restaurant : store->restaurantDatas) {
        // Only the first sighting is stored, so the hours stay those of the opening as the menu
        // noticed it, however often this runs.
        if (!m_openedAt.count(restaurant.id) && IsOpen(restaurant.id)) {
            m_openedAt[restaurant.id] = Hours();
        }
    }
}

void JourneyBot::Update()
{
    if (m_finished) {
        return;
    }
    // Tested before the loading check, so a scene load that never ends is caught too. Only a new
    // level or a recorded result renews m_lastProgress; taps in the menu do not, which lets a menu
    // that loops without starting a level run into this limit.
    if (RealNow() - m_lastProgress > m_config.stuckSeconds) {
        const UIController* registry = UIController::Instance(m_engine);
        const engine::Scene* active = m_engine.Scenes().ActiveScene();
        Finish(false, "nothing moved on for " + std::to_string(static_cast<int>(m_config.stuckSeconds)) +
                          " s in scene " + (active ? active->Name() : std::string("(none)")) + " with panel " +
                          std::to_string(registry ? static_cast<int>(registry->GetCurrentUi()) : -1) + " on top");
        return;
    }
    const SceneController* loader = SceneController::Instance(m_engine);
    if (loader && loader->IsLoading()) {
        return;
    }
    const engine::Scene* active = m_engine.Scenes().ActiveScene();
    const std::string scene = active ? active->Name() : std::string();
    // A level is recognised by its controller rather than by a scene name, and this is asked
    // first, so the names matter only outside a level.
    if (GameController* flow = m_engine.FindObjectOfType<GameController>()) {
        UpdateLevel(*flow);
    } else if (scene == MainMenuScene::kName) {
        UpdateMenu();
    } else if (scene == FirebaseServiceController::kLoginScene) {
        UpdateLogin();
    }
}

void JourneyBot::UpdateLogin()
{
    if (RealNow() >= m_nextTap) {
        TapNamed("Play");
    }
}

void JourneyBot::UpdateLevel(GameController& flow)
{
    // A controller other than the remembered one means a new level. The stage is read here, before
    // the level is played, because the record and the key count below need the value from before
    // the result.
    if (m_flow.Get() != &flow) {
        m_flow = &flow;
        m_recorded = false;
        m_bot.Reset();
        DataController* store = DataController::Instance(m_engine);
        m_levelStage = store ? store->GetLevelState(flow.levelData.chapter, flow.levelData.id) : 0;
        m_lastProgress = RealNow();
    }
    if (!flow.IsResultShown()) {
        m_bot.Update(m_engine);
        // This limit uses the level's own play time, apart from the stuck timer, which runs on
        // real time.
        if (flow.playTime > m_config.maxLevelSeconds) {
            Finish(false, "level " + std::to_string(flow.levelData.chapter) + "-" +
                              std::to_string(flow.levelData.id) + " showed no result");
        }
        return;
    }
    // The result stays on screen for many updates; the flag keeps the level from being recorded
    // and its loss counted more than once.
    if (!m_recorded) {
        m_recorded = true;
        m_lastProgress = RealNow();
        Level level;
        level.result.chapter = flow.levelData.chapter;
        level.result.levelId = flow.levelData.id;
        level.result.stage = m_levelStage;
        level.result.won = flow.IsWon();
        level.result.gold = flow.totalGold;
        level.result.served = static_cast<int>(flow.servedFoods.size());
        level.result.hearts = flow.totalHeart;
        level.result.seconds = flow.playTime;
        level.result.finished = true;
        // A win adds a key to the granted total only when it completes the level's last stage:
        // with stage 2 and a key value of 3, 2 + 1 matches and one is added; with stage 1 nothing
        // is.
        DataController* store = DataController::Instance(m_engine);
        // A win is credited by the menu; its key counts from there.
        level.keys = store ? store->GetTotalKeyGranted() + (level.result.won && m_levelStage + 1 ==
                                                                                     flow.levelData.key
                                                                 ? 1
                                                                 : 0)
                           : 0;
        level.hours = Hours();
        m_levels.push_back(level);
        const std::pair<int, int> played{level.result.chapter, level.result.levelId};
        if (level.result.won) {
            m_retry.reset();
            m_losses = 0;
        } else {
            // Counts losses in a row of the same level, so the comparison must come before m_retry
            // is overwritten. Losing 1-4 twice gives 2; losing 1-5 next starts again at 1, and a
            // win clears both fields.
            m_losses = m_retry == played ? m_losses + 1 : 1;
            m_retry = played;
        }
        if (onLevel) {
            onLevel(level);
        }
    }
    if (RealNow() < m_nextTap) {
        return;
    }
    // Leave for the menu: Continue after a win; after a loss the menu, to upgrade and retry.
    if (flow.IsWon()) {
        // The button may appear later than the result; until it is active nothing is tapped and
        // the next update looks again.
        const auto* win = dynamic_cast<const WinPanelController*>(flow.winPanel.Get());
        const engine::Button* next = win ? win->continueBtn.Get() : nullptr;
        if (next && next->GetObject().ActiveInHierarchy()) {
            Tap(&next->GetObject());
        }
    } else if (const auto* lose = dynamic_cast<const LosePanelController*>(flow.losePanel.Get())) {
        const engine::Object* menu = lose->upgradeBtn.Get();
        if (menu && menu->ActiveInHierarchy()) {
            Tap(menu);
        }
    }
}

// True means this update is spent, by an input or by waiting, and UpdateMenu must stop there.
// False means that no popup stands in the way of the planned menu work.
bool JourneyBot::HandlePopup()
{
    // A guide's pointer (or the play tip's) is followed as a new player would: its button is what the hand
    // points at.
    for (const std::string_view name : {GuideTemplates::kGuideButton, TipTemplates::kTipButton}) {
        if (engine::Object* pointer = m_engine.FindObject(name); pointer && Reachable(*pointer)) {
            Tap(pointer);
            // Set here as well, so the pause holds even when the tap could not be queued.
            m_nextTap = RealNow() + m_config.tapGap;
            return true;
        }
    }
    // A guide whose pointer is still to show is waited for a while, as a player would, rather than left.
    for (MenuGuide* guide : m_engine.FindObjectsOfType<MenuGuide>()) {
        // A guide that has ended needs no waiting, and one with a current pointer is past the
        // stage this loop waits for.
        if (guide->Ended() || guide->Current()) {
            continue;
        }
        // The wait is timed from the moment a different guide is seen. After kGuideWait real
        // seconds the guide no longer holds back the steps below.
        if (m_pendingGuide.Get() != guide) {
            m_pendingGuide = guide;
            m_pendingSince = RealNow();
        }
        if (RealNow() - m_pendingSince < kGuideWait) {
            return true;
        }
    }
    // The delivered-item box: its box is tapped open.
    if (const auto* box = m_engine.FindObjectOfType<ItemDeliveredPanelController>(); box && box->IsOpen()) {
        TapNamed(std::string(DetailPanelTemplates::kDeliveredBoxButton));
        m_nextTap = RealNow() + 1.0;
        return true;
    }
    const UIController* registry = UIController::Instance(m_engine);
    const UIType top = registry ? registry->GetCurrentUi() : UIType::none;
    // The level selection panel is where the bot does its upgrades and starts levels, so it must
    // not be closed as a popup.
    if (top == UIType::none || top == UIType::SelectLevelPanel) {
        return false;
    }
    // Every other popup is taken as it comes: its way on, else the back key.
    if (const engine::Button* button = BestWayOn(nullptr)) {
        Tap(&button->GetObject());
        return true;
    }
    m_engine.GetInput().QueueBackKey();
    // The back key does not go through Tap, so its pause is set by hand; otherwise the key would
    // be queued again on the next update.
    m_nextTap = RealNow() + m_config.tapGap;
    LOG_DEBUG << "Journey bot: back key over panel " << static_cast<int>(top);
    return true;
}

bool JourneyBot::IsOpen(int chapter)
{
    // As the map shows it: enough keys, and the last key box of the restaurant before opened.
    DataController* store = DataController::Instance(m_engine);
    return store && store->IsRestaurantUnlocked(chapter) && store->KeyBoxChapter() >= chapter;
}

// Picks the newest open restaurant that still has keys to win, or the newest open one when none
// has. With 1 to 3 open, 3 complete and 2 at 38 of 40 keys, the answer is 2. It needs a data
// store, which UpdateMenu has checked.
int JourneyBot::ChooseChapter()
{
    DataController* store = DataController::Instance(m_engine);
    int newest = 1;
    // The climb stops at the first closed restaurant, so a later one is not considered even if it
    // would count as open by itself.
    while (newest < store->GetLastestChapter() && IsOpen(newest + 1)) {
        ++newest;
    }
    for (int chapter = newest; chapter >= 1; --chapter) {
        if (store->GetRestaurantKeyGranted(chapter) < store->GetTotalLevelsPerRestaurant(chapter)) {
            return chapter;
        }
    }
    return newest;
}

// Takes one step on one tab. True means that a step was taken or is awaited and the same tab needs
// another call; false means that no finished delivery is left to claim and the tab's cheapest
// affordable offer has been noted.
bool JourneyBot::WorkUpgradeTab(bool ingredient)
{
    DataController* store = DataController::Instance(m_engine);
    auto* panel = m_engine.FindObjectOfType<DetailPanelController>();
    UpgradeTabController* tab = nullptr;
    if (panel) {
        tab = ingredient ? static_cast<UpgradeTabController*>(panel->ActiveIngredientUpgrade())
                         : static_cast<UpgradeTabController*>(panel->ActiveMachineUpgrade());
    }
    // The tab has to be opened first; its tiles are read on a later update, once it is active.
    if (!tab) {
        TapNamed(std::string(ingredient ? DetailPanelTemplates::kIngredientTabButton
                                        : DetailPanelTemplates::kMachineTabButton));
        return true;
    }
    const std::string prefix = ingredient ? "IngredientTile_" : "MachineTile_";
    const std::vector<UpgradeTabController::Tile> tiles = tab->Tiles();
    const auto upgrading = [&](int id) {
        return ingredient ? store->IsIngredientUpgrading(id) : store->IsMachineUpgrading(id);
    };
    // A finished delivery first: its tile, Claim, then the box (handled as a popup).
    if (tab->DisplayUpgrading()) {
        const double now = store->Now();
        for (const UpgradeTabController::Tile& tile : tiles) {
            const int stamp = ingredient ? store->GetIngredientTimeStamp(tile.id) : store->GetMachineTimeStamp(tile.id);
            const int duration =
                ingredient ? store->GetIngredientDeliveredTime(tile.id) : store->GetMachineDeliveredTime(tile.id);
            // A delivery is finished only when more than its duration has passed. With a stamp of
            // 1000 and a duration of 60 it still runs at 1060 and is claimed from just after.
            // DeliveryRunning draws the same line, so the two cannot disagree.
            if (!upgrading(tile.id) || now - stamp <= duration) {
                continue;
            }
            // Claiming takes two updates: the tile is selected first, and the claim button is
            // pressed once the selection has taken effect.
            if (tab->selectedId != tile.id) {
                TapInList(prefix + std::to_string(tile.id), std::string(DetailPanelTemplates::kUpgradeTileList));
            } else if (engine::Object* claim = m_engine.FindObject("ClaimButton"); claim && Reachable(*claim)) {
                Tap(claim);
                m_nextTap = RealNow() + 1.0;
            } else {
                m_nextTap = RealNow() + m_config.tapGap;
            }
            return true;
        }
    }
    for (const UpgradeTabController::Tile& tile : tiles) {
        // The strict price comparison keeps the first of equally cheap tiles. With 500 gold and
        // prices of 700, 300 and 200, the first is skipped, 300 is noted and then replaced by 200.
        // A noted offer stays until m_cheapest is cleared.
        if (tile.unlocked && tile.level < UpgradeTabController::kMaxLevel && !upgrading(tile.id) &&
            tile.price <= store->Gold() && (!m_cheapest[ingredient] || tile.price < m_cheapest[ingredient]->price)) {
            m_cheapest[ingredient] = Offer{tile.id, tile.price};
        }
    }
    return false;
}

// Spread over several calls: open the tab, select the tile, press the button, then see on a later
// call that the upgrade is under way. True means the purchase is still in progress, false that
// there is nothing more to buy in this round.
bool JourneyBot::BuyCheapestUpgrade()
{
    std::optional<bool> ingredient;
    const auto machine = m_cheapest.count(false) ? m_cheapest[false] : std::nullopt;
    const auto food = m_cheapest.count(true) ? m_cheapest[true] : std::nullopt;
    // Equal prices go to the machine: with both at 200 the ingredient waits.
    if (machine && (!food || machine->price <= food->price)) {
        ingredient = false;
    } else if (food) {
        ingredient = true;
    }
    if (!ingredient) {
        return false;
    }
    DataController* store = DataController::Instance(m_engine);
    const Offer offer = *m_cheapest[*ingredient];
    const bool upgrading = *ingredient ? store->IsIngredientUpgrading(offer.id) : store->IsMachineUpgrading(offer.id);
    // The purchase is confirmed by the store's state, not by the tap. Clearing the offers
    // afterwards limits a round to one purchase and drops prices noted with more gold in hand.
    if (upgrading || store->Gold() < offer.price) {
        // Bought (the press went through), or no longer affordable.
        if (upgrading) {
            LOG_INFO << "Journey bot: bought the upgrade of " << (*ingredient ? "ingredient " : "machine ")
                     << offer.id << " for " << offer.price << " gold";
        }
        m_cheapest.clear();
        return false;
    }
    auto* panel = m_engine.FindObjectOfType<DetailPanelController>();
    UpgradeTabController* tab = nullptr;
    if (panel) {
        tab = *ingredient ? static_cast<UpgradeTabController*>(panel->ActiveIngredientUpgrade())
                          : static_cast<UpgradeTabController*>(panel->ActiveMachineUpgrade());
    }
    if (!tab) {
        TapNamed(std::string(*ingredient ? DetailPanelTemplates::kIngredientTabButton
                                         : DetailPanelTemplates::kMachineTabButton));
    } else if (tab->selectedId != offer.id) {
        TapInList((*ingredient ? "IngredientTile_" : "MachineTile_") + std::to_string(offer.id),
                  std::string(DetailPanelTemplates::kUpgradeTileList));
    } else if (engine::Object* buy = m_engine.FindObject("UpgradeButton"); buy && Reachable(*buy)) {
        Tap(buy);
    } else {
        // The button is not there to press: no purchase this time.
        m_cheapest.clear();
        return false;
    }
    return true;
}

// Works through its conditions in order: list open and at rest, key box, level choice, items,
// energy, deliveries, and last the play button. The first unmet one gets its step and ends the
// call, so a later update checks everything again from the top.
bool JourneyBot::StartLevel()
{
    DataController* store = DataController::Instance(m_engine);
    auto* selector = m_engine.FindObjectOfType<LevelSelectorController>();
    const engine::Object* list = selector ? selector->levelSelectPanel.Get() : nullptr;
    if (!selector || !list || !list->ActiveInHierarchy()) {
        TapNamed(std::string(DetailPanelTemplates::kLevelTabButton));
        return true;
    }
    // While the list scrolls, is locked or is already starting a level, a tap could miss its
    // target or come too late.
    if (selector->isScrollDirty || selector->isLockUI || selector->IsStarting()) {
        return true;
    }
    const int chapter = selector->Chapter();
    // A full key box is opened first: it pays its challenge box and reveals the next levels.
    if (const KeyBoxBtnController* box = selector->KeyBox();
        box && box->totalKeys >= box->totalLevels && !box->hasClickOpenBox && !box->isCollectingKey) {
        TapInList(box->GetObject(), "LevelList");
        return true;
    }
    // An opening box or a key still on its way is waited for, since the list can change when it is
    // done.
    if (const KeyBoxBtnController* box = selector->KeyBox(); box && (box->isCollectingKey || box->hasClickOpenBox)) {
        return true;
    }
    // A lost level is played again; else the one the list focuses.
    const int focus = m_retry && m_retry->first == chapter ? m_retry->second : selector->GetFocusLevelIndex();
    // The limit counts repeats, not attempts: with maxRetries at 3 the run goes on after the third
    // loss in a row and ends after the fourth.
    if (m_retry && m_losses > m_config.maxRetries) {
        Finish(false, "level " + std::to_string(m_retry->first) + "-" + std::to_string(m_retry->second) + " was lost " +
                          std::to_string(m_losses) + " times in a row");
        return true;
    }
    const LevelBtnController* chosen = selector->currentLevelBtn.Get();
    if (!chosen || chosen->chapter != chapter || chosen->index != focus) {
        engine::Object* button =
            m_engine.FindObject("LevelButton_" + std::to_string(chapter) + "_" + std::to_string(focus));
        // A level that the list does not contain cannot be scrolled to, so the run ends with a
        // clear message instead of waiting for the stuck timer.
        if (!button) {
            Finish(false, "the level list of restaurant " + std::to_string(chapter) + " shows no level " +
                              std::to_string(focus));
        } else {
            TapInList(button->Name(), "LevelList");
        }
        return true;
    }
    LevelDataController* catalogue = LevelDataController::Instance(m_engine);
    // Switches on one owned, unlocked item per update. An item that has become active no longer
    // passes the test, so repeated calls work through the reachable ones and then go on to the
    // energy check.
    for (ItemBtnController* toggle : m_engine.FindObjectsOfType<ItemBtnController>()) {
        const int id = toggle->itemId;
        if (store->IsItemUnlocked(id) && store->GetItemQuantity(id) > 0 && catalogue &&
            !catalogue->CheckItemActive(id) && Reachable(toggle->GetObject())) {
            Tap(&toggle->GetObject());
            return true;
        }
    }
    if (store->Energy() < 1) {
        WaitForEnergy();
        return true;
    }
    // Before a retry the upgrades on their way are waited for, and claimed.
    if (m_retry && DeliveryRunning(chapter)) {
        // Skips 300 seconds and returns to the delivery step, so a finished upgrade is claimed
        // before the level is tried again. A delivery with 700 seconds left takes three such
        // rounds.
        m_clock.Skip(kWaitStep);
        m_nextTap = RealNow() + 1.05;
        m_step = MenuStep::Deliveries;
        m_upgradeTab = 0;
        return true;
    }
    TapNamed(std::string(DetailPanelTemplates::kPlayButton));
    // The longer pause keeps the menu steps from acting again while the level start is under way.
    m_nextTap = RealNow() + 2.0;
    return true;
}

// Only deliveries still on their way count. One that is finished but unclaimed gives false,
// otherwise a retry would wait for time that has already passed. An unknown restaurant has none.
bool JourneyBot::DeliveryRunning(int chapter)
{
    DataController* store = DataController::Instance(m_engine);
    const RestaurantData* restaurant = store->GetRestaurantById(chapter);
    if (!restaurant) {
        return false;
    }
    const double now = store->Now();
    for (const MachineData& machine : restaurant->machines) {
        if (store->IsMachineUpgrading(machine.id) &&
            now - store->GetMachineTimeStamp(machine.id) <= store->GetMachineDeliveredTime(machine.id)) {
            return true;
        }
    }
    for (const IngredientData& ingredient : restaurant->ingredients) {
        if (store->IsIngredientUpgrading(ingredient.id) &&
            now - store->GetIngredientTimeStamp(ingredient.id) <= store->GetIngredientDeliveredTime(ingredient.id)) {
            return true;
        }
    }
    return false;
}

void JourneyBot::WaitForEnergy()
{
    m_clock.Skip(kWaitStep);
    // Slightly more than one second, so the once-a-second energy count can take in this skip
    // before the next one.
    m_nextTap = RealNow() + 1.05;
}

void JourneyBot::UpdateMenu()
{
    const auto* menu = m_engine.FindObjectOfType<MainMenuController>();
    DataController* store = DataController::Instance(m_engine);
    // This single test of m_nextTap paces the whole menu branch; the steps below do not check it
    // themselves.
    if (!menu || !store || menu->IsListLocked() || menu->IsInputBlocked() || RealNow() < m_nextTap) {
        return;
    }
    if (m_engine.FindObject("BlockLayer")) {
        return;
    }
    // Forgetting the last level's controller makes UpdateLevel treat the next one as new, even for
    // the same level.
    m_flow = nullptr;
    if (HandlePopup()) {
        return;
    }
    NoteOpenRestaurants();
    // Tested before the level cap, so a goal reached with the last permitted level still counts as
    // reached.
    if (IsOpen(m_config.until)) {
        Finish(true, {});
        return;
    }
    if (static_cast<int>(m_levels.size()) >= m_config.levelCap) {
        Finish(false, "the level cap of " + std::to_string(m_config.levelCap) + " was reached");
        return;
    }

    const int chapter = ChooseChapter();
    auto* panel = m_engine.FindObjectOfType<DetailPanelController>();
    auto* selector = m_engine.FindObjectOfType<LevelSelectorController>();
    const bool shown = panel && panel->IsShown();
    // The panel belongs to another restaurant. It is closed first, and a later update opens the
    // right one from the map.
    if (shown && selector && selector->Chapter() != chapter) {
        TapNamed(std::string(DetailPanelTemplates::kCloseButton));
        return;
    }
    if (!shown) {
        // Each opening starts a fresh round. Offers noted in another restaurant must not survive,
        // as their ids and prices would not fit this one.
        m_step = MenuStep::Deliveries;
        m_upgradeTab = 0;
        m_cheapest.clear();
        engine::Object* button = m_engine.FindObject("RestaurantButton_" + std::to_string(chapter));
        if (button && Reachable(*button)) {
            Tap(button);
        } else if (button) {
            // A covered button is freed before any scrolling; the list is moved only when no cover
            // could be pressed away.
            if (PressCoverOf(*button)) {
                return;
            }
            ScrollTowards(std::string(MainMenuScene::kRestaurantList), *button);
        }
        return;
    }
    const bool upgradesOpen =
        store->GetLevelState(UpgradeTabController::kUnlockChapter, UpgradeTabController::kUnlockLevel) >= 1;
    // Before the unlock level is won there are no upgrades to visit, so the bot goes straight to
    // the levels. Once set, the level step stays until the panel is reopened or a retry waits for
    // deliveries.
    if (m_step == MenuStep::Levels || !upgradesOpen) {
        m_step = MenuStep::Levels;
        StartLevel();
        return;
    }
    // Deliveries of both tabs are claimed first, noting each tab's cheapest affordable upgrade; then the
    // cheaper of the two is bought, on its tab.
    if (m_step == MenuStep::Deliveries) {
        // m_upgradeTab remembers that the machine tab is done. Without it, each update spent on
        // the ingredient tab would first switch back to the machines, and the two tabs would
        // alternate without end.
        if (m_upgradeTab == 0 && WorkUpgradeTab(false)) {
            return;
        }
        m_upgradeTab = 1;
        if (WorkUpgradeTab(true)) {
            return;
        }
        m_upgradeTab = 0;
        m_step = MenuStep::Upgrades;
    }
    // While a purchase is in progress the step stays at Upgrades, so the next update continues it;
    // only then do the levels follow.
    if (BuyCheapestUpgrade()) {
        return;
    }
    m_step = MenuStep::Levels;
    StartLevel();
}

}  // namespace game
