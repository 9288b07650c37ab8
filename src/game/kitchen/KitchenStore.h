#pragma once

namespace engine {
class Engine;
}

namespace game {

class StoreQueries;

// The progress store a kitchen unit reads its unlocks and levels from: the event-restaurant store
// for event scenes, else the main one.
class KitchenStore {
public:
    // Null (log line) when that store has not started.
    static StoreQueries* Get(engine::Engine& engine, bool isEvent);
    // The id of the catalogue's current level; 1 (log line) when none is loaded.
    static int CurrentLevelId(engine::Engine& engine);
};

}  // namespace game
