#include "game/play/GameController.h"

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

GameController* GameController::Find(engine::Engine& engine)
{
    GameController* flow = engine.FindObjectOfType<GameController>();
    if (!flow) {
        LOG_DEBUG << "No level flow in the loaded scenes; the report is dropped";
    }
    return flow;
}

int GameController::ConditionType()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        LOG_WARNING << "No current level in the catalogue; " << GetObject().Path() << " reads no condition";
        return kConditionNone;
    }
    const LevelData& level = *catalogue->currentLevel;
    // Event levels keep their stage counts in the event store.
    StoreQueries* store = nullptr;
    if (level.chapter >= EventDataController::kFirstEventChapter) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    const int stageCount = store ? store->GetLevelState(level.chapter, level.id) : 0;
    return level.ConditionType(stageCount);
}

bool GameController::CheckGameCondition()
{
    switch (ConditionType()) {
    case kConditionNoBurn:
        return burnedFoods.empty();
    case kConditionNoThrow:
        return throwFoods.empty();
    case kConditionNoUnserved:
        return totalUnservedCustomer == 0;
    default:
        return true;
    }
}

void GameController::OnFoodBurned(int foodId)
{
    burnedFoods.push_back(foodId);
}

void GameController::OnPlayerThrowFood(int foodId)
{
    throwFoods.push_back(foodId);
}

void GameController::OnFoodServed(int foodId)
{
    servedFoods.push_back(foodId);
}

void GameController::OnCustomerServed()
{
    ++totalServerCustomer;
}

void GameController::OnCustomerUnserved()
{
    ++totalUnservedCustomer;
}

}  // namespace game
