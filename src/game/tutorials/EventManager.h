#pragma once

#include "platform/engine/Component.h"

namespace game {

// The game events and one-time tips. The progress store's preparation finds it in the scene and calls
// InitiateGameEvent; only the first call of a run acts.
class EventManager : public engine::Component {
public:
    void InitiateGameEvent();
    bool IsInitiated() const { return m_initiated; }

private:
    bool m_initiated = false;
};

}  // namespace game
