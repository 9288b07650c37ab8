#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/monetisation/OfferPopup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
class Text;
}  // namespace engine

namespace game {

// The timed pack popup: type 0 the one-hour challenge pack, any other the two-hour unlock-restaurant pack.
// It never registers on the panel stack; the back key does not reach it.
class ChallengePackPanel : public OfferPopup {
public:
    static constexpr int kChallengeType = 0;
    static constexpr int kUnlockResType = 1;

    int type = kChallengeType;
    engine::WeakRef<engine::Text> countDownText;
    engine::WeakRef<engine::Text> priceText;
    // The offer's start, read from its type's stamp when the popup opens.
    double timeStamp = 0.0;

    // Opens the popup for `packType`, selling `packId`.
    void Show(int packType, std::string packId);
    // The purchase's grant: the pack's contents, the offer ends.
    void OnClickBuy();

protected:
    void Update() override;
    void OnClosedByButton() override;
    void OnPurchased() override { OnClickBuy(); }

private:
    void RefreshCountdown();
    double m_nextTick = 0.0;
};

// The clocks of the two timed packs, their menu buttons and the opening of their popup. An offer runs from the
// whole second its stamp holds (settings store) for 3600 s (challenge) or 7200 s (unlock restaurant); the
// stamp -10000 means none runs.
class ChallengePackController : public engine::Component {
public:
    static constexpr std::string_view TIMESTAMP_CHALLENGE_PACK = "time_stamp_challenge_pack";
    static constexpr std::string_view TIMESTAMP_UNLOCK_RES_PACK = "time_stamp_unlock_res_pack";
    static constexpr int kNoOffer = -10000;
    static constexpr int kChallengeSeconds = 3600;
    static constexpr int kUnlockResSeconds = 7200;
    static constexpr std::size_t kClassGroups = 4;

    // Menu only: the buttons and their countdown texts.
    engine::WeakRef<engine::Object> challengePackBtn;
    engine::WeakRef<engine::Object> unlockRestaurantPackBtn;
    engine::WeakRef<engine::Text> challengePackCountdown;
    engine::WeakRef<engine::Text> unlockRestaurantPackCountdown;
    engine::WeakRef<ChallengePackPanel> popup;
    // The product of each class group (GetPackIndex), four entries each.
    std::vector<std::string> challengePacks;
    std::vector<std::string> unlockRestaurantPacks;
    double timeStampChallengePack = kNoOffer;
    double timeStampUnlockResPack = kNoOffer;

    static ChallengePackController* Find(engine::Engine& engine);
    static std::string_view StampKey(int type);

    void InitChallengePack();
    void InitUnlockResPack();
    // Whole seconds since the offer started, never below 0.
    int CalculateTimeChallengePack() const;
    int CalculateTimeUnlockResPack() const;
    bool CanOpenChallengePack() const { return CalculateTimeChallengePack() <= kChallengeSeconds; }
    bool CanOpenUnlockResPack() const { return CalculateTimeUnlockResPack() <= kUnlockResSeconds; }
    void OnClickChallengeBtn();
    void OnClickUnlockResBtn();
    void HidePackBtn(int index);
    // The class group's entry: class below 3 entry 0, 3 entry 1, 4 entry 2, 5 entry 3.
    int GetPackIndex() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Init(int type);
    void OpenPopup(int type);
    int Elapsed(double stamp) const;
    void RefreshButtons();

    bool m_inMenu = false;
    bool m_countingChallenge = false;
    bool m_countingUnlockRes = false;
    double m_nextTick = 0.0;
};

}  // namespace game
