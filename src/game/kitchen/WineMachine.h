#pragma once

#include <string>
#include <vector>

#include "game/kitchen/PlateBatchMachine.h"

namespace engine {
class Object;
}

namespace game {

class Food;

// Drink station with one glass per glass spot (as many spots as its machine level). A tap hands
// the first glass straight to the waiting customer who ordered it and restarts the refill; when the
// refill ends every empty spot gets a glass.
class WineMachine : public PlateBatchMachine {
public:
    std::string foodServeSfx;
    std::string addIngredientSfx;
    std::vector<engine::WeakRef<Food>> foods;
    std::vector<engine::WeakRef<engine::Object>> foodSpawnPos;
    int machineLevel = 1;
    bool isReady = false;
    bool isEvent = false;

    bool ServeFood() override;
    void OnSelect() override;

    int GlassCount() const;

protected:
    void Start() override;
    void Update() override;

private:
    // Spots in use: the machine level bounded by the spot tables.
    std::size_t SpotsInUse() const;
};

}  // namespace game
