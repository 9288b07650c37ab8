#include "game/tutorials/EventManager.h"

#include "platform/engine/Log.h"

namespace game {

void EventManager::InitiateGameEvent()
{
    // Every preparation calls this; registering the events twice would deliver each message twice.
    if (m_initiated) {
        return;
    }
    m_initiated = true;
    // The game events and their files come with the tutorials; there is nothing to register yet.
    LOG_INFO << "Game events initiated";
}

}  // namespace game
