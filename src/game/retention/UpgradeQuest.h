#pragma once

#include "game/retention/Quest.h"

namespace game {

// Counts upgrades (OnUpgradeMachine or OnUpgradeIngredient [new level, price]): with `isLevelQuest` those
// that reach the top level, otherwise the gold they cost.
class UpgradeQuest : public Quest {
public:
    static constexpr std::int32_t kTopLevel = 3;
    bool isLevelQuest = false;

    bool MeetUnlockRequirement(engine::Engine& engine) override;
    void Handle(const Message& message) override;

protected:
    void WriteOwnField(json::Json& j) const override;
};

}  // namespace game
