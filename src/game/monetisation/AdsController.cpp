#include "game/monetisation/AdsController.h"

#include "game/core/LongLivedInstance.h"
#include "game/data/PlayerClassifyController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {

AdsController* AdsController::Instance(engine::Engine& engine)
{
    return engine.Instance<AdsController>();
}

void AdsController::Start()
{
    ClaimLongLivedInstance(*this, "ad broker");
}

void AdsController::InitAds()
{
    const PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine());
    if (!classify) {
        LOG_WARNING << "No player classification runs; the ad settings stay as they are";
        return;
    }
    m_adsSettings = classify->GetAdsSettings();
    m_adsFullCondition = classify->GetAdsFullCondition();
    // A class change moves the limits, not the views already counted.
    for (const AdsSetting& setting : m_adsSettings.adsSettings) {
        PlacementRecord& record = m_placements[setting.adsName];
        record.adsQuota = setting.adsQuota;
        record.adsCooldown = setting.adsCooldown;
    }
}

}  // namespace game
