#pragma once

#include "platform/engine/Component.h"

namespace game {

// The local notifications. It sits on the progress store's object; the store calls SetUpNotification at the
// end of every preparation and when the application quits, and only the first call of a run acts.
class PushNotification : public engine::Component {
public:
    void SetUpNotification();
    bool IsSetUp() const { return m_setUp; }
    int NotificationCount() const { return m_notificationCount; }

private:
    bool m_setUp = false;
    int m_notificationCount = 0;
};

}  // namespace game
