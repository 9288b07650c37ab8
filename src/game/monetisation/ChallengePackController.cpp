/*
 * Runs two timed pack offers from their start to their purchase. Init stamps the current whole
 * second in the settings store, shows the button and opens the popup. A later menu load rebuilds
 * that state from the stamp: Awake reads it, then Start shows the buttons of the offers still in
 * time. The popup reads the stamp for itself when shown and counts down on its own tick. Buying
 * clears the stamp in the store and in the controller, hides the button and grants the contents.
 */
#include "game/monetisation/ChallengePackController.h"

#include <algorithm>
#include <cmath>

#include "game/menu/MainMenuController.h"
#include "game/monetisation/OfferTime.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/scenes/UiKit.h"
#include "game/core/ToolHelper.h"
#include "game/play/RewardProp.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

constexpr double kTick = 1.0;

// Without a settings store the result is kNoOffer. From a clock at 0 or later that stamp gives at
// least 10000 elapsed seconds, beyond both the 3600 and the 7200 limit, so no separate "is
// running" flag is needed.
double ReadIntStamp(engine::Engine& engine, std::string_view key)
{
    const auto* settings = engine.Service<services::SettingsStore>();
    return settings ? settings->GetInt(key, ChallengePackController::kNoOffer) : ChallengePackController::kNoOffer;
}

}  // namespace

// --- The popup ---

void ChallengePackPanel::Show(int packType, std::string packId)
{
    // A popup already open keeps its pack: a second call must not swap the product under a
    // purchase in progress.
    if (IsOpen()) {
        return;
    }
    type = packType;
    productId = std::move(packId);
    timeStamp = ReadIntStamp(GetEngine(), ChallengePackController::StampKey(type));
    if (engine::Text* title = titleText.Get()) {
        title->text = UiKit::Localize(GetEngine(), type == kChallengeType ? "challenge_pack" : "unlock_res_pack");
    }
    Open(UIType::none);
    // Comes after Open because RefreshCountdown skips a text that is not active in the hierarchy.
    RefreshCountdown();
}

void ChallengePackPanel::Update()
{
    const double now = GetEngine().Time().RealTime();
    if (!IsOpen() || now < m_nextTick) {
        return;
    }
    RefreshCountdown();
}

void ChallengePackPanel::RefreshCountdown()
{
    m_nextTick = GetEngine().Time().RealTime() + kTick;
    engine::Text* text = countDownText.Get();
    if (!text || !text->GetObject().ActiveInHierarchy()) {
        return;
    }
    const double length = type != kChallengeType ? ChallengePackController::kUnlockResSeconds
                                                 : ChallengePackController::kChallengeSeconds;
    // The clamp makes a clock set back before the stamp read as an offer just begun. With 600.4 s
    // gone, elapsed is 600 and a challenge pack shows 3000 s left.
    const double elapsed = std::max(0.0, std::trunc(OfferTime::Now(GetEngine()) - timeStamp));
    text->text = OfferTime::SaleCountdown(GetEngine(), length - elapsed);
}

void ChallengePackPanel::OnClosedByButton()
{
    if (BuyOrWatchAdsItemPanel* offer = BuyOrWatchAdsItemPanel::Find(GetEngine())) {
        offer->ShowPackEndGame(type == kChallengeType ? 3 : 5);
    }
}

void ChallengePackPanel::OnClickBuy()
{
    engine::Engine& engine = GetEngine();
    const PackContents contents = OfferTime::ReadPackContents(engine, productId);
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        // The offer ends with its purchase.
        settings->SetInt(ChallengePackController::StampKey(type), ChallengePackController::kNoOffer);
    }
    // The controller holds its own copy of the stamp, read in Awake. Left alone, it would keep
    // CanOpenChallengePack or CanOpenUnlockResPack true after the purchase until the controller is
    // created again.
    if (ChallengePackController* packs = ChallengePackController::Find(engine)) {
        (type == kChallengeType ? packs->timeStampChallengePack : packs->timeStampUnlockResPack) =
            ChallengePackController::kNoOffer;
        packs->HidePackBtn(type);
    }
    const engine::Vec3 from = RewardProp::WorldPointOf(GetObject());
    OfferTime::GrantPack(engine, contents, from.x, from.y);
    // Closed without handing on to the next offer.
    ClosePanel();
}

// --- The controller ---

ChallengePackController* ChallengePackController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<ChallengePackController>();
}

std::string_view ChallengePackController::StampKey(int type)
{
    return type == ChallengePackPanel::kChallengeType ? TIMESTAMP_CHALLENGE_PACK : TIMESTAMP_UNLOCK_RES_PACK;
}

// The stamps are loaded here so that they are in place when Start asks which offers are still
// running.
void ChallengePackController::Awake()
{
    timeStampChallengePack = ReadIntStamp(GetEngine(), TIMESTAMP_CHALLENGE_PACK);
    timeStampUnlockResPack = ReadIntStamp(GetEngine(), TIMESTAMP_UNLOCK_RES_PACK);
}

void ChallengePackController::Start()
{
    m_inMenu = GetEngine().FindObjectOfType<MainMenuController>(true) != nullptr;
    // Both buttons start hidden, whatever the scene has set, and come back below for an offer
    // still in time. Outside the menu they stay hidden.
    HidePackBtn(ChallengePackPanel::kChallengeType);
    HidePackBtn(ChallengePackPanel::kUnlockResType);
    if (!m_inMenu) {
        return;
    }
    if (CanOpenChallengePack()) {
        if (engine::Object* button = challengePackBtn.Get()) {
            button->SetActive(true);
        }
        m_countingChallenge = true;
    }
    if (CanOpenUnlockResPack()) {
        if (engine::Object* button = unlockRestaurantPackBtn.Get()) {
            button->SetActive(true);
        }
        m_countingUnlockRes = true;
    }
    RefreshButtons();
}

void ChallengePackController::Init(int type)
{
    engine::Engine& engine = GetEngine();
    const std::string_view key = StampKey(type);
    if (auto* settings = engine.Service<services::SettingsStore>()) {
        settings->SetInt(key, static_cast<int>(std::trunc(OfferTime::Now(engine))));
    }
    // Reading the stamp back gives the controller the same whole second that the popup reads from
    // the store in Show, so button and popup count from one start.
    const double stamp = ReadIntStamp(engine, key);
    const bool challenge = type == ChallengePackPanel::kChallengeType;
    (challenge ? timeStampChallengePack : timeStampUnlockResPack) = stamp;
    if (engine::Object* button = (challenge ? challengePackBtn : unlockRestaurantPackBtn).Get()) {
        button->SetActive(true);
    }
    // One countdown per button: a new offer restarts it rather than adding a second.
    (challenge ? m_countingChallenge : m_countingUnlockRes) = true;
    RefreshButtons();
    OpenPopup(type);
}

void ChallengePackController::InitChallengePack()
{
    Init(ChallengePackPanel::kChallengeType);
}

void ChallengePackController::InitUnlockResPack()
{
    Init(ChallengePackPanel::kUnlockResType);
}

// Fractions are dropped before the limit is tested. With stamp 1000, a clock of 4600.9 gives 3600
// and the challenge pack is still open; 4601 gives 3601 and it is closed.
int ChallengePackController::Elapsed(double stamp) const
{
    return static_cast<int>(std::max(0.0, std::trunc(OfferTime::Now(GetEngine()) - stamp)));
}

int ChallengePackController::CalculateTimeChallengePack() const
{
    return Elapsed(timeStampChallengePack);
}

int ChallengePackController::CalculateTimeUnlockResPack() const
{
    return Elapsed(timeStampUnlockResPack);
}

// There is no upper limit here: class 6 would give index 4, which OpenPopup turns down for a list
// of four.
int ChallengePackController::GetPackIndex() const
{
    const int playerClass = OfferTime::PlayerClass(GetEngine());
    return playerClass < 3 ? 0 : playerClass - 2;
}

void ChallengePackController::OpenPopup(int type)
{
    const std::vector<std::string>& packs =
        type == ChallengePackPanel::kChallengeType ? challengePacks : unlockRestaurantPacks;
    // A short list is logged but still used as far as it reaches. With two entries, classes up to
    // 3 get their pack, while class 4 asks for index 2 and no popup opens.
    if (packs.size() < kClassGroups) {
        LOG_WARNING << "The " << (type == ChallengePackPanel::kChallengeType ? "challenge" : "unlock-restaurant")
                    << " pack lists " << packs.size() << " of " << kClassGroups << " class groups";
    }
    const auto index = static_cast<std::size_t>(GetPackIndex());
    if (index >= packs.size()) {
        return;
    }
    if (ChallengePackPanel* shown = popup.Get()) {
        shown->Show(type, packs[index]);
    }
}

// Opening from the button leaves the stamp alone, so the offer goes on with the time it has left;
// InitChallengePack is what restarts it.
void ChallengePackController::OnClickChallengeBtn()
{
    OpenPopup(ChallengePackPanel::kChallengeType);
}

void ChallengePackController::OnClickUnlockResBtn()
{
    OpenPopup(ChallengePackPanel::kUnlockResType);
}

void ChallengePackController::HidePackBtn(int index)
{
    if (engine::Object* button = (index == 0 ? challengePackBtn : unlockRestaurantPackBtn).Get()) {
        button->SetActive(false);
    }
}

void ChallengePackController::Update()
{
    if (!m_inMenu || GetEngine().Time().RealTime() < m_nextTick) {
        return;
    }
    RefreshButtons();
}

void ChallengePackController::RefreshButtons()
{
    // The next tick is set from the present moment, not from the last due time, so seconds missed
    // in a long frame are not caught up one by one.
    m_nextTick = GetEngine().Time().RealTime() + kTick;
    if (!m_inMenu) {
        return;
    }
    if (engine::Text* text = challengePackCountdown.Get(); text && m_countingChallenge) {
        text->text = ToolHelper::GetTextTime(kChallengeSeconds - CalculateTimeChallengePack(), false);
    }
    if (engine::Text* text = unlockRestaurantPackCountdown.Get(); text && m_countingUnlockRes) {
        text->text = ToolHelper::GetTextTime(kUnlockResSeconds - CalculateTimeUnlockResPack(), false);
    }
}

}  // namespace game
