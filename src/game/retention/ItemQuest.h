#pragma once

#include "game/data/ItemType.h"
#include "game/retention/Quest.h"

namespace game {

// Counts the uses of one booster (OnUseItem [item id]); drawn only once the booster is unlocked.
class ItemQuest : public Quest {
public:
    ItemType itemType = ItemType::Anti_OverCook;

    bool MeetUnlockRequirement(engine::Engine& engine) override;
    void Handle(const Message& message) override;

protected:
    void WriteOwnField(json::Json& j) const override;
};

}  // namespace game
