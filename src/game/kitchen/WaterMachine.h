#pragma once

#include <string>

#include "game/kitchen/PlateBatchMachine.h"

namespace engine {
class Object;
}

namespace game {

// Drink station holding one ready drink. A serve (group tap or auto-serve booster) hands the drink
// straight to the waiting customer who ordered it, never to a plate, and starts the next one.
class WaterMachine : public PlateBatchMachine {
public:
    // The served drink is made under this object (the station itself when unset).
    engine::WeakRef<engine::Object> coffeeSpawnPos;
    bool isEvent = false;
    std::string foodServeSfx;

    bool ServeFood() override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
