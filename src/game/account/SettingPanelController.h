#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Animator;
class Button;
class Image;
class Object;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class TextField;

// One on/off slider of the settings popup: below the middle it shows its off look, from the middle on its on look.
class SliderController : public engine::Component {
public:
    engine::WeakRef<engine::Slider> slider;
    engine::WeakRef<engine::Image> handle;
    // Off, on.
    std::array<engine::Sprite, 2> handleSprites;
    std::array<engine::WeakRef<engine::Object>, 2> statusTexts;

    void OnValueChanged(float value);
    // Moves the slider without telling its listeners, and shows the matching look.
    void SetSlideValue(float value);
    bool ShowsOn() const { return m_showsOn; }

private:
    bool m_showsOn = false;
};

// The settings popup: one object of the menu scene, shown by Init and hidden by its close.
class SettingPanelController : public UIView {
public:
    static constexpr double kCloseDelay = 0.2;
    static constexpr float kSwitchThreshold = 0.5f;
    static constexpr int kGiftCodeChapter = 1;
    static constexpr int kGiftCodeLevel = 7;
    static constexpr float kNewVersionX = 0.0f;
    static constexpr float kNewVersionY = -260.0f;

    engine::WeakRef<engine::Object> settingPanel;
    engine::WeakRef<engine::Animator> anim;
    engine::WeakRef<engine::Object> BtnFBLogin;
    engine::WeakRef<engine::Object> BtnFBLogged;
    engine::WeakRef<engine::Object> newVersionNotification;
    engine::WeakRef<engine::Object> newVersionBtn;
    engine::WeakRef<engine::Object> giftCodeBtn;
    engine::WeakRef<SliderController> musicSlider;
    engine::WeakRef<SliderController> sfxSlider;
    std::string languagePanelTemplate;
    std::string rateUsTemplate;
    std::string noInternetPanel;
    std::string giftCodePanel;
    std::string popUpClip{"popup_open"};
    // The store page: the desktop opens web links only.
    std::string storeUrl;
    engine::WeakRef<engine::Object> Cheat;
    engine::WeakRef<TextField> chapterInput;
    engine::WeakRef<TextField> levelInput;
    // The login button's label, and what it says while no service address is set.
    engine::WeakRef<engine::Text> loginLabel;
    std::string loginText;
    std::string offlineText;

    // The menu's settings popup, or null.
    static SettingPanelController* Find(engine::Engine& engine);

    void Init();
    bool IsOpen() const { return m_open; }

    void OnMusicSlideValueChanged(float value);
    void OnSfxSlideValueChanged(float value);
    void OnLoginClick();
    void OnClickLogOut();
    void OnClickLanguageBtn();
    void OnClickRateUs();
    void OnClickContactUs();
    void OnClickGiftCode();
    void OnClickNewVersion();
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    using UIView::OnShow;

#ifdef GAME_DEVELOPER
    // The developer box, compiled only into developer builds.
    void OnClickCheatRuby();
    void OnClickCheatGold();
    void OnClickCheatLevel();
    void OnClickClearAllData();
#endif

    // The support mail of the settings: user, device, model and version in the subject, each percent-encoded.
    static std::string ContactMailLink(engine::Engine& engine);

private:
    engine::Object* PopupParent() const;
    void ShowLoginState();
    engine::Sequence IEHide();

    bool m_open = false;
};

// The language picker: one toggle per language, named after it, in rows of four that scroll to the current one.
class LanguagesPanel : public UIView {
public:
    static constexpr std::string_view kTemplate = "LanguagePanel";
    static constexpr double kCloseDelay = 0.3;
    static constexpr int kRowLength = 4;
    static constexpr float kRowPitch = 310.0f;
    static constexpr float kRowOffset = 140.0f;
    static constexpr float kStopDistance = 20.0f;
    static constexpr float kMinScrollSpeed = 600.0f;

    std::vector<engine::WeakRef<engine::Toggle>> toggles;
    engine::WeakRef<engine::RectTransform> ContentRect;
    engine::WeakRef<engine::Animator> anim;
    int index = 0;
    int targetScrollValue = 0;
    bool isScrolled = false;

    // Creates a copy under `parent` with the current language's toggle on, and registers it.
    static LanguagesPanel* Init(engine::Engine& engine, std::string_view templateName, engine::Object* parent);
    static float GetContentScrollPos(int index);

    void OnToggle(const std::string& language, bool on);
    void OnClickClose();
    void OnHide() override { OnClickClose(); }
    using UIView::OnShow;

protected:
    void Start() override;
    void Update() override;

private:
    bool m_closed = false;
};

// The languages of the picker by their names, and the current one of the translation service.
class LanguageNames {
public:
    struct Entry {
        std::string_view name;
        std::string_view code;
    };
    static const std::vector<Entry>& All();
    // The name of the current language; "English" without a translation service.
    static std::string Current(engine::Engine& engine);
    // Switches the translation service; false when the language has no texts (it then stays English).
    static bool SetCurrent(engine::Engine& engine, std::string_view name);
};

// A label that shows "Ver " and the application version once it starts.
class EnableVersionApp : public engine::Component {
public:
    engine::WeakRef<engine::Text> txtVersion;

protected:
    void Start() override;
};

}  // namespace game
