#pragma once

#include <vector>

#include "game/kitchen/ServePlateController.h"

namespace engine {
class Object;
}

namespace game {

// An intermediate plate: a station stores cooked pieces on its slots (as many as its machine's
// level), and each tap adds one piece as an ingredient (`id`) to the food of the first serve plate
// that takes it. Holds no food of its own.
class AsparagusIngredientPlate : public ServePlateController {
public:
    static constexpr int kMaxSlots = 3;

    // The machine whose level gives the number of piece slots.
    int idMachine = 0;
    std::vector<engine::WeakRef<Food>> asparagus;
    // The serve plates a piece goes to, in the order they are offered.
    std::vector<engine::WeakRef<ServePlateController>> plates;
    std::vector<engine::WeakRef<engine::Object>> spawnPosition;

    bool StoreCookedFood(int id) override;
    // Adds one piece to a serve plate; nothing changes when no plate takes it.
    void ServeFood() override;
    void OnSelect() override;
    void OnSelectUp() override {}
    // Offers `id` to the shown plates in order; true at the first that takes it.
    bool AddIngredient();

    int PieceCount() const;

private:
    bool HoldsPiece(std::size_t slot) const;
};

}  // namespace game
