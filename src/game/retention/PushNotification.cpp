#include "game/retention/PushNotification.h"

#include "platform/engine/Log.h"

namespace game {

void PushNotification::SetUpNotification()
{
    // Preparation runs again after every login and reset; the notifications are scheduled once per run.
    if (m_setUp) {
        return;
    }
    m_setUp = true;
    m_notificationCount = 0;
    // The game's set of notifications comes with the notification service.
    LOG_INFO << "Local notifications set up (" << m_notificationCount << " scheduled)";
}

}  // namespace game
