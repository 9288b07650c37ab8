#pragma once

#include "game/retention/Quest.h"

namespace game {

// Counts won levels (OnWinGame [stored stages, burned, thrown, customers left]) by `questType`: 0 every win,
// 1 without burned food, 2 without thrown food, 3 without a customer left unserved, 4 of a level that had three
// stages already; any other type counts nothing.
class LevelQuest : public Quest {
public:
    static constexpr std::int32_t kAnyWin = 0;
    static constexpr std::int32_t kThreeStagesBefore = 3;
    std::int32_t questType = kAnyWin;

    bool MeetUnlockRequirement(engine::Engine& engine) override;
    void Handle(const Message& message) override;

protected:
    void WriteOwnField(json::Json& j) const override;
};

}  // namespace game
