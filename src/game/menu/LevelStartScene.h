#pragma once

#include <optional>
#include <string>

namespace game {

class DataController;

// Which scene a level start loads: the restaurant's own scene, or for a few
// levels never won a tutorial variant of it. Two variants teach a booster and
// apply only while that booster's free gift is unclaimed; their start grants it.
class LevelStartScene {
public:
    // Boosters granted with a teaching variant.
    static constexpr int kFreeBoosterAmount = 3;

    struct Choice {
        // "" when the restaurant is not configured.
        std::string sceneName;
        // The booster to grant before loading, when a teaching variant applies.
        std::optional<int> freeBooster;
    };

    static Choice Choose(DataController& store, int chapter, int levelId);
};

}  // namespace game
