#pragma once

#include <string_view>

#include "game/monetisation/OfferPopup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
}

namespace game {

// The timed pack popup: type 0 the one-hour challenge pack, type 1 the two-hour unlock-restaurant pack.
class ChallengePackPanel : public OfferPopup {
public:
    static constexpr int kChallengeType = 0;
    static constexpr int kUnlockResType = 1;

    int type = kChallengeType;

    void Show(int packType);

protected:
    void OnClosedByButton() override;
};

// The clocks of the two timed packs and the buttons that open their popup. An offer starts when its stamp is
// written (settings store, UTC seconds); no stamp, or a purchase, means no offer runs.
class ChallengePackController : public engine::Component {
public:
    static constexpr std::string_view kChallengeStartKey = "challenge_pack_time_stamp";
    static constexpr std::string_view kUnlockResStartKey = "unlock_res_pack_time_stamp";
    static constexpr double kChallengeSeconds = 3600.0;
    static constexpr double kUnlockResSeconds = 7200.0;
    // What "no offer runs" reads as: far beyond either window.
    static constexpr double kNoOffer = 1.0e9;

    engine::WeakRef<ChallengePackPanel> popup;

    static ChallengePackController* Find(engine::Engine& engine);

    // Seconds since the offer started, never below 0; kNoOffer when none runs.
    double CalculateTimeChallengePack() const;
    double CalculateTimeUnlockResPack() const;
    void OnClickChallengeBtn();
    void OnClickUnlockResBtn();

    // Starts an offer's clock now (the menu starts them; tests too).
    void StartChallengePack();
    void StartUnlockResPack();

private:
    double Elapsed(std::string_view key) const;
};

}  // namespace game
