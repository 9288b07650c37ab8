/*
 * Fills the game's data with fixed sample progress when the component starts, then brings the
 * menu's buttons in line with it. The values go in first and the dots are refreshed last. Without
 * a data store Start returns before writing anything; a missing achievement controller, settings
 * store or menu just skips its own block.
 */
#include "game/retention/RetentionPreviewSetup.h"

#include "game/data/DataController.h"
#include "game/retention/AchivementController.h"
#include "game/retention/DailyRewardController.h"
#include "game/retention/RetentionMenuButtons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

struct PreviewProgress {
    AchivementID id;
    int value;
    int tiersClaimed;
};

constexpr PreviewProgress kProgress[] = {
    {AchivementID::Achivement_1, 320, 1},  {AchivementID::Achivement_2, 9, 3},
    {AchivementID::Achivement_3, 40, 0},   {AchivementID::Achivement_15, 260, 0},
    {AchivementID::Achivement_16, 75, 1},  {AchivementID::Achivement_17, 12, 0},
    {AchivementID::Achivement_23, 1, 0},
};

}  // namespace

void RetentionPreviewSetup::Start()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    AchivementController* achievements = AchivementController::Instance(engine);
    if (!store) {
        return;
    }
    store->LoadLocalData();
    store->currentChapter = 1;
    // The bound is inclusive, so level 12 gets its state too; that is the level the calendar
    // button waits for.
    for (int level = 1; level <= kPlayedLevels; ++level) {
        store->SetLevelState(1, level, 3);
    }
    if (achievements) {
        for (const PreviewProgress& entry : kProgress) {
            if (AchivementData* data = achievements->GetAchivementData(entry.id)) {
                data->CurrentValue = entry.value;
                data->idDone = entry.tiersClaimed;
            }
        }
    }
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        settings->SetInt(DailyRewardController::kReceivedProgressKey, 2);
        // One less than today marks yesterday as the last claim, so a day number of 500 stores
        // 499.
        settings->SetInt(DailyRewardController::kLastReceivedDateKey, DailyRewardController::Today(engine) - 1);
    }
    if (RetentionMenuButtons* buttons = RetentionMenuButtons::Find(engine)) {
        // Switched on directly, so the button shows even if the menu's own Start ran before level
        // 12 had its state.
        if (engine::Object* daily = buttons->dailyButton.Get()) {
            daily->SetActive(true);
        }
        buttons->RefreshDots();
    }
}

}  // namespace game
