#pragma once

#include "game/retention/Quest.h"

namespace game {

// Counts every message of its kind; the payload is not read.
class CommonQuest : public Quest {
public:
    bool MeetUnlockRequirement(engine::Engine& engine) override;
    void Handle(const Message& message) override;
};

}  // namespace game
