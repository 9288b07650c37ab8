#pragma once

#include "platform/engine/Component.h"

namespace game {

// The retention preview's save: restaurant 1 played to level 12, some achievements under way, one finished and
// two ready to claim, and a calendar two days into its week with today's tile due. It loads the record only, so
// the preview stays in the menu.
class RetentionPreviewSetup : public engine::Component {
public:
    static constexpr int kPlayedLevels = 12;

protected:
    void Start() override;
};

}  // namespace game
