#pragma once

#include "platform/engine/Component.h"

namespace game {

// The quest preview's save: restaurant 1 played to level 14, so quests are open; once the set is drawn its first
// quest is claimed, the second ready to claim and the third under way, and the quest panel opens. It loads the
// record only, so the preview stays in the menu.
class QuestPreviewSetup : public engine::Component {
public:
    static constexpr int kPlayedLevels = 14;

protected:
    void Start() override;

private:
    engine::Sequence IEProgress();
};

}  // namespace game
