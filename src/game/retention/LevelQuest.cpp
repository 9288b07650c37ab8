/*
 * Picks by questType which integer of a win message to test, and counts the win if it passes.
 */
#include "game/retention/LevelQuest.h"

#include "game/core/Message.h"

namespace game {

bool LevelQuest::MeetUnlockRequirement(engine::Engine& /*engine*/)
{
    return true;
}

void LevelQuest::Handle(const Message& message)
{
    bool counted = false;
    switch (questType) {
    case 0: counted = true; break;
    // For the message [3, 1, 0, 2], types 2 and 4 count and types 1 and 3 do not.
    case 1: counted = message.GetInt(1) == 0; break;
    case 2: counted = message.GetInt(2) == 0; break;
    case 3: counted = message.GetInt(3) == 0; break;
    case 4: counted = message.GetInt(0) == kThreeStagesBefore; break;
    default: break;
    }
    if (counted) {
        ++count;
    }
}

void LevelQuest::WriteOwnField(json::Json& j) const
{
    json::Write(j, "questType", questType);
}

}  // namespace game
