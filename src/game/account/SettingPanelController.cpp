/*
 * Drives the settings popup, the popups opened from it, the language picker and the version label.
 * Init opens the settings and fills every control from the current audio, login and progress
 * state; OnClickClose undoes it and IEHide hides the view after the animation. The settings object
 * is reused, with m_open telling whether it is showing, while the language picker is created for
 * each opening and destroyed on closing. Both register with UIController when they open and pop
 * its stack once when they close, so the two calls have to stay paired.
 */
#include "game/account/SettingPanelController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "game/account/AccountNotices.h"
#include "game/account/DatabaseController.h"
#include "game/core/AudioController.h"
#include "game/core/SceneController.h"
#include "game/core/TextField.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/menu/LevelSelectorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void PlayClip(engine::Engine& engine, const std::string& clip)
{
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(clip);
    }
}

#ifdef GAME_DEVELOPER
// The whole text must be a number that fits an int: "12" gives 12, while "", "12a" and " 12" give
// nullopt. The check on the end pointer is what turns down "12a", which from_chars would read as
// 12.
std::optional<int> WholeNumber(const engine::WeakRef<TextField>& field)
{
    const TextField* input = field.Get();
    if (!input) {
        return std::nullopt;
    }
    const std::string& text = input->Value();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
#endif

}  // namespace

// --- Slider ---

void SliderController::OnValueChanged(float value)
{
    // A value exactly at the threshold counts as on. The result picks index 1 for on and 0 for off
    // in both the sprite and the text arrays.
    m_showsOn = !(value < SettingPanelController::kSwitchThreshold);
    const std::size_t look = m_showsOn ? 1 : 0;
    if (engine::Image* image = handle.Get()) {
        image->sprite = handleSprites[look];
    }
    SetShown(statusTexts[0], look == 0);
    SetShown(statusTexts[1], look == 1);
}

void SliderController::SetSlideValue(float value)
{
    if (engine::Slider* control = slider.Get()) {
        control->SetValue(value, false);
    }
    // Called directly so that the handle and the status texts match the value even when no slider
    // is attached.
    OnValueChanged(value);
}

// --- Settings popup ---

SettingPanelController* SettingPanelController::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<SettingPanelController>(true);
}

// Popups opened from the settings become siblings of this object, so hiding the settings view does
// not hide them. An object without a parent takes them as its own children.
engine::Object* SettingPanelController::PopupParent() const
{
    engine::Object* parent = GetObject().Parent();
    return parent ? parent : &GetObject();
}

void SettingPanelController::Init()
{
    // A second open would stack the kind twice; the popup is one object.
    if (m_open) {
        return;
    }
    m_open = true;
    engine::Engine& engine = GetEngine();
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUISetting(this);
    }
    // The view is activated before the animator plays, since the closing sequence left it
    // inactive.
    SetShown(settingPanel, true);
    DataController* store = DataController::Instance(engine);
    SetShown(newVersionNotification, store && store->CheckVersion());
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    PlayClip(engine, popUpClip);

    // The sliders act as switches here: they are set to exactly 1 or 0. Without an audio
    // controller both show off.
    const AudioController* audio = AudioController::Instance(engine);
    if (SliderController* music = musicSlider.Get()) {
        music->SetSlideValue(audio && audio->Music() ? 1.0f : 0.0f);
    }
    if (SliderController* sfx = sfxSlider.Get()) {
        sfx->SetSlideValue(audio && audio->SFX() ? 1.0f : 0.0f);
    }
    ShowLoginState();

    // The gift-code button needs progress on one given level; a missing store counts as no
    // progress. When the button is hidden, the new-version button moves to a fixed position of its
    // own.
    if (!store || store->GetLevelState(kGiftCodeChapter, kGiftCodeLevel) <= 0) {
        SetShown(giftCodeBtn, false);
        if (engine::Object* button = newVersionBtn.Get()) {
            if (auto* rect = button->GetComponent<engine::RectTransform>()) {
                rect->SetAnchoredPosition({kNewVersionX, kNewVersionY});
            }
        }
    }
#ifdef GAME_DEVELOPER
    // A developer build still shows the cheat controls only on a device that the store recognises.
    SetShown(Cheat, store && store->CheckDeviceId());
#else
    SetShown(Cheat, false);
#endif
}

void SettingPanelController::ShowLoginState()
{
    engine::Engine& engine = GetEngine();
    const auto* settings = engine.Service<services::SettingsStore>();
    // A missing settings store or an unset key reads as logged out, so the login button is the
    // default.
    const bool loggedIn = settings && settings->GetInt(DatabaseController::LOGIN_TYPE, 0) == 1;
    SetShown(BtnFBLogin, !loggedIn);
    SetShown(BtnFBLogged, loggedIn);
    // Without a service address nothing can sign in: the button says the game is offline.
    DatabaseController* database = DatabaseController::Instance(engine);
    const bool online = database && database->IsOnline();
    if (engine::Object* login = BtnFBLogin.Get()) {
        if (auto* button = login->GetComponent<engine::Button>()) {
            // The login button is switched off as well as relabelled, because a press could not
            // lead to a sign-in without a service.
            button->interactable = online;
        }
    }
    if (engine::Text* label = loginLabel.Get()) {
        label->text = online ? loginText : offlineText;
    }
}

void SettingPanelController::OnMusicSlideValueChanged(float value)
{
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->SetMusic(value > kSwitchThreshold);
    }
}

void SettingPanelController::OnSfxSlideValueChanged(float value)
{
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->SetSFX(value > kSwitchThreshold);
    }
}

void SettingPanelController::OnLoginClick()
{
    engine::Engine& engine = GetEngine();
    const auto* device = engine.Service<services::Device>();
    // A missing device service is treated like no connection and leads to the no-internet popup.
    if (device && device->IsInternetReachable()) {
        if (auto* settings = engine.Service<services::SettingsStore>()) {
            // Written before the login starts, so that a status the login stores later is not
            // overwritten by this reset.
            settings->SetInt(DatabaseController::kAccountStatusKey, -1);
        }
        if (DatabaseController* database = DatabaseController::Instance(engine)) {
            database->LoginWithFaceBook();
        } else {
            LOG_WARNING << "No cloud-save controller runs; the login is not started";
        }
        return;
    }
    NoInternetPanel::Spawn(engine, noInternetPanel, PopupParent());
}

void SettingPanelController::OnClickLogOut()
{
    engine::Engine& engine = GetEngine();
    if (DatabaseController* database = DatabaseController::Instance(engine)) {
        database->LogOutFacebook();
    }
    // The buttons are swapped at once, without reading the login state again, and do not depend on
    // a database controller being there.
    SetShown(BtnFBLogin, true);
    SetShown(BtnFBLogged, false);
    // The loaded progress stays; only the menu starts again, without a save first.
    if (SceneController* loader = SceneController::Instance(engine)) {
        loader->LoadScene(std::string(DataController::kMainMenuScene), false);
    } else {
        // Without the scene controller the engine loads the menu directly, so a logout still ends
        // in a restarted menu.
        engine.Scenes().LoadScene(std::string(DataController::kMainMenuScene));
    }
}

void SettingPanelController::OnClickLanguageBtn()
{
    LanguagesPanel::Init(GetEngine(), languagePanelTemplate, PopupParent());
}

void SettingPanelController::OnClickRateUs()
{
    RateUsController::Spawn(GetEngine(), rateUsTemplate, PopupParent(), true);
}

// Each value falls back to an empty string when its source is missing, so the link is built in
// every case. The order of user, device id, model and version must match what SupportMail::Link
// expects.
std::string SettingPanelController::ContactMailLink(engine::Engine& engine)
{
    const DataController* store = DataController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    const std::string user = store ? store->gameData.userID : std::string();
    const std::string id = device ? device->UniqueIdentifier() : std::string();
    const std::string model = device ? device->Model() : std::string();
    const std::string version = device ? device->ApplicationVersion() : std::string();
    return SupportMail::Link({user, id, model, version});
}

void SettingPanelController::OnClickContactUs()
{
    SupportMail::Open(GetEngine(), ContactMailLink(GetEngine()));
}

void SettingPanelController::OnClickGiftCode()
{
    // Unlike the other popups, this one is placed inside the settings view, with this object as
    // the fallback parent.
    engine::Object* inside = settingPanel.Get();
    if (!GetEngine().Instantiate(giftCodePanel, inside ? inside : &GetObject())) {
        LOG_WARNING << "No gift-code popup to open from \"" << giftCodePanel << "\"";
    }
}

void SettingPanelController::OnClickNewVersion()
{
    SupportMail::Open(GetEngine(), storeUrl);
}

void SettingPanelController::OnClickClose()
{
    // Needed because the gift popup calls this on any settings popup it finds, open or not.
    // Without the check, a closed one would pop an entry that belongs to another popup.
    if (!m_open) {
        return;
    }
    m_open = false;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEHide());
}

engine::Sequence SettingPanelController::IEHide()
{
    // Gives the closing animation time to play before the view goes inactive.
    co_await engine::WaitSeconds(kCloseDelay);
    // Opened again meanwhile: it stays.
    if (!m_open) {
        SetShown(settingPanel, false);
    }
}

#ifdef GAME_DEVELOPER
void SettingPanelController::OnClickCheatRuby()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->CheatRuby();
    }
}

void SettingPanelController::OnClickCheatGold()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->CheatGold();
    }
}

void SettingPanelController::OnClickCheatLevel()
{
    const std::optional<int> chapter = WholeNumber(chapterInput);
    const std::optional<int> level = WholeNumber(levelInput);
    // Both numbers must be readable; one bad field cancels the jump instead of falling back to a
    // default.
    if (!chapter || !level) {
        return;
    }
    if (LevelSelectorController* levels = GetEngine().FindObjectOfType<LevelSelectorController>(true)) {
        levels->CheatLevel(*chapter, *level);
    }
}

void SettingPanelController::OnClickClearAllData()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->ResetAllData();
    }
}
#endif

// --- Language picker ---

const std::vector<LanguageNames::Entry>& LanguageNames::All()
{
    // The names are keys as well as labels: they are compared exactly with the object names of the
    // toggles and with the name given to SetCurrent, so a spelling changed here must change there
    // too. The first entry is the fallback for unknown codes.
    static const std::vector<Entry> kLanguages = {
        {"English", "en"}, {"French", "fr"},  {"Indonesia", "id"}, {"Deutsch", "de"},
        {"Espanol", "es"}, {"Italian", "it"}, {"Chinese", "zh"},   {"Korean", "ko"},
        {"Japanese", "ja"}, {"Russian", "ru"}, {"Portugal", "pt"},
    };
    return kLanguages;
}

std::string LanguageNames::Current(engine::Engine& engine)
{
    const auto* localization = engine.Service<services::Localization>();
    // Without a translation service the code is "en", which the loop turns into "English". A code
    // missing from the table also ends at the first entry, so the result is always a name from the
    // table.
    const std::string code = localization ? localization->CurrentLanguage() : std::string("en");
    for (const Entry& entry : All()) {
        if (entry.code == code) {
            return std::string(entry.name);
        }
    }
    return std::string(All().front().name);
}

bool LanguageNames::SetCurrent(engine::Engine& engine, std::string_view name)
{
    auto* localization = engine.Service<services::Localization>();
    // The match is exact, including upper and lower case. The iterator is compared with the end
    // before it is used, so an unknown name changes nothing and returns false.
    const auto entry = std::find_if(All().begin(), All().end(), [name](const Entry& e) { return e.name == name; });
    if (!localization || entry == All().end()) {
        LOG_WARNING << "No translation service takes the language \"" << name << "\"";
        return false;
    }
    return localization->SetLanguage(entry->code);
}

LanguagesPanel* LanguagesPanel::Init(engine::Engine& engine, std::string_view templateName, engine::Object* parent)
{
    engine::Object* object = engine.Instantiate(templateName, parent);
    auto* panel = object ? object->GetComponent<LanguagesPanel>() : nullptr;
    if (!panel) {
        LOG_WARNING << "No language picker to open from \"" << templateName << "\"";
        return nullptr;
    }
    const std::string current = LanguageNames::Current(engine);
    // The toggles carry no language field; the name of the object decides which one is on. The
    // ones that do not match are switched off explicitly, whatever state the template had.
    for (const auto& ref : panel->toggles) {
        if (engine::Toggle* toggle = ref.Get()) {
            toggle->SetIsOn(toggle->GetObject().Name() == current, false);
        }
    }
    if (engine::Animator* animator = panel->anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUILanguage(panel);
    }
    return panel;
}

float LanguagesPanel::GetContentScrollPos(int position)
{
    if (position < kRowLength) {
        return 0.0f;
    }
    // The division drops the remainder, so all toggles of a row share one scroll position. Those
    // in the first row return 0 above; a position of 2 * kRowLength gives 2 * kRowPitch +
    // kRowOffset.
    return static_cast<float>(std::max(1, position / kRowLength)) * kRowPitch + kRowOffset;
}

void LanguagesPanel::Start()
{
    const std::string current = LanguageNames::Current(GetEngine());
    // Index 0 remains when no toggle carries the current name, and the list then scrolls to the
    // top.
    index = 0;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        const engine::Toggle* toggle = toggles[i].Get();
        if (toggle && toggle->GetObject().Name() == current) {
            index = static_cast<int>(i);
            break;
        }
    }
    // True means that scrolling is still to be done: Update works while it is set and clears it on
    // arrival.
    isScrolled = true;
}

void LanguagesPanel::Update()
{
    engine::RectTransform* content = ContentRect.Get();
    if (!isScrolled || !content) {
        return;
    }
    const float target = GetContentScrollPos(index);
    targetScrollValue = static_cast<int>(target);
    const engine::Vec2 at = content->AnchoredPosition();
    const float d = target - at.y;
    // Stops within a tolerance, because steps that depend on the frame time will seldom land
    // exactly on the target.
    if (std::fabs(d) <= kStopDistance) {
        isScrolled = false;
        return;
    }
    // The speed is twice the remaining distance per second, so the list slows down as it gets
    // close. At a distance of 300 it is 600, and a frame of 0.02 seconds moves it by 12, provided
    // the minimum is not higher. The minimum keeps the last stretch from dragging on.
    const float speed = std::max(kMinScrollSpeed, 2.0f * std::fabs(d));
    const float step = speed * (d > 0.0f ? 1.0f : -1.0f) * GetEngine().Time().DeltaTime();
    content->SetAnchoredPosition({at.x, at.y + step});
}

void LanguagesPanel::OnToggle(const std::string& language, bool on)
{
    // Choosing another language can also report the old toggle going off; only the one turned on
    // may set the language.
    if (on) {
        LanguageNames::SetCurrent(GetEngine(), language);
    }
}

void LanguagesPanel::OnClickClose()
{
    // The picker lives on for kCloseDelay seconds after the first tap. A second tap in that time
    // would pop the UI stack again and take out an entry that is not the picker's.
    if (m_closed) {
        return;
    }
    m_closed = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    GetObject().Destroy(static_cast<float>(kCloseDelay));
}

// --- Version label ---

void EnableVersionApp::Start()
{
    engine::Text* label = txtVersion.Get();
    const auto* device = GetEngine().Service<services::Device>();
    // The label keeps its text when there is no device service. A version of "1.2.0" is shown as
    // "Ver 1.2.0".
    if (label && device) {
        label->text = "Ver " + device->ApplicationVersion();
    }
}

}  // namespace game
