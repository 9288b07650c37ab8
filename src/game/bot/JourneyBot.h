#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/bot/LevelBot.h"
#include "game/bot/LevelBotRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Trackable.h"
#include "platform/services/WallClock.h"

namespace engine {
class Button;
class Engine;
class Object;
}

namespace game {

class GameController;
class MenuGuide;
class UpgradeTabController;

// The wall clock of a journey: it runs with the engine's real time from `utcStart`, and waits are
// skipped ahead at once, so a day of waiting for energy costs a few frames.
class JourneyClock final : public services::WallClock {
public:
    JourneyClock(const engine::Engine& engine, double utcStart);
    double UtcNow() const override;
    int LocalOffsetSeconds() const override { return 0; }
    void Skip(double seconds) { m_skipped += seconds; }
    // Seconds since the journey began: played and skipped.
    double Elapsed() const { return UtcNow() - m_start; }

private:
    const engine::Engine& m_engine;
    double m_start;
    double m_realAtStart;
    double m_skipped = 0.0;
};

// A patient free player from the current save on, through taps only: on the login screen it presses
// Play; in the menu it claims finished deliveries, buys the cheapest upgrade it can afford, opens the
// restaurant's levels tab, takes the level the list focuses, ticks the boosters it owns and presses
// Play (a full key box on the list is opened first); in a level the level bot plays, and the result panel is left by Continue (a win) or the menu
// button (a loss, retried from the menu). Popups are left by their continue, claim or close button, never
// by a video or a purchase. Without energy, and before a retry while an upgrade is on its way, it waits by
// skipping the clock. It stops once restaurant `until` is open on the map, after `levelCap` levels, or
// when nothing it can tap moves on.
//
// It is no part of the game: it only reads the game's state to choose its taps.
class JourneyBot {
public:
    // Real seconds a guide on its way is waited for: the menu's guides show within about two.
    static constexpr double kGuideWait = 3.0;
    struct Config {
        int until = 2;
        int levelCap = 400;
        // Real seconds between two menu taps: panels open over a few tenths of a second.
        double tapGap = 0.35;
        // Real seconds without a level starting or ending after which the journey is given up.
        double stuckSeconds = 300.0;
        // Losses of one level in a row after which the journey is given up.
        int maxRetries = 12;
        // Game seconds a level may run before it is given up.
        double maxLevelSeconds = 1800.0;
    };

    // One level played.
    struct Level {
        LevelBotResult result;
        // Keys of every restaurant after the level was credited.
        int keys = 0;
        double hours = 0.0;
        // {"level":"C-L","stage":S,"won":..,"gold":..,"served":..,"hearts":..,"seconds":..,"keys":K,"hours":H}
        std::string ToJson() const;
    };

    JourneyBot(engine::Engine& engine, JourneyClock& clock, Config config);

    // Call before every frame.
    void Update();
    bool IsFinished() const { return m_finished; }
    bool Reached() const { return m_reached; }
    // Why the journey ended short of its goal; empty otherwise.
    const std::string& Problem() const { return m_problem; }

    const std::vector<Level>& Levels() const { return m_levels; }
    int Wins() const;
    // The simulated hours at which each restaurant was first seen open (restaurant 1: 0).
    const std::map<int, double>& OpenedAt() const { return m_openedAt; }
    // {"until":R,"reached":..,"levels":N,"wins":W,"simulated_hours":H,"gold":G,"rubies":U}
    std::string SummaryJson() const;

    // Called with each level once its result is shown.
    std::function<void(const Level&)> onLevel;

private:
    enum class MenuStep { Deliveries, Upgrades, Levels };

    double Hours() const;
    double RealNow() const;
    bool Tap(const engine::Object* object);
    // Taps the named object when a tap reaches it; else presses the way on out of what covers it.
    bool TapNamed(const std::string& name);
    // Taps the named object of a scrolling list, scrolling it into sight first.
    void TapInList(const std::string& name, const std::string& list);
    void TapInList(const engine::Object& object, const std::string& list);
    // The reachable button (under `under`, when given) that leads on out of a popup, best first; null when none.
    const engine::Button* BestWayOn(const engine::Object* under);
    // Presses the continue, claim or close button of the popup drawn over `wanted`; false when none.
    bool PressCoverOf(const engine::Object& wanted);
    // A tap at the middle of the object reaches it: nothing is drawn over it.
    bool Reachable(const engine::Object& object) const { return m_engine.GetInput().TapReaches(object); }
    void ScrollTowards(const std::string& listName, const engine::Object& target);
    void Finish(bool reached, std::string problem);
    void NoteOpenRestaurants();

    void UpdateLogin();
    void UpdateLevel(GameController& flow);
    void UpdateMenu();
    // True while a popup over the menu was handled (or is being closed).
    bool HandlePopup();
    // Open on the map: enough keys, and the box that ends the restaurant before opened.
    bool IsOpen(int chapter);
    // The chapter the player goes on with: the newest open restaurant with keys left to win.
    int ChooseChapter();
    // True while a delivery or purchase of this tab is in hand.
    bool WorkUpgradeTab(bool ingredient);
    // True while the purchase is in hand.
    bool BuyCheapestUpgrade();
    bool StartLevel();
    void WaitForEnergy();
    // An upgrade of the restaurant is on its way, not yet delivered.
    bool DeliveryRunning(int chapter);

    engine::Engine& m_engine;
    JourneyClock& m_clock;
    Config m_config;
    LevelBot m_bot;

    bool m_finished = false;
    bool m_reached = false;
    std::string m_problem;
    std::vector<Level> m_levels;
    std::map<int, double> m_openedAt;

    double m_nextTap = 0.0;
    double m_lastProgress = 0.0;
    // When the guide now on its way (created, its pointer not shown yet) was first seen.
    engine::WeakRef<MenuGuide> m_pendingGuide;
    double m_pendingSince = 0.0;
    MenuStep m_step = MenuStep::Deliveries;
    // The flow of the level being played, and whether its result was taken down.
    engine::WeakRef<GameController> m_flow;
    bool m_recorded = false;
    int m_levelStage = 0;
    // The level last lost, played again until won, and how often in a row it was lost.
    std::optional<std::pair<int, int>> m_retry;
    int m_losses = 0;
    // The upgrade tab being worked (0 machines, 1 ingredients) and the cheapest affordable upgrade seen on
    // each (keyed by "is the ingredient tab").
    struct Offer {
        int id = 0;
        int price = 0;
    };
    int m_upgradeTab = 0;
    std::map<bool, std::optional<Offer>> m_cheapest;
};

}  // namespace game
