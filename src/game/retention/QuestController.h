#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The daily quests. For now only their start: quests open once level 14 of restaurant 1 has a stage.
// The first controller to start is the instance and survives scene loads.
class QuestController : public engine::Component {
public:
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 14;

    static QuestController* Instance(engine::Engine& engine);

    // Does nothing until the unlock level has a stage, and nothing again once the quests started this run.
    void InitiateQuest();
    bool IsInitiated() const { return m_initiated; }

protected:
    void Start() override;

private:
    bool m_initiated = false;
};

}  // namespace game
