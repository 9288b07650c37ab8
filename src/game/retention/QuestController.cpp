#include "game/retention/QuestController.h"

#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

QuestController* QuestController::Instance(engine::Engine& engine)
{
    return engine.Instance<QuestController>();
}

void QuestController::Start()
{
    ClaimLongLivedInstance(*this, "quest service");
}

void QuestController::InitiateQuest()
{
    if (m_initiated) {
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    if (!store || store->GetLevelState(kUnlockChapter, kUnlockLevel) <= 0) {
        return;
    }
    m_initiated = true;
    // The quest set itself comes with the daily quests; until then starting is all there is.
    LOG_INFO << "Daily quests start";
}

}  // namespace game
