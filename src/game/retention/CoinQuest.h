#pragma once

#include "game/retention/Quest.h"

namespace game {

// Sums the gold earned (OnCoinChange [change]); spending counts nothing.
class CoinQuest : public Quest {
public:
    bool MeetUnlockRequirement(engine::Engine& engine) override;
    void Handle(const Message& message) override;
};

}  // namespace game
