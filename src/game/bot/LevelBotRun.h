#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/bot/LevelBot.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

class GameController;

// Which level the bot plays, at which stored stage count.
struct LevelBotRequest {
    int chapter = 1;
    int levelId = 1;
    int stage = 0;
    // Every machine and ingredient of the restaurant at its top level before the start (a balancing
    // run's best kitchen); otherwise the kitchen is as the save holds it.
    bool upgraded = false;
    // The scene to play the level in (a tutorial variant); empty: the restaurant's own scene.
    std::string scene;
    // Game seconds after which a level that never shows its result is given up.
    double maxSeconds = 1800.0;

    // "C-L" with whole numbers above 0; false for anything else.
    static bool ParseLevel(std::string_view text, int& chapter, int& levelId);
};

// The outcome of one bot run, read from the level flow once the result panel is up.
struct LevelBotResult {
    int chapter = 0;
    int levelId = 0;
    int stage = 0;
    bool won = false;
    // All gold gained in the level.
    int gold = 0;
    // Dishes served.
    int served = 0;
    int hearts = 0;
    // The level's play clock.
    double seconds = 0.0;
    // The result panel was reached (false: the run was cut off first).
    bool finished = false;

    // {"level":"C-L","stage":S,"won":true|false,"gold":G,"served":N,"hearts":H,"seconds":T}
    std::string ToJson() const;
};

// Drives one headless engine through a bot run: the start-up of the "Boot" scene up to the stores,
// the level set in the catalogue (its stored stage count set first), the restaurant's scene, and
// the frames until the result panel shows. The engine needs its services and scenes registered.
class LevelBotRun {
public:
    // Real seconds the start-up may take before the run gives up (fixed frames, so this is frames).
    static constexpr double kBootTimeout = 60.0;
    // Longer than the end phase's waits before its verdict (4 s and 0.25 s of real time).
    static constexpr double kNoPanelWait = 5.0;

    explicit LevelBotRun(engine::Engine& engine, LevelBot::Config config = {});

    // Loads "Boot" unless the start-up runs already, steps until it has opened "Login", then loads the
    // save and prepares the services without opening a scene. A game already past the login step is
    // taken as it is. False, with `error`, when the stores never come up.
    bool Boot(std::string& error);
    // The level in the catalogue and its scene loading. False, with `error`, for an unknown
    // restaurant or level, or a scene that is not registered.
    bool StartLevel(const LevelBotRequest& request, std::string& error);
    // One frame: the bot, then the engine.
    void StepFrame();
    // The flow has shown its win or lose panel. A scene without them counts the result as shown once
    // the end phase has run its longest wait (kNoPanelWait real seconds, every customer out).
    bool IsResultShown() const;
    // The level flow of this run's scene, or null while it is not loaded.
    GameController* Flow() const;
    // What the flow counted so far.
    LevelBotResult Result() const;

    // Boot (once), StartLevel, then frames until the result shows or maxSeconds of game time pass.
    // None, with `error`, when the level could not start.
    std::optional<LevelBotResult> Play(const LevelBotRequest& request, std::string& error);

    LevelBot& Bot() { return m_bot; }

private:
    engine::Engine& m_engine;
    LevelBot m_bot;
    LevelBotRequest m_request;
    bool m_booted = false;
    bool m_started = false;
    std::uint64_t m_startFrame = 0;
    // Real time the flow's end phase was first seen, for a scene without result panels.
    std::optional<double> m_endedAt;
    // The flow of the scene the level was started from (a level before it): never this run's.
    engine::WeakRef<GameController> m_previousFlow;
    mutable engine::WeakRef<GameController> m_flow;
};

}  // namespace game
