#pragma once

namespace engine {
class Engine;
}

namespace game {

// The purchase overlay's template, shared by every scene that sells through the store.
class StoreTemplates {
public:
    // Registers what is not registered yet.
    static void Register(engine::Engine& engine);
};

}  // namespace game
