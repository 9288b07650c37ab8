#pragma once

#include <map>
#include <string>

#include "game/monetisation/AdsFullCondition.h"
#include "game/monetisation/AdsSettings.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The ad broker. For now it keeps what the player classification hands it: the placement quotas and the
// interstitial pacing of the current spending class. One per run, kept across scene loads.
class AdsController : public engine::Component {
public:
    // A placement's bookkeeping: its quota and cooldown from the class settings, and its views.
    struct PlacementRecord {
        int adsQuota = 1;
        int adsCooldown = 1800;
        int viewCount = 0;
        double lastViewTime = 0.0;
    };

    static AdsController* Instance(engine::Engine& engine);

    // Takes the current class's settings from PlayerClassifyController and brings every placement's quota and
    // cooldown up to date; views already counted are kept.
    void InitAds();

    const AdsSettings& adsSettings() const { return m_adsSettings; }
    const AdsFullCondition& adsFullCondition() const { return m_adsFullCondition; }
    const std::map<std::string, PlacementRecord>& Placements() const { return m_placements; }

protected:
    void Start() override;

private:
    AdsSettings m_adsSettings;
    AdsFullCondition m_adsFullCondition;
    std::map<std::string, PlacementRecord> m_placements;
};

}  // namespace game
