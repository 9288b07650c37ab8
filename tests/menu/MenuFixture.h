#pragma once

#include "data/StoreFixture.h"

namespace game {
class AdsController;
class DataController;
class UIController;
}  // namespace game

namespace tests {

// A store fixture with what the main menu scene stands among.
class MenuFixture : public StoreFixture {
protected:
    struct MenuNeighbours {
        game::UIController* registry = nullptr;
        game::AdsController* ads = nullptr;
    };

    // The panel stack, the bus, the scene changer and an ad service with one default placement, each on an
    // object of its own (one frame); the menu scene registered; offline, so closing a panel makes no free-coin
    // offer; past the first lessons, so the menu takes taps at once.
    MenuNeighbours StartMenuNeighbours(game::DataController& store);
    // The boosters' first pointers were seen on an earlier launch.
    static void SeeBoosterPointers(game::DataController& store);
};

}  // namespace tests
