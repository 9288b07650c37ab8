/*
 * Builds the account popups from UiKit parts and registers their builders under the names their
 * controllers use. Instantiating such a name runs the builder on a root object; the builder
 * stretches the root, adds the controller component if the popup has one, lays out the controls
 * and stores pointers to them in the controller's fields. Button and toggle listeners then pass
 * control to that controller, which works on the controls it was given. The two preview builders
 * register the templates themselves and fill the popups with sample data.
 */
#include "game/scenes/AccountPopupTemplates.h"

#include <string>

#include "game/account/AccountPopups.h"
#include "game/account/DatabaseController.h"
#include "game/account/GiftCodePanelController.h"
#include "game/core/TextField.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace game {
namespace {

// Positions below are measured from the middle of the parent, so half of a box's size is the
// distance to its edge; the close buttons are placed from that.
constexpr engine::Vec2 kDialogSize{760.0f, 460.0f};
constexpr engine::Vec2 kAlertSize{900.0f, 600.0f};
constexpr engine::Vec2 kTitlePosition{0.0f, 170.0f};
constexpr engine::Vec2 kWideLine{700.0f, 60.0f};
constexpr engine::Vec2 kFieldSize{560.0f, 80.0f};
constexpr engine::Color kFieldFill = engine::Color::White();
constexpr engine::Vec2 kSmallButton{240.0f, 84.0f};
constexpr engine::Vec2 kCloseSize{70.0f, 70.0f};
constexpr engine::Color kFieldText = engine::Color::Hex(0x3D2B1F);

engine::Text* Title(engine::Object& body, const char* name, engine::Vec2 position, const std::string& text)
{
    engine::Text* title =
        UiKit::MakeLabel(body, name, position, kWideLine, text, UiKit::kHeadingFontSize, UiKit::kTextDark);
    title->bold = true;
    return title;
}

// A white box that takes typed text once tapped.
TextField* MakeField(engine::Object& parent, std::string_view name, engine::Vec2 position, std::string placeholder)
{
    // The box is a button with an empty caption, because the same label later shows the typed text
    // or the placeholder.
    engine::Button* box =
        UiKit::MakeButton(parent, std::string(name), position, kFieldSize, "", kFieldFill, UiKit::kPanelOutline);
    auto* field = box->GetObject().AddComponent<TextField>();
    // Without a label the field is still returned and still takes focus, but has nothing linked to
    // show its text in.
    if (engine::Text* label = UiKit::ButtonLabel(*box)) {
        label->color = kFieldText;
        label->fontSize = UiKit::kBodyFontSize;
        field->label = label;
    }
    field->placeholder = std::move(placeholder);
    box->onClick.AddListener(*field, [field] { field->Focus(); });
    return field;
}

// Adds no controller and no listener, so nothing built here can close the overlay; whoever
// instantiates it has to remove it.
void BuildOverlay(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    UiKit::MakeFill(root, "LoginBackdrop", UiKit::kBackdrop);
    UiKit::MakeImage(root, "LoginHourglass", {0.0f, 60.0f}, {120.0f, 120.0f}, engine::Color::White())->sprite =
        engine::Sprite::Emoji("⏳");
    UiKit::MakeLabel(root, "LoginWaitText", {0.0f, -50.0f}, kWideLine, UiKit::Localize(engine, "account_signing_in"),
                     UiKit::kHeadingFontSize, UiKit::kTextLight);
}

// The LoginDialog component is added before the controls because both button listeners capture its
// pointer and its fields are filled as the controls appear.
void BuildLoginDialog(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* dialog = root.AddComponent<LoginDialog>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "LoginDialogBox", kDialogSize);
    Title(*panel.body, "LoginDialogTitle", kTitlePosition, UiKit::Localize(engine, "account_login_title"));
    UiKit::MakeLabel(*panel.body, "LoginDialogHint", {0.0f, 95.0f}, kWideLine,
                     UiKit::Localize(engine, "account_login_hint"), UiKit::kSmallFontSize, UiKit::kTextDark);
    TextField* field = MakeField(*panel.body, AccountPopupTemplates::kLoginField, {0.0f, 10.0f},
                                 UiKit::Localize(engine, "account_login_placeholder"));
    // Sets the flag during building, so the field starts out focused; a later tap goes through
    // Focus() instead.
    field->focused = true;
    dialog->accountField = field;
    engine::Button* login = UiKit::MakeButton(*panel.body, std::string(AccountPopupTemplates::kLoginButton),
                                              {140.0f, -140.0f}, kSmallButton, UiKit::Localize(engine, "account_login"));
    // The dialog is passed as the listener's target and also captured as a plain pointer, so the
    // lambda must not run once the dialog is gone.
    login->onClick.AddListener(*dialog, [dialog] { dialog->OnClickLogin(); });
    dialog->loginBtn = login;
    engine::Button* cancel = UiKit::MakeButton(*panel.body, std::string(AccountPopupTemplates::kLoginCancel),
                                               {-140.0f, -140.0f}, kSmallButton,
                                               UiKit::Localize(engine, "account_cancel"), UiKit::kAlertButtonFill,
                                               UiKit::kAlertButtonOutline);
    cancel->onClick.AddListener(*dialog, [dialog] { dialog->OnClickCancel(); });
}

// One side of the cloud choice: a heading and gold, rubies and level below it.
void BuildSide(engine::Object& body, const char* prefix, float x, const std::string& heading, engine::Text*& gold,
               engine::Text*& ruby, engine::Text*& level)
{
    // The prefix keeps the two sides' object names apart: "Local" gives LocalHeading, LocalGold
    // and LocalGoldIcon, "Remote" the same with its own prefix.
    const std::string side(prefix);
    UiKit::MakeLabel(body, side + "Heading", {x, 150.0f}, {380.0f, 50.0f}, heading, UiKit::kBodyFontSize,
                     UiKit::kTextDark)
        ->bold = true;
    // Makes one icon and value pair and returns the value's text. With x at -210 the icon is
    // centred at -300 and the value at -170, which leaves 5 units between the 50-wide icon and the
    // 200-wide text.
    auto row = [&](const char* what, const char* glyph, float y) {
        UiKit::MakeImage(body, side + what + "Icon", {x - 90.0f, y}, {50.0f, 50.0f}, engine::Color::White())->sprite =
            engine::Sprite::Emoji(glyph);
        engine::Text* value = UiKit::MakeLabel(body, side + what, {x + 40.0f, y}, {200.0f, 50.0f}, "0",
                                               UiKit::kBodyFontSize, UiKit::kTextDark);
        // Left alignment keeps the digits next to the icon whatever the length of the number.
        value->alignment = engine::Text::Align::Left;
        return value;
    };
    // The results go out through the reference parameters and replace whatever the caller's
    // pointers held, so a caller that reuses them must save the earlier ones first.
    gold = row("Gold", "🪙", 80.0f);
    ruby = row("Ruby", "💎", 20.0f);
    level = row("Level", "⭐", -40.0f);
}

// Builds a toggle out of a plain image: the box takes the taps, the tick shows the state and the
// label lies to the right of the tick. The group must outlive the call, as the toggle is joined to
// it by address.
engine::Toggle* MakeChoice(engine::Object& body, std::string_view name, float x, const std::string& text,
                           engine::ToggleGroup& group)
{
    engine::Image* box = UiKit::MakeImage(body, std::string(name), {x, -130.0f}, {340.0f, 70.0f}, UiKit::kButtonFill);
    box->sprite = engine::Sprite::Rounded(UiKit::kButtonFill, UiKit::kCornerRadius);
    // The box must receive pointer hits itself, since the Toggle sits on the same object and there
    // is no Button here.
    box->raycastTarget = true;
    auto* toggle = box->GetObject().AddComponent<engine::Toggle>();
    engine::Image* tick = UiKit::MakeImage(box->GetObject(), "Tick", {-135.0f, 0.0f}, {46.0f, 46.0f},
                                           engine::Color::White());
    tick->sprite = engine::Sprite::Emoji("✅");
    // The tick lies over the box and would otherwise catch taps meant for the toggle.
    tick->raycastTarget = false;
    toggle->checkmark = tick;
    UiKit::MakeLabel(box->GetObject(), "Label", {20.0f, 0.0f}, {280.0f, 60.0f}, text, UiKit::kSmallFontSize,
                     UiKit::kTextLight)
        ->bold = true;
    toggle->SetGroup(&group);
    return toggle;
}

// Builds the choice between device and cloud progress. The number texts start as "0" and are
// handed to the AccountAlert, which is also the target of the toggles, the continue button and the
// close button.
void BuildAccountAlert(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* alert = root.AddComponent<AccountAlert>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "AccountAlertBox", kAlertSize);
    Title(*panel.body, "AccountAlertTitle", {0.0f, 240.0f}, UiKit::Localize(engine, "account_choice_title"));
    // These three pointers serve both sides in turn. The local ones must be stored in the alert
    // before the second BuildSide call overwrites them, or both sets of fields would point at the
    // cloud column.
    engine::Text* gold = nullptr;
    engine::Text* ruby = nullptr;
    engine::Text* level = nullptr;
    BuildSide(*panel.body, "Local", -210.0f, UiKit::Localize(engine, "account_choice_device"), gold, ruby, level);
    alert->localGold = gold;
    alert->localRuby = ruby;
    alert->localLevel = level;
    BuildSide(*panel.body, "Remote", 210.0f, UiKit::Localize(engine, "account_choice_cloud"), gold, ruby, level);
    alert->remoteGold = gold;
    alert->remoteRuby = ruby;
    alert->remoteLevel = level;

    auto* group = panel.body->AddComponent<engine::ToggleGroup>();
    // Lets the group have neither toggle on, so the popup can open without a choice made and a
    // ticked side can be unticked again.
    group->allowSwitchOff = true;
    engine::Toggle* keep = MakeChoice(*panel.body, AccountPopupTemplates::kKeepLocal, -210.0f,
                                      UiKit::Localize(engine, "account_choice_keep"), *group);
    engine::Toggle* take = MakeChoice(*panel.body, AccountPopupTemplates::kTakeCloud, 210.0f,
                                      UiKit::Localize(engine, "account_choice_take"), *group);
    // The order carries meaning: index 0 is keeping the device's progress, index 1 taking the
    // cloud's. Swapping them would swap what a reader of the list sees as chosen.
    alert->toogles = {engine::WeakRef<engine::Toggle>(keep), engine::WeakRef<engine::Toggle>(take)};
    // Both toggles share one handler that receives the new state but not which toggle changed, so
    // the choice itself has to be read from the toggles.
    keep->onValueChanged.AddListener(*alert, [alert](bool on) { alert->OnClickToggle(on); });
    take->onValueChanged.AddListener(*alert, [alert](bool on) { alert->OnClickToggle(on); });

    engine::Button* next = UiKit::MakeButton(*panel.body, std::string(AccountPopupTemplates::kContinue),
                                             {0.0f, -235.0f}, UiKit::kButtonSize,
                                             UiKit::Localize(engine, "account_choice_continue"));
    next->onClick.AddListener(*alert, [alert] { alert->OnClickContinue(); });
    alert->continueBtn = next;
    // Half the box less 45 puts the centre at 405, 255. With a 70-unit button its outer edges end
    // 10 units inside the 900 by 600 box.
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(AccountPopupTemplates::kAlertClose),
                                              {kAlertSize.x * 0.5f - 45.0f, kAlertSize.y * 0.5f - 45.0f}, kCloseSize,
                                              "✖", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*alert, [alert] { alert->OnClickClose(); });
}

// The popup has two layers over the same area, one for entering a code and one for a failure. The
// controller gets both objects and can swap them without rebuilding anything.
void BuildGiftCodePanel(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<GiftCodePanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "GiftCodeBox", kDialogSize);
    Title(*panel.body, "GiftCodeTitle", kTitlePosition, UiKit::Localize(engine, "giftcode_title"));

    // The layer is as large as the dialog and centred in it, so positions inside it mean the same
    // as positions in the panel's body.
    engine::Object* entry = UiKit::MakeElement(*panel.body, "GiftCodeEntry", {}, kDialogSize);
    popup->giftCodeInput = MakeField(*entry, AccountPopupTemplates::kGiftField, {0.0f, 30.0f},
                                     UiKit::Localize(engine, "giftcode_placeholder"));
    engine::Button* send = UiKit::MakeButton(*entry, std::string(AccountPopupTemplates::kGiftSend), {0.0f, -130.0f},
                                             UiKit::kButtonSize, UiKit::Localize(engine, "giftcode_send"));
    send->onClick.AddListener(*popup, [popup] { popup->OnClickRewardBtn(); });
    popup->sendBtn = send;
    // The label is handed over together with a normal and an offline caption, so the controller
    // can change the button's wording without looking up translations. Both captions are resolved
    // when the popup is built.
    popup->sendLabel = UiKit::ButtonLabel(*send);
    popup->sendText = UiKit::Localize(engine, "giftcode_send");
    popup->offlineText = UiKit::Localize(engine, "online_offline");
    popup->sendGiftCodePanel = entry;

    engine::Object* failure = UiKit::MakeElement(*panel.body, "GiftCodeFailure", {}, kDialogSize);
    // Left empty here; the controller has the text object and supplies the message.
    popup->failureText = UiKit::MakeLabel(*failure, std::string(AccountPopupTemplates::kGiftFailure), {0.0f, 30.0f},
                                          {640.0f, 140.0f}, "", UiKit::kBodyFontSize, UiKit::kTextDark);
    engine::Button* retry = UiKit::MakeButton(*failure, std::string(AccountPopupTemplates::kGiftRetry),
                                              {0.0f, -130.0f}, UiKit::kButtonSize,
                                              UiKit::Localize(engine, "giftcode_retry"));
    retry->onClick.AddListener(*popup, [popup] { popup->OnClickRetryBtn(); });
    popup->sendFailurePanel = failure;
    // The popup opens on the entry layer. Both layers have a button at the same spot, 130 below
    // the middle, so showing them together would put retry on top of send.
    failure->SetActive(false);

    // Parented to the body rather than to either layer, so closing stays possible whichever layer
    // is active. Its centre works out at 335, 185.
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(AccountPopupTemplates::kGiftClose),
                                              {kDialogSize.x * 0.5f - 45.0f, kDialogSize.y * 0.5f - 45.0f},
                                              kCloseSize, "✖", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
}

}  // namespace

// Shows the dialog over the overlay with a name filled in. The overlay is instantiated first so
// that the dialog comes after it among the canvas's children.
void AccountPopupTemplates::BuildLoginPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    // Must come before Instantiate, which finds the builders by the names registered here.
    Register(engine);
    engine::Object* canvas = UiKit::MakeCanvas(scene, "PreviewCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground);
    engine.Instantiate(DatabaseController::kOverlayTemplate, canvas);
    if (engine::Object* dialog = engine.Instantiate(LoginDialog::kTemplate, canvas)) {
        // The component is used without a null check because BuildLoginDialog adds it to the root;
        // the field is a weak reference and is checked.
        if (TextField* field = dialog->GetComponent<LoginDialog>()->accountField.Get()) {
            field->SetValue("chef_anna");
        }
    }
}

// Opens the cloud choice through AccountAlert::Spawn, so the numbers reach the texts by the
// alert's own path rather than being written here.
void AccountPopupTemplates::BuildChoicePreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    Register(engine);
    engine::Object* canvas = UiKit::MakeCanvas(scene, "PreviewCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground);
    // The samples differ in both directions: the device has more gold, 1250 against 380, while the
    // cloud has more rubies and xp. The level is not set, just the xp.
    GameData local;
    local.gold = 1250;
    local.ruby = 40;
    local.xp = 900;
    GameData cloud;
    cloud.gold = 380;
    cloud.ruby = 95;
    cloud.xp = 2600;
    AccountAlert::Spawn(engine, canvas, local, cloud);
}

// Needed before a controller instantiates one of these popups. The names come from the
// controllers' own constants, so the registering and the instantiating side cannot drift apart.
void AccountPopupTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(DatabaseController::kOverlayTemplate), BuildOverlay);
    engine.Templates().Register(std::string(LoginDialog::kTemplate), BuildLoginDialog);
    engine.Templates().Register(std::string(AccountAlert::kTemplate), BuildAccountAlert);
    engine.Templates().Register(std::string(GiftCodePanelController::kTemplate), BuildGiftCodePanel);
}

}  // namespace game
