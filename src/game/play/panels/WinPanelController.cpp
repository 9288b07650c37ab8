/*
 * Runs the panel that follows a won level: Init fills the labels, hides them and starts Reveal,
 * which shows them step by step and then calls ShowButtons. From there the player leaves through
 * OnClickContinue or starts the video, whose reward callback runs DoubleGold and brings Continue
 * back. The flags m_opened, m_videoPressed, m_doubled and isOnClickContinue keep these steps from
 * running twice. Widgets are weak references resolved again at each use, because the sequences
 * wait between steps and a widget may be gone by the next one.
 */
#include "game/play/panels/WinPanelController.h"

#include <algorithm>
#include <string>

#include "game/core/UIController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/AdsController.h"
#include "game/play/ComboTextController.h"
#include "game/play/GameController.h"
#include "game/play/panels/PanelCommon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr std::string_view kObjectOn = "ObjectOn";
constexpr std::string_view kMascotStart = "start";
constexpr std::string_view kMascotLoop = "loop";
constexpr std::string_view kVideoEvent = "win_panel_x2reward";

// Waits of the reveal, in game seconds.
constexpr double kFrameWait = 0.25;
constexpr double kStepWait = 0.15;
constexpr double kRewardWait = 0.3;
constexpr double kComboWait = 0.35;
constexpr double kMascotLoopWait = 1.5;
constexpr double kDoublingWait = 0.1;

// The result is null when the widget is gone, so it must not be dereferenced unchecked.
template <typename T>
engine::Object* ObjectOf(const engine::WeakRef<T>& ref)
{
    T* live = ref.Get();
    return live ? &live->GetObject() : nullptr;
}

// A label that no longer resolves is skipped without a log line, so one missing text does not stop
// the rest of the panel.
void SetText(const engine::WeakRef<engine::Text>& label, std::string value)
{
    if (engine::Text* live = label.Get()) {
        live->text = std::move(value);
    }
}

void Mascot(const engine::WeakRef<engine::SkeletonAnimation>& skeleton, std::string_view name, bool loop)
{
    if (engine::SkeletonAnimation* live = skeleton.Get()) {
        live->SetAnimation(0, name, loop);
    }
}

void PlayParticles(const engine::WeakRef<engine::ParticleSystem>& particles)
{
    if (engine::ParticleSystem* live = particles.Get()) {
        live->Play();
    }
}

}  // namespace

WinPanelController::WinPanelController() : adsName(kAdsName) {}

void WinPanelController::ShowPanel()
{
    panels::SetShown(panelRoot.Get(), true);
}

void WinPanelController::Init(int rubyReward, int goldCollected, int xpReward, int comboGold)
{
    if (m_opened) {
        LOG_WARNING << "The win panel " << DebugName() << " is already open; a second opening is ignored";
        return;
    }
    engine::Engine& engine = GetEngine();
    // Set before anything is shown or started, so a repeated Init cannot start a second Reveal
    // over the first.
    m_opened = true;
    isOnClickContinue = false;
    GameController* flow = GameController::Find(engine);
    gameController = engine::WeakRef<GameController>(flow);
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PushUitoStack(UIType::WinGamePanel);
    }
    if (flow) {
        flow->IsShowAds(true);
    }
    ShowPanel();

    SetText(rubyText, std::to_string(rubyReward));
    SetText(goldText, std::to_string(goldCollected));
    SetText(expText, std::to_string(xpReward));
    // Without combo gold the flag stays false and Reveal skips the bonus step with its extra wait.
    // It must be set before the sequence starts, because Reveal reads it.
    if (comboGold > 0) {
        SetText(comboGoldText, "+" + std::to_string(comboGold));
        haveCombo = true;
    }
    // The texts are already filled in at this point; hiding them lets Reveal bring each one up in
    // its turn.
    panels::SetShown(comboBonus.Get(), false);
    panels::SetShown(ObjectOf(goldText), false);
    panels::SetShown(ObjectOf(expText), false);
    panels::SetShown(ObjectOf(keyText), false);
    panels::SetShown(ObjectOf(rubyText), false);
    // The video offer shows the gain, which equals the collected gold: with 40 collected the label
    // reads "+40".
    SetText(x2CoinText, "+" + std::to_string(goldCollected));

    PlayParticles(confettiBlast);
    PlayParticles(confettiDrop);

    // Without a level catalogue or a current level these defaults stand: no star is lit and no key
    // is revealed.
    bool withKey = false;
    int stars = 0;
    if (const LevelDataController* catalogue = LevelDataController::Instance(engine);
        catalogue && catalogue->currentLevel) {
        const LevelData& level = *catalogue->currentLevel;
        // Not yet raised: the menu credits this win after the scene change.
        const int stageCount = panels::StageCountOf(engine, level.chapter, level.id);
        // The win being shown counts as one more stage. With 1 stage credited so far, a level
        // whose key is 2 gives its key now, and stars 0 and 1 light up. With 3 credited, 4 is
        // capped to the 3 icons.
        withKey = level.key == stageCount + 1;
        stars = std::min(stageCount + 1, static_cast<int>(starIcons.size()));
    }
    for (std::size_t i = 0; i < starIcons.size(); ++i) {
        panels::SetShown(starIcons[i].Get(), static_cast<int>(i) < stars);
    }
    StartSequence(Reveal(withKey));
}

engine::Sequence WinPanelController::Reveal(bool withKey)
{
    panels::SetShown(endPanelFrame.Get(), false);
    panels::SetShown(ObjectOf(videoRewardBtn), false);
    panels::SetShown(ObjectOf(continueBtn), false);
    Mascot(skeletonAnimation, kMascotStart, false);
    // With no key to show, its slot is hidden and the group of the other three rewards moves to
    // the anchor origin.
    if (!withKey) {
        panels::SetShown(keyReward.Get(), false);
        panels::SetAnchored(rubyExpGoldReward.Get(), {0.0f, 0.0f});
    }
    co_await engine::WaitSeconds(kFrameWait);
    panels::SetShown(endPanelFrame.Get(), true);
    co_await engine::WaitSeconds(kStepWait);
    if (withKey) {
        panels::PlayState(keyAnim, kObjectOn);
        co_await engine::WaitSeconds(kStepWait);
        panels::SetShown(ObjectOf(keyText), true);
        co_await engine::WaitSeconds(kStepWait);
    }
    panels::PlayState(rubyAnim, kObjectOn);
    co_await engine::WaitSeconds(kRewardWait);
    panels::SetShown(ObjectOf(rubyText), true);
    co_await engine::WaitSeconds(kStepWait);
    panels::PlayState(expAnim, kObjectOn);
    co_await engine::WaitSeconds(kRewardWait);
    panels::SetShown(ObjectOf(expText), true);
    co_await engine::WaitSeconds(kStepWait);
    panels::PlayState(goldAnim, kObjectOn);
    co_await engine::WaitSeconds(kRewardWait);
    panels::SetShown(ObjectOf(goldText), true);
    if (haveCombo) {
        co_await engine::WaitSeconds(kComboWait);
        if (engine::Object* combo = comboBonus.Get()) {
            combo->SetActive(true);
            if (auto* animator = combo->GetComponent<engine::Animator>()) {
                animator->Play(kObjectOn);
            }
        }
    }
    // The buttons come before the mascot's last wait, so the player can act while its start
    // animation is still running.
    ShowButtons();
    co_await engine::WaitSeconds(kMascotLoopWait);
    Mascot(skeletonAnimation, kMascotLoop, true);
}

// Decides once, at the end of the reveal, whether the video is offered. A video that becomes ready
// later does not bring its button back.
void WinPanelController::ShowButtons()
{
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    // The broker is tested for null first, and the later calls rely on that order.
    const bool offerVideo = ads && !m_videoPressed && ads->IsRewardVideoAdsReady() && ads->CanShowAds(adsName);
    if (offerVideo) {
        FirebaseServiceController::TrackingAdsShow(engine, adsName);
        panels::SetShown(ObjectOf(videoRewardBtn), true);
    } else {
        panels::SetShown(ObjectOf(videoRewardBtn), false);
        // Continue takes its stand-alone position because no video button shares the space.
        panels::SetAnchored(ObjectOf(continueBtn), {0.0f, kContinueAloneY});
    }
    panels::SetShown(ObjectOf(continueBtn), true);
    panels::PlayState(anim, engine::PanelAnimations::kAppear);
}

void WinPanelController::OnClickShowRewardedVideo()
{
    // One press only: a second would start a second video and could double twice.
    if (!m_opened || m_videoPressed || isOnClickContinue) {
        return;
    }
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    if (!ads) {
        LOG_WARNING << "No ad broker; the doubling video cannot show";
        return;
    }
    // Set only after the broker was found, so a press without one leaves the button usable for
    // another try.
    m_videoPressed = true;
    if (engine::Button* button = videoRewardBtn.Get()) {
        button->interactable = false;
    }
    FirebaseServiceController::LogEvent(engine, kVideoEvent);
    // The video may end after the panel is gone, so the callbacks hold a weak reference and do
    // nothing when it no longer resolves.
    engine::WeakRef<WinPanelController> self(this);
    ads->ShowVideoReward(
        [self] {
            if (WinPanelController* panel = self.Get()) {
                panel->OnEarnReward();
            }
        },
        [self] {
            if (WinPanelController* panel = self.Get()) {
                panel->OnCloseAds();
            }
        });
    ads->ResetTimeStamp();
}

void WinPanelController::OnEarnReward()
{
    // The reward of one watched video doubles once, even when the player already pressed Continue.
    if (m_doubled) {
        return;
    }
    // Set before the sequence starts: DoubleGold waits before it changes the gold, and a second
    // callback during that wait must be refused.
    m_doubled = true;
    StartSequence(DoubleGold());
}

// The doubling depends on OnEarnReward alone. After a video closed without a reward, the video
// button stays disabled and Continue is still there to leave with.
void WinPanelController::OnCloseAds() {}

engine::Sequence WinPanelController::DoubleGold()
{
    engine::Engine& engine = GetEngine();
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(adsName);
    }
    panels::SetShown(ObjectOf(videoRewardBtn), false);
    // Continue is hidden until the gold is doubled, so a tap during the short wait cannot leave
    // with the single amount.
    panels::SetShown(ObjectOf(continueBtn), false);
    panels::SetAnchored(ObjectOf(continueBtn), {0.0f, kContinueAloneY});
    co_await engine::WaitSeconds(kDoublingWait);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (catalogue) {
        // With 40 collected, the store and the label go to 80, while the floating text and the
        // tracking call get only the added 40.
        const int gold = catalogue->collectedGold;
        catalogue->collectedGold = 2 * gold;
        SetText(goldText, std::to_string(catalogue->collectedGold));
        if (engine::Text* label = goldText.Get()) {
            ComboTextController::Spawn(engine, floatingTextTemplate, label->GetObject().Position(),
                                       &label->GetObject(), "+" + std::to_string(gold));
        }
        FirebaseServiceController::TrackingEarnGold(engine, adsName, gold);
    }
    // Outside the catalogue check on purpose: Continue must return even when there was no gold to
    // double, or the player would be stuck.
    panels::SetShown(ObjectOf(continueBtn), true);
    panels::PlayState(anim, engine::PanelAnimations::kAppear);
}

// Hiding the panel leaves the level just as Continue does, and the guard there makes the two
// together count once.
void WinPanelController::OnHide()
{
    OnClickContinue();
}

void WinPanelController::OnClickContinue()
{
    if (!m_opened || isOnClickContinue) {
        return;
    }
    isOnClickContinue = true;
    panels::LeaveToMainMenu(GetEngine());
}

}  // namespace game
