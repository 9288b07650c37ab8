/*
 * Builds the hamburger menu, the settings popup and the small popups around them, such as
 * language, rating, login and newsletter. The menu and the settings popup are placed once, while
 * the small popups are registered as templates that controllers refer to by name. Placing
 * registers the templates, then builds the settings popup, then the hamburger menu, which keeps a
 * pointer to the settings controller. The builders follow one pattern: add a controller, create
 * widgets with shared helpers, connect events to the controller, and give it references to the
 * widgets it has to change. The placed settings box and menu column start hidden; the template
 * popups are built visible.
 */
#include "game/scenes/SettingsTemplates.h"

#include <array>
#include <memory>
#include <string>

#include "game/account/AccountNotices.h"
#include "game/account/GiftCodePanelController.h"
#include "game/account/ProfilePicController.h"
#include "game/account/SandwichPanelController.h"
#include "game/account/SettingPanelController.h"
#include "game/account/SubscribeController.h"
#include "game/core/AudioController.h"
#include "game/core/TextField.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/RetentionTemplates.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace game {
namespace {

using engine::Color;
using engine::Sprite;
using engine::Vec2;

using T = SettingsTemplates;

// --- The hamburger menu, under the top bar at the left ---
constexpr Vec2 kSandwichPosition{-588.0f, 240.0f};
constexpr Vec2 kSandwichSize{68.0f, 68.0f};
constexpr Vec2 kBarSize{38.0f, 6.0f};
// Bars 6 high at a step of 12 leave gaps of 6, so the three together are 30 high inside the 68
// high button.
constexpr float kBarGap = 12.0f;
// An entry 184 wide centred here starts at x -622, the same left edge as the hamburger button,
// which is 68 wide around -588. Changing either width means moving its centre to keep them
// aligned.
constexpr float kEntryX = -530.0f;
constexpr Vec2 kEntrySize{184.0f, 70.0f};
// The first entry's top edge is at 195, just under the hamburger button's lower edge at 206.
// Further entries follow at a step of 82, which leaves 12 between them.
constexpr float kFirstEntryY = 160.0f;
constexpr float kEntryPitch = 82.0f;
constexpr int kEntryFontSize = 26;

// An extra offset on top of the corner placement in MakeDot, so changing it shifts all the dots at
// once.
constexpr Vec2 kDotPosition{0.0f, 0.0f};
constexpr Vec2 kDotSize{24.0f, 24.0f};
constexpr Color kDotFill = Color::Hex(0xD62828);

// --- The settings popup ---
constexpr Vec2 kSettingSize{1000.0f, 660.0f};
constexpr Vec2 kRowButton{280.0f, 80.0f};
// Buttons 280 wide at a step of 310 leave gaps of 30. Three columns cover -450 to 450 in a box
// that reaches 500 either way.
constexpr float kColumn = 310.0f;
// With a step of 110 the rows are centred at 50, -60 and -170. The third row ends at -210, just
// above the developer box, which begins at -230.
constexpr float kFirstRowY = 50.0f;
constexpr float kRowPitch = 110.0f;
constexpr int kRowFontSize = 28;
constexpr Vec2 kSliderSize{220.0f, 56.0f};
constexpr Vec2 kHandleSize{56.0f, 56.0f};
constexpr Color kSliderTrack = Color::Hex(0x3D2B1F, 0.25f);
constexpr Color kHandleOff = Color::Hex(0x9E9E9E);
// Also colours the slider's "on" text, so handle and text match.
constexpr Color kHandleOn = Color::Hex(0x2A9D8F);
constexpr Vec2 kCloseSize{70.0f, 70.0f};
constexpr Vec2 kWideLine{760.0f, 60.0f};
constexpr Vec2 kCheatButton{110.0f, 60.0f};
constexpr Vec2 kCheatField{100.0f, 60.0f};

// --- The other popups ---
constexpr Vec2 kNoticeSize{760.0f, 440.0f};
constexpr Vec2 kLanguageSize{1000.0f, 640.0f};
constexpr Vec2 kLanguageListSize{900.0f, 440.0f};
constexpr Vec2 kLanguageTile{200.0f, 280.0f};
// Tiles of 200 at this step leave gaps of 20, and a row of four covers -430 to 430 inside the 900
// wide list.
constexpr float kLanguageColumn = 220.0f;
// Long enough below the last row that the list can scroll as far as the picker asks.
constexpr float kLanguageContentHeight = 1240.0f;
constexpr float kStarPitch = 100.0f;
constexpr Vec2 kStarSize{84.0f, 84.0f};
constexpr float kDimmedStar = 0.3f;

// Creates a hidden notification dot centred 6 in from the parent's top right corner: a 68 by 68
// button puts it at (28, 28). The size is passed in and not read from the parent, so it must match
// the parent's real size. The dot takes no taps, which leaves its whole area to the button below.
engine::Image* MakeDot(engine::Object& parent, Vec2 parentSize)
{
    engine::Image* dot = UiKit::MakeImage(parent, std::string(T::kDotName),
                                          {parentSize.x * 0.5f - 6.0f + kDotPosition.x,
                                           parentSize.y * 0.5f - 6.0f + kDotPosition.y},
                                          kDotSize, Color::White());
    dot->sprite = Sprite::Circle(kDotFill);
    dot->raycastTarget = false;
    dot->GetObject().SetActive(false);
    return dot;
}

// Sits 45 in from the top right corner, so the 70 wide button keeps 10 to both edges. For the 1000
// by 660 settings box that is (455, 285). Pass the size of the box it closes; the body isn't
// measured. The caller connects the click.
engine::Button* CloseButton(engine::Object& body, std::string_view name, Vec2 size)
{
    return UiKit::MakeButton(body, std::string(name), {size.x * 0.5f - 45.0f, size.y * 0.5f - 45.0f}, kCloseSize, "✖",
                             UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
}

// Shows the text exactly as given, so callers pass a localized string and not a key.
engine::Text* Title(engine::Object& body, const std::string& name, float y, const std::string& text)
{
    engine::Text* title =
        UiKit::MakeLabel(body, name, {0.0f, y}, kWideLine, text, UiKit::kHeadingFontSize, UiKit::kTextDark);
    title->bold = true;
    return title;
}

// Gives the settings grid its common button size. The smaller font and the disabled wrapping keep
// translated captions on one line.
engine::Button* RowButton(engine::Object& body, std::string_view name, Vec2 position, const std::string& text)
{
    engine::Button* button = UiKit::MakeButton(body, std::string(name), position, kRowButton, text);
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        label->fontSize = kRowFontSize;
        label->wrap = false;
    }
    return button;
}

// Turns a grid place into a position, with column 1 in the middle and rows counting downwards.
// Cell(0, 0) is (-310, 50), Cell(1, 2) is (310, -60) and Cell(2, 1) is (0, -170).
Vec2 Cell(int row, int column)
{
    return {static_cast<float>(column - 1) * kColumn, kFirstRowY - static_cast<float>(row) * kRowPitch};
}

// The states a template may play besides Appear and Disappear.
void AddStates(engine::Animator& animator, std::string_view suffix)
{
    // The suffix changes just the state's name; motion and duration stay those of the plain Appear
    // and Disappear. A controller that plays a suffixed name needs it added here with exactly the
    // same suffix.
    animator.AddState(std::string(engine::PanelAnimations::kAppear) + std::string(suffix),
                      engine::PanelAnimations::kAppearDuration, false, engine::PanelAnimations::Appear());
    animator.AddState(std::string(engine::PanelAnimations::kDisappear) + std::string(suffix),
                      engine::PanelAnimations::kDisappearDuration, false, engine::PanelAnimations::Disappear());
}

#ifdef GAME_DEVELOPER
// Makes a text field out of a button: a click focuses the field, and the button's label becomes
// the field's label. It is compiled under the same condition as the developer box that uses it.
TextField* MakeField(engine::Object& parent, const std::string& name, Vec2 position, Vec2 size)
{
    engine::Button* box = UiKit::MakeButton(parent, name, position, size, "", Color::White(), UiKit::kPanelOutline);
    auto* field = box->GetObject().AddComponent<TextField>();
    if (engine::Text* label = UiKit::ButtonLabel(*box)) {
        label->color = UiKit::kTextDark;
        field->label = label;
    }
    box->onClick.AddListener(*field, [field] { field->Focus(); });
    return field;
}
#endif

// --- Hamburger menu ---

engine::Button* MakeEntry(engine::Object& column, std::string_view name, int slot, const char* glyph,
                          const std::string& text, engine::WeakRef<engine::Object>& dot)
{
    // Entries hang down from the column's origin, so slot 0 is at 0, slot 1 at -82 and slot 2 at
    // -164. The slot fixes the position, whatever the order of the calls.
    engine::Button* entry = UiKit::MakeButton(column, std::string(name),
                                              {0.0f, -static_cast<float>(slot) * kEntryPitch}, kEntrySize,
                                              std::string(glyph) + " " + text);
    if (engine::Text* label = UiKit::ButtonLabel(*entry)) {
        label->fontSize = kEntryFontSize;
        label->wrap = false;
    }
    // Writes through the reference into the controller's own field, which is how the controller
    // gets hold of the dot for this entry.
    dot = &MakeDot(entry->GetObject(), kEntrySize)->GetObject();
    return entry;
}

// Builds the button and its folding column of entries on a stretched holder. Canvas and overlay
// need to be in their final places, because the holder takes its sibling index from the overlay.
// The settings controller must already exist, as a pointer to it is kept.
SandwichPanelController* PlaceSandwich(engine::Object& canvas, engine::Object& overlay, SettingPanelController& panel)
{
    engine::Engine& engine = canvas.GetEngine();
    engine::Object* holder = UiKit::MakeElement(canvas, "SandwichPanel", {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    // Under the popup layer, so popups cover the menu.
    holder->SetSiblingIndex(overlay.SiblingIndex());
    auto* sandwich = holder->AddComponent<SandwichPanelController>();
    sandwich->settingPanel = &panel;

    engine::Button* button =
        UiKit::MakeButton(*holder, std::string(T::kSandwichButton), kSandwichPosition, kSandwichSize, "");
    // Bars -1, 0 and 1 sit at y -12, 0 and 12 and are named Bar0 to Bar2.
    for (int bar = -1; bar <= 1; ++bar) {
        engine::Image* line = UiKit::MakeImage(button->GetObject(), "Bar" + std::to_string(bar + 1),
                                               {0.0f, static_cast<float>(bar) * kBarGap}, kBarSize, Color::White());
        line->sprite = Sprite::Rounded(Color::White(), 0.5f);
        // Without this the bars could catch taps meant for the button under them.
        line->raycastTarget = false;
    }
    sandwich->sandwichNoti = &MakeDot(button->GetObject(), kSandwichSize)->GetObject();
    button->onClick.AddListener(*sandwich, [sandwich] { sandwich->OnClickSandwichBtn(); });

    // The entries are children of this column, so one animator and one SetActive handle them
    // together. The hamburger button stays outside it, or hiding the column would remove the way
    // to open it again.
    engine::Object* column = UiKit::MakeElement(*holder, "SandwichEntries", {kEntryX, kFirstEntryY}, kEntrySize);
    auto* animator = column->AddComponent<engine::Animator>();
    // Two sets of appear and disappear states, one for a column with the daily entry and one
    // without, under the names the controller exports.
    AddStates(*animator, SandwichPanelController::kWithDaily);
    AddStates(*animator, SandwichPanelController::kWithoutDaily);
    sandwich->anim = animator;
    sandwich->entries = column;

    engine::Button* goals = MakeEntry(*column, T::kAchivementEntry, 0, "\xF0\x9F\x8F\x86",
                                      UiKit::Localize(engine, "menu_achievements"), sandwich->achievementNoti);
    goals->onClick.AddListener(*sandwich, [sandwich] { sandwich->OnClickAchivementBtn(); });
    engine::Button* settings = MakeEntry(*column, T::kSettingEntry, 1, "\xE2\x9A\x99\xEF\xB8\x8F",
                                         UiKit::Localize(engine, "menu_settings"), sandwich->settingNoti);
    settings->onClick.AddListener(*sandwich, [sandwich] { sandwich->OnClickSettingBtn(); });
    // Last, so the column has no gap while the calendar is still locked.
    engine::Button* daily = MakeEntry(*column, T::kDailyEntry, 2, "\xF0\x9F\x93\x85",
                                      UiKit::Localize(engine, "menu_daily_reward"), sandwich->dailyRewardNoti);
    daily->onClick.AddListener(*sandwich, [sandwich] { sandwich->OnClickDailyRewardBtn(); });
    // The controller gets the whole entry object, so it can hide the daily entry while that is
    // locked.
    sandwich->dailyRewardBtn = &daily->GetObject();
    sandwich->dailyRewardTemplate = std::string(RetentionTemplates::kDailyRewardPanel);
    // The daily calendar has its own layer if one is found under the overlay, and otherwise uses
    // the overlay itself. The search happens once, here, so a layer created later isn't picked up.
    engine::Object* calendarLayer = overlay.Find("DailyRewardLayer");
    sandwich->cameraCanvas = calendarLayer ? calendarLayer : &overlay;
    column->SetActive(false);

    // Sits on the holder and not on the column, so folding the menu doesn't deactivate it.
    holder->AddComponent<AppTrackingTransparencyPanelController>();
    return sandwich;
}

// --- Settings popup ---

SliderController* MakeSlider(engine::Object& body, std::string_view name, float y, const std::string& text,
                             engine::Engine& engine)
{
    // All the parts take their names from the slider's name, with "Label", "Off" and "On"
    // appended. Side by side they cover x -380 to -80 for the caption, -50 to 170 for the track
    // and 180 to 320 for the status, so they don't overlap.
    UiKit::MakeLabel(body, std::string(name) + "Label", {-230.0f, y}, {300.0f, 60.0f}, text, UiKit::kBodyFontSize,
                     UiKit::kTextDark)
        ->bold = true;
    engine::Image* track = UiKit::MakeImage(body, std::string(name), {60.0f, y}, kSliderSize, Color::White());
    track->sprite = Sprite::Rounded(kSliderTrack, 0.5f);
    // The track takes the touches because the Slider component sits on it. The handle is excluded
    // below, so a touch on it isn't caught by an object without a slider.
    track->raycastTarget = true;
    auto* slider = track->GetObject().AddComponent<engine::Slider>();
    engine::Image* handle = UiKit::MakeImage(track->GetObject(), "Handle", {}, kHandleSize, Color::White());
    handle->raycastTarget = false;
    slider->handleRect = handle->GetObject().GetComponent<engine::RectTransform>();
    auto* look = track->GetObject().AddComponent<SliderController>();
    look->slider = slider;
    look->handle = handle;
    // Index 0 is off and 1 is on, the same order as statusTexts below. Swapping one list alone
    // would make picture and text disagree.
    look->handleSprites = {Sprite::Circle(kHandleOff), Sprite::Circle(kHandleOn)};
    // The off and on texts share one position, so they must not be visible together. Both go to
    // the SliderController as a pair.
    engine::Text* off = UiKit::MakeLabel(body, std::string(name) + "Off", {250.0f, y}, {140.0f, 60.0f},
                                         UiKit::Localize(engine, "settings_off"), UiKit::kBodyFontSize,
                                         UiKit::kTextDark);
    engine::Text* on = UiKit::MakeLabel(body, std::string(name) + "On", {250.0f, y}, {140.0f, 60.0f},
                                        UiKit::Localize(engine, "settings_on"), UiKit::kBodyFontSize, kHandleOn);
    look->statusTexts = {engine::WeakRef<engine::Object>(&off->GetObject()),
                         engine::WeakRef<engine::Object>(&on->GetObject())};
    // Connects the slider's look. The settings popup adds a second listener to the same event for
    // the music or sound volume, so both react to one change.
    slider->onValueChanged.AddListener(*look, [look](float value) { look->OnValueChanged(value); });
    return look;
}

// Builds the popup on a holder that stays active and hides just the box inside it. The returned
// controller is what the hamburger menu opens. Popups reached from here are stored as template
// names, so they needn't exist when this runs.
SettingPanelController* PlaceSettingPanel(engine::Object& overlay)
{
    engine::Engine& engine = overlay.GetEngine();
    engine::Object* holder = UiKit::MakeElement(overlay, std::string(T::kSettingPanel), {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    auto* controller = holder->AddComponent<SettingPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(*holder, "SettingBox", kSettingSize);
    controller->settingPanel = panel.root;
    controller->anim = panel.animator;
    engine::Object& body = *panel.body;
    Title(body, "SettingTitle", 270.0f, UiKit::Localize(engine, "settings_title"));

    SliderController* music = MakeSlider(body, T::kMusicSlider, 195.0f, "\xF0\x9F\x8E\xB5 " +
                                         UiKit::Localize(engine, "settings_music"), engine);
    // Added on top of the listener from MakeSlider: that one updates the look, this one tells the
    // settings controller about the new value.
    music->slider->onValueChanged.AddListener(*controller,
                                              [controller](float v) { controller->OnMusicSlideValueChanged(v); });
    controller->musicSlider = music;
    SliderController* sfx = MakeSlider(body, T::kSfxSlider, 130.0f, "\xF0\x9F\x94\x8A " +
                                       UiKit::Localize(engine, "settings_sound"), engine);
    sfx->slider->onValueChanged.AddListener(*controller, [controller](float v) { controller->OnSfxSlideValueChanged(v); });
    controller->sfxSlider = sfx;

    engine::Button* language = RowButton(body, T::kLanguageButton, Cell(0, 0),
                                         "\xF0\x9F\x8C\x90 " + UiKit::Localize(engine, "settings_language"));
    language->onClick.AddListener(*controller, [controller] { controller->OnClickLanguageBtn(); });
    controller->languagePanelTemplate = std::string(LanguagesPanel::kTemplate);

    // The normal and the offline caption are both prepared here, and the controller also gets the
    // label below, so it can switch between them without localizing again.
    controller->loginText = "\xF0\x9F\x94\x91 " + UiKit::Localize(engine, "settings_login");
    controller->offlineText = UiKit::Localize(engine, "online_offline");
    // Login and logout share the cell at (0, 50), so one of them has to be hidden at any time.
    // Logout starts hidden, and the controller holds both objects to swap them.
    engine::Button* login = RowButton(body, T::kLoginButton, Cell(0, 1), controller->loginText);
    login->onClick.AddListener(*controller, [controller] { controller->OnLoginClick(); });
    controller->BtnFBLogin = &login->GetObject();
    controller->loginLabel = UiKit::ButtonLabel(*login);
    engine::Button* logout = RowButton(body, T::kLogoutButton, Cell(0, 1),
                                       "\xF0\x9F\x9A\xAA " + UiKit::Localize(engine, "settings_logout"));
    logout->onClick.AddListener(*controller, [controller] { controller->OnClickLogOut(); });
    controller->BtnFBLogged = &logout->GetObject();
    // The player's picture at the button's left end, once downloaded.
    engine::Image* picture = UiKit::MakeImage(logout->GetObject(), std::string(T::kProfilePicture), {-105.0f, 0.0f},
                                              {60.0f, 60.0f}, Color::White());
    // The picture covers x -135 to -75 of the logout button. Ignoring taps lets that part of the
    // button keep working.
    picture->raycastTarget = false;
    picture->GetObject().SetActive(false);
    logout->GetObject().AddComponent<ProfilePicController>()->profilePic = picture;
    logout->GetObject().SetActive(false);
    controller->noInternetPanel = std::string(NoInternetPanel::kTemplate);

    engine::Button* rate = RowButton(body, T::kRateButton, Cell(0, 2),
                                     "\xE2\xAD\x90 " + UiKit::Localize(engine, "settings_rate"));
    rate->onClick.AddListener(*controller, [controller] { controller->OnClickRateUs(); });
    controller->rateUsTemplate = std::string(RateUsController::kTemplate);

    engine::Button* contact = RowButton(body, T::kContactButton, Cell(1, 0),
                                        "\xE2\x9C\x89\xEF\xB8\x8F " + UiKit::Localize(engine, "settings_contact"));
    contact->onClick.AddListener(*controller, [controller] { controller->OnClickContactUs(); });

    engine::Button* gift = RowButton(body, T::kGiftCodeButton, Cell(1, 1),
                                     "\xF0\x9F\x8E\x9F " + UiKit::Localize(engine, "giftcode_button"));
    gift->onClick.AddListener(*controller, [controller] { controller->OnClickGiftCode(); });
    controller->giftCodeBtn = &gift->GetObject();
    controller->giftCodePanel = std::string(GiftCodePanelController::kTemplate);

    engine::Button* update = RowButton(body, T::kNewVersionButton, Cell(1, 2),
                                       "\xE2\xAC\x86\xEF\xB8\x8F " + UiKit::Localize(engine, "settings_new_version"));
    update->onClick.AddListener(*controller, [controller] { controller->OnClickNewVersion(); });
    controller->newVersionBtn = &update->GetObject();
    // The dot needs the size RowButton gives its buttons, which puts it at (134, 34) from the
    // button's centre.
    controller->newVersionNotification = &MakeDot(update->GetObject(), kRowButton)->GetObject();
    controller->storeUrl = std::string(SupportMail::kStorePage);

    engine::Button* newsletter = RowButton(body, T::kNewsletterButton, Cell(2, 1),
                                           "\xF0\x9F\x93\xB0 " + UiKit::Localize(engine, "settings_newsletter"));
    // The newsletter button carries its own controller, so its click bypasses the settings
    // controller. It is given the popup layer as its canvas, not the settings box it sits in.
    auto* subscribe = newsletter->GetObject().AddComponent<SubscribeController>();
    subscribe->subscribePanel = std::string(SubscribePanelController::kTemplate);
    subscribe->canvas = &overlay;
    newsletter->onClick.AddListener(*subscribe, [subscribe] { subscribe->OnClickSubscribe(); });

    engine::Text* version = UiKit::MakeLabel(body, std::string(T::kVersionLabel), {-400.0f, -300.0f},
                                             {180.0f, 40.0f}, "", UiKit::kSmallFontSize, UiKit::kTextDark);
    // The label starts empty, and the component on the same object is given it to fill.
    version->GetObject().AddComponent<EnableVersionApp>()->txtVersion = version;

    engine::Button* close = CloseButton(body, T::kSettingClose, kSettingSize);
    close->onClick.AddListener(*controller, [controller] { controller->OnClickClose(); });

    // The developer box: present in every build, filled and shown only in developer builds.
    engine::Object* cheat = UiKit::MakeElement(body, std::string(T::kCheatBox), {0.0f, -260.0f}, {kSettingSize.x, 60.0f});
    // Assigned outside the developer condition, so the controller has a valid object in both kinds
    // of build.
    controller->Cheat = cheat;
#ifdef GAME_DEVELOPER
    // Capturing by reference is fine because the lambda is used just within this function. The
    // click listeners below capture the controller by value, since they outlive the call.
    auto cheatButton = [&](const char* name, float x, const char* text) {
        engine::Button* button = UiKit::MakeButton(*cheat, name, {x, 0.0f}, kCheatButton, text,
                                                   UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
        if (engine::Text* label = UiKit::ButtonLabel(*button)) {
            label->fontSize = UiKit::kSmallFontSize;
        }
        return button;
    };
    cheatButton("CheatRubyButton", -420.0f, "+\xF0\x9F\x92\x8E")
        ->onClick.AddListener(*controller, [controller] { controller->OnClickCheatRuby(); });
    cheatButton("CheatGoldButton", -300.0f, "+\xF0\x9F\xAA\x99")
        ->onClick.AddListener(*controller, [controller] { controller->OnClickCheatGold(); });
    cheatButton("CheatResetButton", -180.0f, "Reset")
        ->onClick.AddListener(*controller, [controller] { controller->OnClickClearAllData(); });
    controller->chapterInput = MakeField(*cheat, "CheatChapterField", {200.0f, 0.0f}, kCheatField);
    controller->levelInput = MakeField(*cheat, "CheatLevelField", {310.0f, 0.0f}, kCheatField);
    cheatButton("CheatLevelButton", 420.0f, "Go")
        ->onClick.AddListener(*controller, [controller] { controller->OnClickCheatLevel(); });
#endif
    // Starts hidden in developer builds as well; the controller has the object and can show it.
    cheat->SetActive(false);

    panel.root->SetActive(false);
    return controller;
}

// --- Language picker ---

void BuildLanguagePanel(engine::Object& root)
{
    // Lays out one toggle tile per entry of LanguageNames::All() in a scrolling grid. The
    // controller receives the content's transform for scrolling and the list of toggles for
    // marking the current language.
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* picker = root.AddComponent<LanguagesPanel>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "LanguageBox", kLanguageSize);
    picker->anim = panel.animator;
    Title(*panel.body, "LanguageTitle", 260.0f, UiKit::Localize(engine, "language_title"));
    engine::ScrollRect* list = UiKit::MakeVerticalList(*panel.body, "LanguageList", {0.0f, -30.0f}, kLanguageListSize,
                                                       Sprite::Rounded(Color::Hex(0xFFFFFF, 0.0f)), "LanguageContent");
    engine::RectTransform* content = list->content.Get();
    // The height is fixed and not worked out from the number of languages, so adding rows may need
    // a larger kLanguageContentHeight.
    content->sizeDelta = {0.0f, kLanguageContentHeight};
    picker->ContentRect = content;
    // One group shared by all the tiles makes the choice exclusive, so switching one on switches
    // the previous one off.
    auto* group = content->GetObject().AddComponent<engine::ToggleGroup>();
    const auto& languages = LanguageNames::All();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // Fills the grid row by row. With four to a row, index 5 lands in row 1, column 1.
        const int row = static_cast<int>(i) / LanguagesPanel::kRowLength;
        const int column = static_cast<int>(i) % LanguagesPanel::kRowLength;
        // An owned copy, because the listener below keeps the name after this pass of the loop has
        // ended.
        const std::string name(languages[i].name);
        // The 1.5 centres a row of four at x -330, -110, 110 and 330, so another row length needs
        // another offset. Vertically, the half step puts a tile in the middle of its row: row 0 is
        // half a step below the top and row 1 is one and a half.
        engine::Image* tile = UiKit::MakeImage(content->GetObject(), name,
                                               {(static_cast<float>(column) - 1.5f) * kLanguageColumn,
                                                -(static_cast<float>(row) * LanguagesPanel::kRowPitch +
                                                  LanguagesPanel::kRowPitch * 0.5f)},
                                               kLanguageTile, UiKit::kButtonFill);
        auto* rect = tile->GetObject().GetComponent<engine::RectTransform>();
        // Anchors the tile to the top centre of the content, because its negative y counts down
        // from there. With centre anchors the first row would begin halfway down the list.
        rect->anchorMin = {0.5f, 1.0f};
        rect->anchorMax = {0.5f, 1.0f};
        tile->raycastTarget = true;
        auto* toggle = tile->GetObject().AddComponent<engine::Toggle>();
        engine::Image* tick = UiKit::MakeImage(tile->GetObject(), "Tick", {0.0f, 60.0f}, {70.0f, 70.0f}, Color::White());
        tick->sprite = Sprite::Emoji("✅");
        tick->raycastTarget = false;
        toggle->checkmark = tick;
        UiKit::MakeLabel(tile->GetObject(), "Label", {0.0f, -60.0f}, {190.0f, 60.0f}, name, UiKit::kSmallFontSize,
                         UiKit::kTextLight)
            ->bold = true;
        toggle->SetGroup(group);
        // Passes the state on as well as the name, so the picker also hears about a tile being
        // switched off.
        toggle->onValueChanged.AddListener(*picker, [picker, name](bool on) { picker->OnToggle(name, on); });
        // Stored in the order of LanguageNames::All(), so toggle i belongs to language i.
        picker->toggles.emplace_back(toggle);
    }
    engine::Button* close = CloseButton(*panel.body, T::kLanguageClose, kLanguageSize);
    close->onClick.AddListener(*picker, [picker] { picker->OnClickClose(); });
}

// --- Small popups ---

UiKit::Panel NoticeBox(engine::Object& root, const std::string& name, const std::string& title, const std::string& text)
{
    // Common frame of the small popups: stretches the root, then adds a box with a title and a
    // text. Title and text are localization keys, not display strings. The text covers y -45 to
    // 105, which leaves the lower part for the caller's buttons. Callers don't add a RectTransform
    // of their own.
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    const UiKit::Panel panel = UiKit::MakePanel(root, name, kNoticeSize);
    Title(*panel.body, name + "Title", 150.0f, UiKit::Localize(engine, title));
    UiKit::MakeLabel(*panel.body, name + "Text", {0.0f, 30.0f}, {660.0f, 150.0f}, UiKit::Localize(engine, text),
                     UiKit::kBodyFontSize, UiKit::kTextDark);
    return panel;
}

// Builds five stars that act as buttons, with later and continue below them. Tapping a star
// reports the rating to the controller and then redraws the whole row.
void BuildRateUs(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<RateUsController>();
    const UiKit::Panel panel = NoticeBox(root, "RateUsBox", "rate_title", "rate_text");
    // Adds a second pair of states, the standard names followed by "1", next to the plain Appear
    // and Disappear.
    AddStates(*panel.animator, "1");
    popup->anim = panel.animator;
    popup->feedBackPanelTemplate = std::string(FeedbackController::kTemplate);
    // The array is shared by the listeners because a star's listener is made before the later
    // stars exist. A copy taken for star 1 would lack stars 2 to 5. The shared pointer also keeps
    // the array alive after this function returns, and the weak references don't keep the stars
    // alive.
    auto stars = std::make_shared<std::array<engine::WeakRef<engine::Image>, RateUsController::kTopRating>>();
    for (int i = 0; i < RateUsController::kTopRating; ++i) {
        // Centred for five stars at x -200, -100, 0, 100 and 200. They start dimmed, since nothing
        // is rated yet; a different kTopRating needs another offset than 2.
        engine::Image* star = UiKit::MakeImage(*panel.body, std::string(T::kStarPrefix) + std::to_string(i + 1),
                                               {(static_cast<float>(i) - 2.0f) * kStarPitch, -40.0f}, kStarSize,
                                               Color{1.0f, 1.0f, 1.0f, kDimmedStar});
        star->sprite = Sprite::Emoji("⭐");
        star->raycastTarget = true;
        (*stars)[static_cast<std::size_t>(i)] = star;
        auto* button = star->GetObject().AddComponent<engine::Button>();
        const int count = i + 1;
        button->onClick.AddListener(*popup, [popup, stars, count] {
            popup->OnClickStar(count);
            for (int s = 0; s < RateUsController::kTopRating; ++s) {
                // Repaints the full row so a lower rating also takes light away. Tapping star 3
                // sets indices 0 to 2 to full and 3 and 4 to 0.3. A star that is already gone is
                // skipped.
                if (engine::Image* image = (*stars)[static_cast<std::size_t>(s)].Get()) {
                    image->color.a = s < count ? 1.0f : kDimmedStar;
                }
            }
        });
    }
    engine::Button* later = UiKit::MakeButton(*panel.body, std::string(T::kRateLater), {-160.0f, -150.0f},
                                              {260.0f, 80.0f}, UiKit::Localize(engine, "rate_later"),
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    later->onClick.AddListener(*popup, [popup] { popup->OnClickLater(); });
    engine::Button* next = UiKit::MakeButton(*panel.body, std::string(T::kRateContinue), {160.0f, -150.0f},
                                             {260.0f, 80.0f}, UiKit::Localize(engine, "rate_continue"));
    next->onClick.AddListener(*popup, [popup] { popup->OnClickContinue(); });
    // Given to the controller as an object, so it can show or hide the button and not just read
    // its click.
    popup->continueBtn = &next->GetObject();
    CloseButton(*panel.body, T::kRateClose, kNoticeSize)->onClick.AddListener(*popup, [popup] {
        popup->OnClickClose();
    });
}

// The plain pattern for a small popup: controller, notice box, one action button in the middle and
// a close button in the corner.
void BuildFeedback(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<FeedbackController>();
    const UiKit::Panel panel = NoticeBox(root, "FeedbackBox", "feedback_title", "feedback_text");
    popup->anim = panel.animator;
    UiKit::MakeButton(*panel.body, std::string(T::kFeedbackSend), {0.0f, -140.0f}, UiKit::kButtonSize,
                      "\xE2\x9C\x89\xEF\xB8\x8F " + UiKit::Localize(engine, "feedback_send"))
        ->onClick.AddListener(*popup, [popup] { popup->OnClickSendEmail(); });
    CloseButton(*panel.body, T::kFeedbackClose, kNoticeSize)->onClick.AddListener(*popup, [popup] {
        popup->OnClickClose();
    });
}

void BuildNoInternet(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<NoInternetPanel>();
    const UiKit::Panel panel = NoticeBox(root, "NoInternetBox", "no_internet_title", "no_internet_text");
    popup->anim = panel.animator;
    UiKit::MakeButton(*panel.body, std::string(T::kNoInternetClose), {0.0f, -140.0f}, UiKit::kButtonSize,
                      UiKit::Localize(engine, "ok"))
        ->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
}

// Two popups share one controller: the reward version has a claim button, the offer version a
// sign-in button. In the reward version signinFacebookBtn is never set here, so controller code
// has to allow for it being empty.
void BuildLoginPopup(engine::Object& root, bool reward)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<LoginPanelController>();
    const UiKit::Panel panel = reward ? NoticeBox(root, "LoginRewardBox", "login_reward_title", "login_reward_text")
                                      : NoticeBox(root, "LoginOfferBox", "login_offer_title", "login_offer_text");
    popup->anim = panel.animator;
    if (reward) {
        UiKit::MakeButton(*panel.body, std::string(T::kLoginClaim), {0.0f, -140.0f}, UiKit::kButtonSize,
                          UiKit::Localize(engine, "claim_button"))
            ->onClick.AddListener(*popup, [popup] { popup->OnClickClaim(); });
    } else {
        // The popup moves the button to its place when it starts.
        engine::Button* signIn = UiKit::MakeButton(*panel.body, std::string(T::kLoginSignIn), {}, UiKit::kButtonSize,
                                                   "\xF0\x9F\x94\x91 " + UiKit::Localize(engine, "settings_login"));
        signIn->onClick.AddListener(*popup, [popup] { popup->OnClickSignInWithFacebook(); });
        popup->signinFacebookBtn = &signIn->GetObject();
        // The popup sits higher so the button at its foot stays inside the box.
        panel.body->GetComponent<engine::RectTransform>()->sizeDelta = {kNoticeSize.x, kNoticeSize.y + 150.0f};
    }
    // The offer's box was made 150 taller above, so the close button has to be placed with the
    // same size. Its y becomes 590 / 2 - 45 = 250, against 175 for the normal box. Change both
    // heights together.
    CloseButton(*panel.body, T::kLoginClose, reward ? kNoticeSize : Vec2{kNoticeSize.x, kNoticeSize.y + 150.0f})
        ->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
}

// The flag picks just the box name and texts. Both notices use the same controller and the same
// close button name.
void BuildAccountNotice(engine::Object& root, bool loggedIn)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<LogOutController>();
    const UiKit::Panel panel = loggedIn ? NoticeBox(root, "LoginAlertBox", "alert_login_title", "alert_login_text")
                                        : NoticeBox(root, "LogoutAlertBox", "alert_logout_title", "alert_logout_text");
    popup->anim = panel.animator;
    UiKit::MakeButton(*panel.body, std::string(T::kNoticeClose), {0.0f, -140.0f}, UiKit::kButtonSize,
                      UiKit::Localize(engine, "ok"))
        ->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
}

void BuildSubscribe(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    auto* popup = root.AddComponent<SubscribePanelController>();
    const UiKit::Panel panel = NoticeBox(root, "NewsletterBox", "newsletter_title", "newsletter_text");
    popup->anim = panel.animator;
    engine::Image* box = UiKit::MakeImage(*panel.body, std::string(T::kNewsletterConsent), {-300.0f, -60.0f},
                                          {56.0f, 56.0f}, Color::White());
    box->sprite = Sprite::Rounded(Color::White(), UiKit::kCornerRadius);
    // Set after the sprite is assigned, because assigning a new sprite would replace the outline.
    box->sprite.outline = UiKit::kPanelOutline;
    // The box carries the toggle and has to receive the tap; the tick on top ignores taps so that
    // it can't block switching off.
    box->raycastTarget = true;
    auto* consent = box->GetObject().AddComponent<engine::Toggle>();
    engine::Image* tick = UiKit::MakeImage(box->GetObject(), "Tick", {}, {46.0f, 46.0f}, Color::White());
    tick->sprite = Sprite::Emoji("✅");
    tick->raycastTarget = false;
    consent->checkmark = tick;
    consent->onValueChanged.AddListener(*popup, [popup](bool on) { popup->ToggleValueChange(on); });
    popup->consentToggle = consent;
    // Left-aligned so the text begins beside the box: the label starts at x -250 and the box ends
    // at -272.
    UiKit::MakeLabel(*panel.body, "NewsletterConsentText", {40.0f, -60.0f}, {580.0f, 56.0f},
                     UiKit::Localize(engine, "newsletter_consent"), UiKit::kSmallFontSize, UiKit::kTextDark)
        ->alignment = engine::Text::Align::Left;
    engine::Button* send = UiKit::MakeButton(*panel.body, std::string(T::kNewsletterSend), {160.0f, -150.0f},
                                             {260.0f, 80.0f}, UiKit::Localize(engine, "newsletter_send"));
    send->onClick.AddListener(*popup, [popup] { popup->OnClickSendGift(); });
    // The popup holds both the consent toggle and the send button, so it can act on either.
    popup->sendBtn = send;
    UiKit::MakeButton(*panel.body, std::string(T::kNewsletterPrivacy), {-160.0f, -150.0f}, {260.0f, 80.0f},
                      UiKit::Localize(engine, "newsletter_privacy"), UiKit::kAlertButtonFill,
                      UiKit::kAlertButtonOutline)
        ->onClick.AddListener(*popup, [popup] { popup->OnClickUrl(); });
    CloseButton(*panel.body, T::kNewsletterClose, kNoticeSize)->onClick.AddListener(*popup, [popup] {
        popup->OnClickClose();
    });
}

// Opens the settings once the preview's save is in place.
class SettingsPreviewOpener : public engine::Component {
protected:
    // Runs the opening as a sequence, so the wait doesn't hold up the frame.
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        co_await engine::WaitSeconds(kPreviewDelay);
        // Looks the panel up after the wait, not before, so it may be created in the meantime. If
        // there is none, the preview just stays on the menu.
        if (SettingPanelController* panel = SettingPanelController::Find(GetEngine())) {
            panel->Init();
        }
    }
    static constexpr double kPreviewDelay = 0.5;
};

}  // namespace

// Connects template names to builders without creating anything. The login popup and the account
// notice are each registered twice, with a lambda that fixes the flag, because a template builder
// takes the root alone.
void SettingsTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    templates.Register(std::string(LanguagesPanel::kTemplate), BuildLanguagePanel);
    templates.Register(std::string(RateUsController::kTemplate), BuildRateUs);
    templates.Register(std::string(FeedbackController::kTemplate), BuildFeedback);
    templates.Register(std::string(NoInternetPanel::kTemplate), BuildNoInternet);
    templates.Register(std::string(LoginPanelController::kOfferTemplate),
                       [](engine::Object& root) { BuildLoginPopup(root, false); });
    templates.Register(std::string(LoginPanelController::kRewardTemplate),
                       [](engine::Object& root) { BuildLoginPopup(root, true); });
    templates.Register(std::string(LogOutController::kLoginAlert),
                       [](engine::Object& root) { BuildAccountNotice(root, true); });
    templates.Register(std::string(LogOutController::kLogoutAlert),
                       [](engine::Object& root) { BuildAccountNotice(root, false); });
    templates.Register(std::string(SubscribePanelController::kTemplate), BuildSubscribe);
}

// The order matters: templates first, so the names the controllers hold can be instantiated, and
// the settings popup before the hamburger menu, which needs its controller. Overlay holds the
// popup, canvas the menu.
void SettingsTemplates::Place(engine::Object& canvas, engine::Object& overlay)
{
    Register(canvas.GetEngine());
    SettingPanelController* panel = PlaceSettingPanel(overlay);
    PlaceSandwich(canvas, overlay, *panel);
}

void SettingsTemplates::BuildPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // Creates an audio controller when the engine has none, so a second one isn't added. It comes
    // before the rest of the scene, so objects built afterwards can already find it.
    if (!AudioController::Instance(engine)) {
        scene.CreateObject("PreviewAudio")->AddComponent<AudioController>();
    }
    RetentionTemplates::BuildPreview(scene);
    // The opener goes in last and starts its own delay, after which it opens the settings popup.
    scene.CreateObject("PreviewOpener")->AddComponent<SettingsPreviewOpener>();
}

}  // namespace game
