#include "game/retention/QuestController.h"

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
    if (!GetEngine().ClaimInstance(*this)) {
        LOG_INFO << "A quest service already runs; the copy on " << DebugName() << " removes its object";
        GetObject().Destroy();
        return;
    }
    GetObject().DontDestroyOnLoad();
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
