#include "game/account/DatabaseController.h"

#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/SettingsStore.h"

namespace game {

DatabaseController* DatabaseController::Instance(engine::Engine& engine)
{
    return engine.Instance<DatabaseController>();
}

void DatabaseController::Start()
{
    ClaimLongLivedInstance(*this, "cloud save");
}

void DatabaseController::PostData()
{
    const services::SettingsStore* settings = GetEngine().Service<services::SettingsStore>();
    if (!settings || settings->GetInt(DataController::kLoginTypeKey, 0) == kLoginTypeGuest) {
        return;  // a guest keeps the record on this device only
    }
    // The cloud record is written once the cloud database of the account features exists.
    LOG_INFO << "The cloud save is not available yet; the record stays local";
}

}  // namespace game
