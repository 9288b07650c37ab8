#pragma once

#include <cstdint>
#include <string_view>

#include "game/play/RewardProp.h"

namespace engine {
class Engine;
}

namespace game {

// A coin carrying the gold of a served dish: it drops beside the customer, then flies to its
// target (the objective icon in gold levels) or waits a second; landing pays IncreaseGold(value, false).
class CoinPropController : public RewardProp {
public:
    std::int32_t value = 0;
    // The double-coin badge; shown exactly when the customer passed isDoubleCoin.
    engine::WeakRef<engine::Object> doubleCoin;

    // Builds `templateName` at the scene's top level and starts it.
    static CoinPropController* Spawn(engine::Engine& engine, std::string_view templateName, std::int32_t value,
                                     engine::Vec3 position, engine::Object* target, bool isDoubleCoin);
    void Init(std::int32_t value, engine::Vec3 position, engine::Object* target, bool isDoubleCoin);

protected:
    void PayCredit() override;
    void ReturnToPool() override;
};

}  // namespace game
