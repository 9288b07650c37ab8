#pragma once

#include <vector>

#include "game/kitchen/ServePlateController.h"
#include "platform/engine/Math.h"

namespace engine {
class Object;
}

namespace game {

// A skewer plate: up to machine-level skewers on their slots instead of one food. A tap serves the
// first skewer a customer takes; the auto-serve booster serves only a skewer someone waits for, so
// an unwanted skewer is never thrown away without the player.
class YakitoriServePlateController : public ServePlateController {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kAnchorCount = 5;

    int foodId = 10;
    int idMachine = 0;
    std::vector<engine::WeakRef<Food>> YakiFoods;
    std::vector<engine::WeakRef<engine::Object>> spawnPosition;
    bool isEvent = false;
    bool isIngredientUnlocked = false;
    engine::Vec3 originScale = engine::Vec3::One();

    bool StoreCookedFood(int id) override;
    void ServeFood() override;
    void OnSelect() override;
    bool AutoServe();

    int SkewerCount() const;

protected:
    void Start() override;
    void Update() override;

private:
    // Anchor of slot i at a machine level: 0, 2, 4 at level 3; 1, 3 at level 2; 2 at level 1.
    static int AnchorIndex(int slot, int level);
    // A tap on slot i's skewer; true when it left the plate.
    bool ServeSlot(std::size_t slot);
};

}  // namespace game
