/*
 * Needs no unlocking and grows count by a message's first integer when positive: +50, then -20,
 * adds 50.
 */
#include "game/retention/CoinQuest.h"

#include "game/core/Message.h"

namespace game {

bool CoinQuest::MeetUnlockRequirement(engine::Engine& /*engine*/)
{
    return true;
}

void CoinQuest::Handle(const Message& message)
{
    const std::int32_t change = message.GetInt(0);
    if (change > 0) {
        count += change;
    }
}

}  // namespace game
