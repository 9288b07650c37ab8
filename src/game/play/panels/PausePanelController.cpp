/*
 * Pauses a level and takes the player back to play or out to the main menu. Init stops the game
 * clock, shows the pause page and schedules an interstitial; Continue closes through the timed
 * IEClose, while Exit swaps in the quit question and Quit changes scene. The open, closing and
 * quitting flags decide which presses count. Since the clock stands still, the panel's own waits
 * run in real time.
 */
#include "game/play/panels/PausePanelController.h"

#include <cstdint>
#include <string>

#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/monetisation/AdsController.h"
#include "game/play/GameController.h"
#include "game/play/boosters/BuyBoostController.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "game/play/panels/PanelCommon.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/Device.h"

namespace game {
using panels::PlayClip;
using panels::PlayState;

namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    panels::SetShown(object.Get(), shown);
}

}  // namespace

// Needs m_open as well as an active page, so a question page left active in the layout does not
// count before the panel opens.
bool PausePanelController::IsQuestionShown() const
{
    const engine::Object* question = quitPanel.Get();
    return m_open && question && question->ActiveSelf();
}

void PausePanelController::Init()
{
    // m_open stays set until IEClose ends, so a new pause cannot start halfway through a closing
    // and then be hidden by it.
    if (m_open || m_closing || m_quitting) {
        return;
    }
    engine::Engine& engine = GetEngine();
    m_open = true;
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PushUitoStack(UIType::PauseGamePanel);
    }
    engine.Time().SetTimeScale(0.0f);
    PlayClip(engine, popUpClip);

    // Each opening starts on the pause page, whichever page was active before.
    SetShown(quitPanel, false);
    SetShown(pausePanel, true);
    // The catalogue names the level the menu started; a scene opened by itself plays the flow's record.
    int levelId = 0;
    if (const LevelDataController* catalogue = LevelDataController::Instance(engine);
        catalogue && catalogue->currentLevel) {
        levelId = catalogue->currentLevel->id;
    } else if (const GameController* flow = GameController::Find(engine)) {
        levelId = flow->levelData.id;
    }
    if (engine::Text* title = message.Get()) {
        title->text = UiKit::Localize(engine, kTitleKey) + " " + std::to_string(levelId);
    }
    PlayState(pauseAnim, engine::PanelAnimations::kAppear);
    // The id is kept so that leaving the page within the first second can stop the ad. It is 0
    // whenever no wait is pending.
    m_interstitial = StartSequence(DelayInterstitial());
}

engine::Sequence PausePanelController::DelayInterstitial()
{
    co_await engine::WaitRealSeconds(kInterstitialDelay);
    // The wait is over, so the id is dropped; a later CancelInterstitial then finds 0 and does not
    // try to stop a finished sequence.
    m_interstitial = 0;
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    const LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!ads || !catalogue || !catalogue->currentLevel) {
        co_return;
    }
    if (ads->CanShowIntersAds(catalogue->currentLevel->chapter, catalogue->currentLevel->id,
                              AdsController::kIntersPause)) {
        ads->ShowInterstitial({});
    }
}

void PausePanelController::CancelInterstitial()
{
    if (m_interstitial != 0) {
        StopSequence(m_interstitial);
        m_interstitial = 0;
    }
}

void PausePanelController::OnHide()
{
    OnClickContinue();
}

void PausePanelController::OnClickContinue()
{
    if (!m_open || m_closing || m_quitting) {
        return;
    }
    engine::Engine& engine = GetEngine();
    // Set before the stack and boosters are touched, so a second press or a hide request during
    // the closing stops at the guard above.
    m_closing = true;
    if (UIController* registry = UIController::Instance(engine)) {
        registry->PopUiOutStack();
    }
    if (BuyBoostController* boosts = BuyBoostController::Find(engine)) {
        boosts->OnContinue();
    }
    // Without this, a Continue pressed 0.5 s after opening would let the ad come up about half a
    // second later, over running play.
    CancelInterstitial();
    StartSequence(IEClose());
}

engine::Sequence PausePanelController::IEClose()
{
    PlayState(pauseAnim, engine::PanelAnimations::kDisappear);
    // Continue can be pressed from either page, so both animators get the closing state.
    PlayState(quitAnim, engine::PanelAnimations::kDisappear);
    co_await engine::WaitRealSeconds(kCloseDelay);
    engine::Engine& engine = GetEngine();
    // The game stays frozen for the 0.2 s of the animation and runs again just before the pages
    // hide.
    engine.Time().SetTimeScale(1.0f);
    if (BuyBoostController* boosts = BuyBoostController::Find(engine)) {
        boosts->DisplayActiveIcon();
    }
    SetShown(pausePanel, false);
    SetShown(quitPanel, false);
    // Cleared last, once both pages are hidden; from here Init accepts a new pause.
    m_closing = false;
    m_open = false;
}

void PausePanelController::OnClickExit()
{
    if (!m_open || m_closing || m_quitting || IsQuestionShown()) {
        return;
    }
    // An ad still waiting is dropped so that it does not come up over the quit question.
    CancelInterstitial();
    SetShown(pausePanel, false);
    PlayClip(GetEngine(), popUpClip);
    SetShown(quitPanel, true);
    PlayState(quitAnim, engine::PanelAnimations::kAppear);
}

void PausePanelController::OnClickQuit()
{
    if (!m_open || m_closing || m_quitting) {
        return;
    }
    m_quitting = true;
    CancelInterstitial();
    engine::Engine& engine = GetEngine();
    // The time scale belongs to the engine, not to this panel, and IEClose, which otherwise
    // restores it, does not run on this path.
    engine.Time().SetTimeScale(1.0f);
    if (LevelDataController* catalogue = LevelDataController::Instance(engine)) {
        catalogue->ConsumeItems();
    }
    FirebaseServiceController::LogEvent(engine, kQuitEvent,
                                        {services::AnalyticsParameter{std::string(kQuitParameter), std::int64_t{1}}});
    // Sent before the scene change because the record takes its level tag from the running level's
    // GameController.
    PostQuitRecord();
    SceneController* loader = SceneController::Instance(engine);
    if (!loader || !loader->LoadScene(std::string(kMainMenuScene), true)) {
        // The player asked to leave; a refused change must not strand them in a frozen panel.
        LOG_WARNING << "The quit from the pause panel could not change scene; the panel stays open";
        // Lets Continue and Quit respond again, since both refuse while this flag is set.
        m_quitting = false;
    }
}

void PausePanelController::PostQuitRecord()
{
    engine::Engine& engine = GetEngine();
    const services::Device* device = engine.Service<services::Device>();
    // The record is optional: without a device service, a connection or a level flow it is
    // skipped, and the quit goes on.
    if (!device || !device->IsInternetReachable()) {
        return;
    }
    GameController* flow = GameController::Find(engine);
    if (!flow) {
        return;
    }
    GameController::PostLevelTracking(engine, flow->LevelTag(), "quit");
}

void PausePanelController::OnClickOpenBuyItemPanel(int itemId)
{
    engine::Object* parent = GetObject().Parent();
    if (!parent) {
        parent = &GetObject();
    }
    GamePlayBuyItemPanelController::Spawn(itemId, *parent);
}

}  // namespace game
