/*
 * Answers questions about the running level for the booster components. CurrentWaitTime builds on
 * CurrentStageCount, and both build on CurrentLevel, so they agree on which level is meant. A
 * missing controller yields a fallback value instead of a failure.
 */
#include "game/play/boosters/BoosterCommon.h"

#include "game/core/AudioController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/LevelData.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace game::boosters {

void PlaySfx(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

const LevelData* CurrentLevel(engine::Engine& engine)
{
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!catalogue || !catalogue->currentLevel) {
        return nullptr;
    }
    // Points to the level the catalogue holds, so use it at once and do not keep it across a level
    // change.
    return &*catalogue->currentLevel;
}

int CurrentStageCount(engine::Engine& engine)
{
    const LevelData* level = CurrentLevel(engine);
    if (!level) {
        return 0;
    }
    StoreQueries* store = nullptr;
    // The chapter number alone picks the store; both stores are read through the shared
    // StoreQueries interface.
    if (level->chapter >= EventDataController::kFirstEventChapter) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    return store ? store->GetLevelState(level->chapter, level->id) : 0;
}

std::optional<float> CurrentWaitTime(engine::Engine& engine)
{
    const LevelData* level = CurrentLevel(engine);
    if (!level) {
        return std::nullopt;
    }
    // Without a classifier the player counts as normal tier, so a patience can still be worked
    // out.
    int tier = PlayerClassifyController::kTierNormal;
    if (PlayerClassifyController* classify = PlayerClassifyController::Instance(engine)) {
        tier = classify->GetPlayerTier();
    }
    return static_cast<float>(level->GetCustomerWaitTime(CurrentStageCount(engine), tier));
}

std::string CountText(int quantity)
{
    return std::to_string(quantity);
}

void SetBadgeShown(engine::Object* label, bool shown)
{
    if (!label) {
        return;
    }
    if (engine::Object* badge = label->Parent()) {
        badge->SetActive(shown);
    }
}

}  // namespace game::boosters
