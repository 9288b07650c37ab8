/*
 * Opens the tip popups, points them at things in the scene and undoes their effects when they are
 * tapped away. A static spawn copies a template, sets its text or hole and, except for the
 * play-button pointer, stops the game clock; the closing tap sets the scale back to 1 and destroys
 * the copy. Clock and back key are shared with the rest of the game, so a path that takes one must
 * also give it back. The burned-station and drink popups leave the back key alone, and the common
 * food popup restores what it found.
 */
#include "game/tutorials/ConditionTutorialPanelController.h"

#include "game/core/AudioController.h"
#include "game/core/UIController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/kitchen/Machine.h"
#include "game/kitchen/MultiWaterMachine.h"
#include "game/menu/LevelSelectorController.h"
#include "game/tutorials/GuideHole.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

// A copy of the template at the top level of the scene and its popup; null (and a log line) when the
// template is unknown or makes no such popup.
template <typename T>
T* Copy(engine::Engine& engine, std::string_view templateName)
{
    if (templateName.empty() || !engine.Templates().Has(templateName)) {
        LOG_WARNING << "No tip popup to build from \"" << templateName << "\"";
        return nullptr;
    }
    engine::Object* object = engine.Instantiate(templateName);
    T* panel = object ? object->GetComponentInChildren<T>(true) : nullptr;
    // A copy without the wanted component has no tap handler to close it by, so it is destroyed
    // here instead of staying in the scene.
    if (object && !panel) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no tip popup of its kind";
        engine.Destroy(*object);
    }
    return panel;
}

void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text)
{
    if (engine::Text* target = label.Get()) {
        target->text = text;
    }
}

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

}  // namespace

// --- TipPanel ---

void TipPanel::SetTimeScale(engine::Engine& engine, float scale)
{
    engine.Time().SetTimeScale(scale);
}

bool TipPanel::CanBack(engine::Engine& engine)
{
    const UIController* registry = UIController::Instance(engine);
    // Without a UI registry the back key counts as on, so a violation tip can still open.
    return !registry || registry->CanBack();
}

void TipPanel::SetCanBack(engine::Engine& engine, bool canBack)
{
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetCanBack(canBack);
    }
}

void TipPanel::MoveOver(engine::Object& target, engine::Vec3 world)
{
    engine::Engine& engine = target.GetEngine();
    auto* rect = target.GetComponent<engine::RectTransform>();
    if (!rect) {
        target.SetPosition({world.x, world.y, target.Position().z});
        return;
    }
    // The popups' holes lie on a canvas stretched over the screen: from the world point to the screen,
    // then to canvas units from the canvas centre.
    const engine::View& view = engine.GetView();
    const engine::Vec2 screen = view.WorldToScreen(world);
    const float scale = view.UiScale();
    // Example: on a 1920 by 1080 screen at UI scale 1.5, the screen point (1260, 690) gives x =
    // (1260 - 960) / 1.5 = 200 and y = (540 - 690) / 1.5 = -100. The y difference is reversed
    // because screen y grows downward and canvas y upward. The result fits a hole anchored at the
    // canvas centre.
    rect->SetAnchoredPosition({(screen.x - view.ScreenWidth() * 0.5f) / scale,
                               (view.ScreenHeight() * 0.5f - screen.y) / scale});
}

void TipPanel::PlayClip()
{
    if (AudioController* audio = AudioController::Instance(GetEngine()); audio && !popUpClip.empty()) {
        audio->PlaySfx(popUpClip);
    }
}

void TipPanel::Close(float delay)
{
    // With a delay the popup stays in the scene for a while after this call. The tap handlers
    // check the flag first, so a second tap cannot restore the clock or the back key twice.
    m_closed = true;
    GetEngine().Destroy(GetObject(), delay);
}

// --- ConditionTutorialPanelController ---

ConditionTutorialPanelController* ConditionTutorialPanelController::Spawn(engine::Engine& engine,
                                                                          std::string_view templateName,
                                                                          const std::string& message)
{
    // The key goes off before the copy is made, so both outcomes must give it back: a failed copy
    // does so below, a shown popup in OnClick.
    SetCanBack(engine, false);
    auto* panel = Copy<ConditionTutorialPanelController>(engine, templateName);
    if (!panel) {
        // Nothing to tap: the player is not left without the back key.
        SetCanBack(engine, true);
        return nullptr;
    }
    panel->Init(message);
    return panel;
}

void ConditionTutorialPanelController::Init(const std::string& message)
{
    PlayClip();
    SetText(tutorialMessage, message);
    SetTimeScale(GetEngine(), 0.0f);
    StartSequence(DelayEnableButton());
}

engine::Sequence ConditionTutorialPanelController::DelayEnableButton()
{
    const std::vector<engine::Button*> buttons = GetObject().GetComponentsInChildren<engine::Button>(true);
    for (engine::Button* button : buttons) {
        button->interactable = false;
    }
    // Counted in real time: Init has already set the clock to 0, and a wait in game time would not
    // end.
    co_await engine::WaitRealSeconds(kButtonDelay);
    // The buttons are looked up again, so no raw pointer taken before the wait is used after it.
    // Each one found is enabled, even if the template had it disabled.
    for (engine::Button* button : GetObject().GetComponentsInChildren<engine::Button>(true)) {
        button->interactable = true;
    }
}

void ConditionTutorialPanelController::OnClick()
{
    if (m_closed) {
        return;
    }
    SetCanBack(GetEngine(), true);
    SetTimeScale(GetEngine(), 1.0f);
    Close();
}

// --- ConditionViolatePanelController ---

ConditionViolatePanelController* ConditionViolatePanelController::Spawn(engine::Engine& engine,
                                                                        std::string_view templateName,
                                                                        engine::Vec3 position,
                                                                        const std::string& message)
{
    // Another tip or a modal step holds the player: the violation shows nothing.
    if (!CanBack(engine)) {
        return nullptr;
    }
    auto* panel = Copy<ConditionViolatePanelController>(engine, templateName);
    if (!panel) {
        return nullptr;
    }
    // Taken only once the copy exists, so the early returns above have nothing to give back.
    SetCanBack(engine, false);
    if (engine::Object* hole = panel->mask.Get()) {
        MoveOver(*hole, position);
    }
    SetText(panel->tutorialMessage, message);
    if (engine::Object* canvas = engine.FindObject(kMainCanvas)) {
        canvas->SetActive(false);
        // Kept so that OnClick shows this same canvas again; if none was found the reference stays
        // empty and SetShown skips it.
        panel->mainCanvas = canvas;
    }
    panel->PlayClip();
    panel->StartSequence(panel->DelayStop());
    return panel;
}

engine::Sequence ConditionViolatePanelController::DelayStop()
{
    co_await engine::NextFrame{};
    // A tap can close the popup during the frame waited for. Freezing after that would leave the
    // clock at 0 with no popup left to restart it.
    if (!m_closed) {
        SetTimeScale(GetEngine(), 0.0f);
    }
}

void ConditionViolatePanelController::OnClick()
{
    if (m_closed) {
        return;
    }
    SetTimeScale(GetEngine(), 1.0f);
    SetCanBack(GetEngine(), true);
    SetShown(mainCanvas, true);
    Close();
}

// --- HeartTutorialPanel ---

HeartTutorialPanel* HeartTutorialPanel::Spawn(engine::Engine& engine, std::string_view templateName,
                                              engine::Vec3 heartPosition)
{
    SetCanBack(engine, false);
    auto* panel = Copy<HeartTutorialPanel>(engine, templateName);
    if (!panel) {
        SetCanBack(engine, true);
        return nullptr;
    }
    panel->maskPos = heartPosition;
    const auto* localization = engine.Service<services::Localization>();
    // The key itself is shown when there is no localization service or it has no such entry.
    SetText(panel->tutorialMessage,
            localization && localization->HasKey("tut_heart_1") ? localization->Get("tut_heart_1") : "tut_heart_1");
    panel->PlayClip();
    panel->clickCount = 0;
    SetTimeScale(engine, 0.0f);
    return panel;
}

void HeartTutorialPanel::OnClick()
{
    if (m_closed) {
        return;
    }
    // The first tap only moves the popup on to its second stage: the clock stays at 0 and the back
    // key off until the next tap.
    if (clickCount == 0) {
        clickCount = 1;
        if (engine::Object* hole = mask.Get()) {
            MoveOver(*hole, maskPos);
        }
        SetShown(messagePanel, false);
        return;
    }
    SetTimeScale(GetEngine(), 1.0f);
    SetCanBack(GetEngine(), true);
    Close();
}

// --- FoodTossTutorialPanel ---

FoodTossTutorialPanel* FoodTossTutorialPanel::Spawn(engine::Engine& engine, std::string_view templateName,
                                                    Machine& station)
{
    auto* panel = Copy<FoodTossTutorialPanel>(engine, templateName);
    if (!panel) {
        return nullptr;
    }
    panel->PlayClip();
    panel->burnMachine = &station;
    if (engine::Object* hole = panel->mask.Get()) {
        MoveOver(*hole, station.GetObject().Position());
        if (engine::Object* focus = panel->focusBtn.Get()) {
            // Copying the anchored position puts the button on the hole only if both have the same
            // anchors and parent frame. If either has no RectTransform, the button stays where the
            // template put it.
            auto* from = hole->GetComponent<engine::RectTransform>();
            auto* to = focus->GetComponent<engine::RectTransform>();
            if (from && to) {
                to->SetAnchoredPosition(from->AnchoredPosition());
            }
        }
    }
    SetTimeScale(engine, 0.0f);
    return panel;
}

void FoodTossTutorialPanel::OnClick()
{
    if (m_closed) {
        return;
    }
    const double now = GetEngine().Time().RealTime();
    // Example with taps at 10.0, 10.8 and 11.1 seconds: the first is stored; the second comes 0.8
    // later, over the 0.5 limit, and starts a new pair; the third comes 0.3 later and tosses the
    // food. Real time is used because the game clock is stopped.
    if (now - timeStamp > kDoubleTap) {
        timeStamp = now;
        return;
    }
    SetTimeScale(GetEngine(), 1.0f);
    if (Machine* station = burnMachine.Get()) {
        station->TossFood();
    }
    Close();
}

// --- Food popups ---

FoodTutorialPanel* FoodTutorialPanel::SpawnFrom(engine::Engine& engine, std::string_view templateName,
                                                engine::Vec3 position)
{
    auto* panel = Copy<FoodTutorialPanel>(engine, templateName);
    if (panel) {
        panel->Spawn(position);
    }
    return panel;
}

void CommonFoodTutorialPanel::Spawn(engine::Vec3 position)
{
    engine::Engine& engine = GetEngine();
    // Must be read before the next line: the other way round the popup would save its own "off",
    // and OnClick would put that back.
    m_couldBack = CanBack(engine);
    SetCanBack(engine, false);
    PlayClip();
    if (engine::Object* hole = mask.Get()) {
        MoveOver(*hole, position);
    }
    SetTimeScale(engine, 0.0f);
}

void CommonFoodTutorialPanel::OnClick()
{
    if (m_closed) {
        return;
    }
    SetCanBack(GetEngine(), m_couldBack);
    SetTimeScale(GetEngine(), 1.0f);
    Close(static_cast<float>(kCloseDelay));
}

void WaterFoodTutorialPanel::Spawn(engine::Vec3 position)
{
    PlayClip();
    if (engine::Object* hole = mask.Get()) {
        MoveOver(*hole, position);
    }
    SetTimeScale(GetEngine(), 0.0f);
}

void WaterFoodTutorialPanel::OnClick()
{
    if (m_closed) {
        return;
    }
    // Only the flag is set, not Close, which would schedule the destruction now, while DelayCall
    // still has the drink to serve.
    m_closed = true;
    SetTimeScale(GetEngine(), 1.0f);
    StartSequence(DelayCall());
}

engine::Sequence WaterFoodTutorialPanel::DelayCall()
{
    // OnClick has restarted the clock, so this wait can run out. With a delay of 0.1 the drink is
    // served about 0.1 seconds after the tap and the popup is destroyed 0.1 seconds after that.
    co_await engine::WaitSeconds(kCloseDelay);
    if (auto* drinks = GetEngine().FindObjectOfType<MultiWaterMachine>()) {
        drinks->ServeFood();
    } else {
        LOG_WARNING << "No drink station to serve from";
    }
    GetEngine().Destroy(GetObject(), static_cast<float>(kCloseDelay));
}

// --- PlayBtnTutorialPanel ---

PlayBtnTutorialPanel* PlayBtnTutorialPanel::Spawn(engine::Engine& engine, std::string_view templateName)
{
    auto* panel = Copy<PlayBtnTutorialPanel>(engine, templateName);
    if (!panel) {
        // Spawn does not turn the back key off itself; on failure it turns it on, so a caller that
        // had switched it off is not left without it.
        SetCanBack(engine, true);
    }
    return panel;
}

void PlayBtnTutorialPanel::Start()
{
    for (const auto& child : children) {
        SetShown(child, false);
    }
    StartSequence(StartStep());
}

engine::Sequence PlayBtnTutorialPanel::StartStep()
{
    co_await engine::WaitSeconds(kStartDelay);
    PlayClip();
    const auto* levels = GetEngine().FindObjectOfType<LevelSelectorController>();
    // With no level list or no Play button the children are still shown, their holes left where
    // the template put them.
    const engine::Object* play = levels ? levels->playBtn.Get() : nullptr;
    for (const auto& child : children) {
        SetShown(child, true);
        // Over the list's Play wherever the panel shows it.
        if (engine::Object* shown = child.Get(); shown && play) {
            for (GuideHole* hole : shown->GetComponentsInChildren<GuideHole>(true)) {
                hole->FitOver(*play);
            }
        }
    }
}

void PlayBtnTutorialPanel::OnClick()
{
    if (m_closed) {
        return;
    }
    engine::Engine& engine = GetEngine();
    FirebaseServiceController::LogEvent(engine, "tut_playbtn_click");
    if (auto* levels = engine.FindObjectOfType<LevelSelectorController>()) {
        levels->OnClickPlay();
    } else {
        LOG_WARNING << "No level list to start from";
    }
    SetCanBack(engine, true);
    Close();
}

// Ends the pointer as a tap does, but logs no click and starts no level. Both check the closed
// flag, so whichever comes first wins.
void PlayBtnTutorialPanel::Dismiss()
{
    if (m_closed) {
        return;
    }
    SetCanBack(GetEngine(), true);
    Close();
}

}  // namespace game
