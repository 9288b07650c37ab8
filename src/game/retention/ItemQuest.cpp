/*
 * Adds one to the count when a message's first integer matches itemType, and ties the quest's
 * availability to that item being unlocked.
 */
#include "game/retention/ItemQuest.h"

#include "game/core/Message.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"

namespace game {

bool ItemQuest::MeetUnlockRequirement(engine::Engine& engine)
{
    // Without a store the requirement counts as unmet.
    DataController* store = DataController::Instance(engine);
    return store && store->IsItemUnlocked(static_cast<int>(itemType));
}

void ItemQuest::Handle(const Message& message)
{
    if (message.GetInt(0) == static_cast<std::int32_t>(itemType)) {
        ++count;
    }
}

void ItemQuest::WriteOwnField(json::Json& j) const
{
    json::Write(j, "itemType", static_cast<std::int32_t>(itemType));
}

}  // namespace game
