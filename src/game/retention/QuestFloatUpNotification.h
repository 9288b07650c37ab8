#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Animator;
class Object;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Quest;

// The menu's float-up note: a quest's progress animated from the value last shown to the current one, with a tick
// once it is complete. Hidden when idle.
class QuestFloatUpNotification : public engine::Component {
public:
    static constexpr double kAppearWait = 0.5;
    static constexpr float kGrowTime = 0.75f;
    static constexpr double kTickWait = 0.25;
    static constexpr std::string_view kTweenKey = "quest_progress";

    // --- Scene data ---
    engine::WeakRef<engine::Text> tittle;
    engine::WeakRef<engine::Text> description;
    engine::WeakRef<engine::Text> progressText;
    engine::WeakRef<engine::RectTransform> progressBar;
    engine::WeakRef<engine::Object> tickImage;
    engine::WeakRef<engine::Object> note;
    engine::WeakRef<engine::Animator> anim;
    float originProgressWidth = 0.0f;

    void Init(const Quest& quest);
    void HideFloatNotification();

private:
    engine::Sequence DoQuestAnimation(int count, int threshold);
};

}  // namespace game
