#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

class QuestFloatUpNotification;

// The menu's quest button: its lock while quests are locked, its dots for a new set and for a quest to claim, the
// one-time hand that points at it, the float-up notes of progress made since they were last shown, and the quest
// panel it opens.
class QuestMenuController : public engine::Component {
public:
    static constexpr double kStartDelay = 0.25;
    static constexpr double kNoteTime = 2.25;
    static constexpr double kTutorialDelay = 1.0;
    static constexpr float kPressInterval = 0.5f;
    static constexpr int kQuestTutorialId = 7;

    // --- Scene data ---
    engine::WeakRef<engine::Object> newQuestNoti;
    engine::WeakRef<engine::Object> questCompletedNoti;
    engine::WeakRef<engine::Object> questBtn;
    engine::WeakRef<engine::Object> lockLevel;
    std::string questPanelTemplate;
    engine::WeakRef<engine::Object> cameraCanvas;
    std::string questIconTutorialTemplate;
    engine::WeakRef<QuestFloatUpNotification> floatUpNotification;

    // So the first press is always taken.
    float clickTimeStamp = -1000.0f;

    void DisplayQuestIcon();
    void DisplayQuestTutorial();
    void OnClickQuestBtn();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence IEStart();
    engine::Sequence DisplayFloatNotification();
    engine::Sequence DelaySpawnQuest();
};

}  // namespace game
