#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

class CookMachine;
class GameController;
class IngredientHolder;
class Machine;
class MultiWaterMachine;
class ServePlateController;
class ToppingIngredient;

// A simple greedy player for balancing runs and tests. It acts only through the operations a tap
// calls (the ones tutorials use to stand in for the player), at most once per tap interval of game
// time, in this order of preference: serve a wanted dish from a plate or a drink station, throw
// burned food away, collect a ready station onto a free plate, move a wanted pizza into its oven, add
// a topping that brings a plate closer to a wanted dish, put a dispenser's base on a free plate, start an
// ingredient some order still needs. A continue offer is declined. A scripted tutorial is followed
// first: the bot taps what its pointer points at until the tutorial starts the level.
//
// It is no part of the game: nothing of the level scene knows it, it adds no objects, and it keeps
// the kitchen it found as weak references (found again after every scene load).
class LevelBot {
public:
    struct Config {
        // Game seconds between two actions: a quick but human pace.
        float tapInterval = 0.2f;
    };

    // What the bot did over a level.
    struct Counts {
        int serves = 0;
        int tosses = 0;
        int collects = 0;
        int toppings = 0;
        int starts = 0;
        int throws = 0;
        int declines = 0;
        // Taps on the pointer of a scripted tutorial's panels.
        int tutorialTaps = 0;
    };

    LevelBot() = default;
    explicit LevelBot(Config config) : m_config(config) {}

    // Call before every frame. Finds the kitchen of a newly loaded level scene, declines an open
    // continue offer, and acts when the tap interval has passed while the level is playing.
    void Update(engine::Engine& engine);
    // Chooses and performs one action now; false when nothing useful can be done.
    bool Act(engine::Engine& engine);
    // Forgets the kitchen, so the next Update finds it again.
    void Reset();

    const Counts& GetCounts() const { return m_counts; }
    const Config& GetConfig() const { return m_config; }

private:
    struct Kitchen {
        std::vector<engine::WeakRef<ServePlateController>> plates;
        std::vector<engine::WeakRef<Machine>> machines;
        std::vector<engine::WeakRef<IngredientHolder>> holders;
        std::vector<engine::WeakRef<ToppingIngredient>> toppings;
        std::vector<engine::WeakRef<MultiWaterMachine>> drinkGroups;
    };

    // The level flow held, found (with its kitchen) when none is held; null outside a level.
    GameController* Track(engine::Engine& engine);
    void FindKitchen(engine::Engine& engine);
    // True while a scripted tutorial runs: the bot taps what its shown panel points at, and nothing
    // else until the tutorial has started the level.
    bool FollowTutorial(engine::Engine& engine);
    // True while a continue offer is open (the bot has pressed its close, or does now).
    bool DeclineOffer(engine::Engine& engine, GameController& flow);

    Config m_config;
    Counts m_counts;
    Kitchen m_kitchen;
    // The level flow the kitchen was found with; another one means a new level.
    engine::WeakRef<GameController> m_flow;
    double m_nextAction = 0.0;
    // Real time the open offer's close was pressed.
    std::optional<double> m_declinedAt;
    // Real time of the last tap on a tutorial panel.
    std::optional<double> m_tutorialTapAt;
};

}  // namespace game
