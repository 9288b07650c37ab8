/*
 * Turns upgrade messages into quest progress: a level quest gains one when the new level is 3,
 * otherwise a price of 250 adds 250 and zero or less adds nothing.
 */
#include "game/retention/UpgradeQuest.h"

#include "game/core/Message.h"

namespace game {

bool UpgradeQuest::MeetUnlockRequirement(engine::Engine& /*engine*/)
{
    return true;
}

void UpgradeQuest::Handle(const Message& message)
{
    if (isLevelQuest) {
        if (message.GetInt(0) == kTopLevel) {
            ++count;
        }
    } else if (const std::int32_t price = message.GetInt(1); price > 0) {
        count += price;
    }
}

void UpgradeQuest::WriteOwnField(json::Json& j) const
{
    json::Write(j, "isLevelQuest", isLevelQuest);
}

}  // namespace game
