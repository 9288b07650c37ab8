#pragma once

#include "platform/engine/Component.h"

namespace game {

// Fulfils purchases the store reports before the player data is ready. The progress store's preparation
// sets canProcessIAP; after waiting a second the processor checks it every frame and then removes itself.
// Pending purchases arrive with the purchase service; until then there is nothing to fulfil.
class IAPSilentProcesser : public engine::Component {
public:
    static constexpr double kStartDelay = 1.0;

    bool canProcessIAP() const { return m_canProcessIAP; }
    void SetCanProcessIAP(bool value) { m_canProcessIAP = value; }

protected:
    void Start() override;

private:
    engine::Sequence IEProcess();

    bool m_canProcessIAP = false;
};

}  // namespace game
