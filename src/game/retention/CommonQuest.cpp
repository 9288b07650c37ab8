/*
 * Moves count one step per handled message and sets no unlock condition.
 */
#include "game/retention/CommonQuest.h"

#include "game/core/Message.h"

namespace game {

bool CommonQuest::MeetUnlockRequirement(engine::Engine& /*engine*/)
{
    return true;
}

void CommonQuest::Handle(const Message& /*message*/)
{
    ++count;
}

}  // namespace game
