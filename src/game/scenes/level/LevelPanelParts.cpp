/*
 * Builds a level's pause, win and lose panels as object trees on the panel canvas and wires them
 * to their controllers. BuildLevelPanelParts is the way in: it needs the panel canvas to be in the
 * context already, then adds the pause panel and either the event or the regular pair of result
 * panels. The panel builders share a pattern: a full-canvas holder carries the controller, a box
 * inside it holds the content, and the box is switched off at the end while the holder is left as
 * it was. Controllers get weak references to the parts they drive, so text and icons set here are
 * mostly starting values.
 */
#include "game/scenes/level/LevelPanelParts.h"

#include <array>
#include <cstddef>
#include <string>

#include "game/play/ComboTextController.h"
#include "game/play/boosters/BoosterToggles.h"
#include "game/play/boosters/GamePlayBuyItemPanelController.h"
#include "game/play/panels/EventLosePanel.h"
#include "game/play/panels/EventWinPanelController.h"
#include "game/play/panels/LosePanelController.h"
#include "game/play/panels/PausePanelController.h"
#include "game/play/panels/WinPanelController.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/ParticleSystem.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

constexpr const char* kPopUpClip = "popup";
constexpr const char* kKeyEmoji = "🔑";
constexpr const char* kRubyEmoji = "💎";
constexpr const char* kGoldEmoji = "🪙";
constexpr const char* kStarEmoji = "⭐";
// Experience is a badge of its own: a star would read as the level's stars.
constexpr const char* kExpLabel = "XP";
constexpr engine::Color kExpFill = engine::Color::Hex(0x7B5EA7);
constexpr const char* kHeartEmoji = "❤️";
constexpr const char* kDishEmoji = "🍽️";
constexpr const char* kBurnEmoji = "🔥";
constexpr const char* kTrashEmoji = "🗑️";
constexpr const char* kAngryEmoji = "😠";
constexpr const char* kTickEmoji = "✅";
constexpr const char* kHappyChef = "🥳";
constexpr const char* kProudChef = "😄";
constexpr const char* kSadChef = "😢";
constexpr const char* kSighChef = "😔";
constexpr const char* kVideoEmoji = "🎬";

// The name under which AddObjectOn registers the pop-in; whatever plays that state has to use the
// same string.
constexpr std::string_view kObjectOn = "ObjectOn";
constexpr float kObjectOnDuration = 0.3f;
constexpr float kFocusDuration = 0.9f;
constexpr float kMascotStartDuration = 1.0f;
constexpr float kMascotLoopDuration = 1.2f;

// Positions inside a box are offsets from its centre with y pointing up. The pause title at y =
// 200 is 80 high, so it spans 160 to 240 and stays below the box's top edge at 260.
constexpr Vec2 kPauseBoxSize{720.0f, 520.0f};
constexpr Vec2 kQuitBoxSize{640.0f, 360.0f};
constexpr Vec2 kResultBoxSize{760.0f, 620.0f};
constexpr Vec2 kTitleSize{680.0f, 80.0f};
constexpr Vec2 kWideButton{260.0f, 86.0f};
constexpr Vec2 kRewardIconSize{84.0f, 84.0f};
constexpr Vec2 kRewardTextSize{150.0f, 56.0f};
constexpr Vec2 kMascotSize{110.0f, 110.0f};
constexpr Vec2 kStarSize{50.0f, 50.0f};
// Measured from centre to centre: 50-wide stars at a spacing of 60 leave a gap of 10.
constexpr float kStarSpacing = 60.0f;
// Stars the level does not hold yet: the same star, faded.
constexpr engine::Color kStarOffTint = engine::Color::Hex(0x8C7B6B, 0.35f);

// Resolves the key to plain text while the panel is being built, so the labels receive the
// finished string and not the key.
std::string L(engine::Engine& engine, std::string_view key)
{
    return UiKit::Localize(engine, key);
}

// Centred horizontally, so the caller chooses only the height. The label is returned because the
// pause panel keeps it as its message; the other callers drop it.
engine::Text* Title(engine::Object& parent, engine::Engine& engine, std::string_view key, float y)
{
    engine::Text* title = UiKit::MakeLabel(parent, "Title", {0.0f, y}, kTitleSize, L(engine, key),
                                           UiKit::kHeadingFontSize, UiKit::kTextDark);
    title->bold = true;
    return title;
}

// The glyph replaces the plain look from MakeImage, and preserveAspect keeps it undistorted in any
// rectangle. A caller that needs a tint sets color on the returned image, as the star row does.
engine::Image* Emoji(engine::Object& parent, std::string name, Vec2 position, Vec2 size, const char* glyph)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, UiKit::kPanelFill);
    image->sprite = Sprite::Emoji(glyph);
    image->preserveAspect = true;
    return image;
}

// A pop-in state for a reward: it grows from nothing past its size and settles.
void AddObjectOn(engine::Animator& animator)
{
    engine::AnimationCurves curves;
    // Key times are fractions of the state's length. With 0.3 seconds the overshoot to 1.2 comes
    // at 0.21 seconds and the object is back at its normal size at 0.3. The z scale stays at 1
    // throughout.
    curves.scale = {{0.0f, Vec3{0.0f, 0.0f, 1.0f}}, {0.7f, Vec3{1.2f, 1.2f, 1.0f}}, {1.0f, Vec3::One()}};
    curves.scaleEase = engine::Ease::OutQuad;
    animator.AddState(std::string(kObjectOn), kObjectOnDuration, false, curves);
}

// Hides the object by a zero scale instead of deactivating it, so playing the pop-in state is
// enough to reveal it. Only the object passed in shrinks: in MakeReward that is the icon, and the
// amount beneath keeps its scale.
engine::Animator* PopIn(engine::Object& object)
{
    auto* animator = object.AddComponent<engine::Animator>();
    AddObjectOn(*animator);
    // Hidden until its turn in the reveal.
    object.SetLocalScale({0.0f, 0.0f, 1.0f});
    return animator;
}

// The mascot: a face whose look follows its animation.
engine::SkeletonAnimation* Mascot(engine::Object& parent, Vec2 position, const char* startFace, const char* loopFace)
{
    // The image begins with the start face, so the mascot looks right even before an animation has
    // played.
    engine::Image* face = Emoji(parent, "Mascot", position, kMascotSize, startFace);
    auto* skeleton = face->GetObject().AddComponent<engine::SkeletonAnimation>();
    // The two names are the link between the clips and the looks set below; renaming one means
    // renaming it in both places and wherever the clip is played.
    skeleton->skeletonData.animations = {{"start", kMascotStartDuration}, {"loop", kMascotLoopDuration}};
    skeleton->targetImage = engine::WeakRef<engine::Image>(face);
    skeleton->SetLook("start", Sprite::Emoji(startFace));
    skeleton->SetLook("loop", Sprite::Emoji(loopFace));
    return skeleton;
}

// Makes a burst of 16 coloured circles on a small element of its own, so the position given is the
// point they come from.
engine::ParticleSystem* Confetti(engine::Object& parent, std::string name, Vec2 position, engine::Color color)
{
    engine::Object* object = UiKit::MakeElement(parent, std::move(name), position, {10.0f, 10.0f});
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->sprite = Sprite::Circle(color);
    particles->startColor = color;
    particles->burstCount = 16;
    particles->duration = 1.2f;
    // Higher than the order of 20 that LevelHud gives the panel canvas, so the confetti lies over
    // the panels.
    particles->sortingOrder = 30;
    return particles;
}

// A reward of the win panel: an icon that pops in and its amount beneath.
struct Reward {
    // Holds both the icon and the amount, so switching or moving it affects the whole reward.
    engine::Object* root = nullptr;
    // Sits on the icon, not on the root, so the pop-in scales the icon alone.
    engine::Animator* animator = nullptr;
    engine::Text* amount = nullptr;
};

// The children take their names from the reward's: "Exp" gives "ExpIcon" and "ExpText".
// BuildWinPanel looks up "ExpIcon" by that name, so the suffix matters.
Reward MakeReward(engine::Object& parent, std::string name, Vec2 position, Sprite look, std::string text)
{
    Reward reward;
    // The name is copied here and not moved, because both children still need it below.
    reward.root = UiKit::MakeElement(parent, name, position, {kRewardTextSize.x, 150.0f});
    engine::Image* icon = UiKit::MakeImage(*reward.root, name + "Icon", {0.0f, 30.0f}, kRewardIconSize, UiKit::kPanelFill);
    icon->sprite = std::move(look);
    icon->preserveAspect = true;
    reward.animator = PopIn(icon->GetObject());
    reward.amount = UiKit::MakeLabel(*reward.root, name + "Text", {0.0f, -45.0f}, kRewardTextSize, std::move(text),
                                     UiKit::kHeadingFontSize, UiKit::kTextDark);
    reward.amount->bold = true;
    return reward;
}

// The zero position and size are only starting values, since Stretch makes the holder fill the
// canvas. The controller sits here, outside the box, so hiding the box does not deactivate the
// controller's own object.
engine::Object* PanelHolder(engine::Object& canvas, std::string name)
{
    engine::Object* holder = UiKit::MakeElement(canvas, std::move(name), {}, {});
    holder->GetComponent<engine::RectTransform>()->Stretch();
    return holder;
}

// --- Pause panel ---

void BuildPausePanel(engine::Object& canvas)
{
    engine::Engine& engine = canvas.GetEngine();
    engine::Object* holder = PanelHolder(canvas, "PausePanel");
    // One controller serves both the pause page and the quit question, which is why it sits on
    // their common holder and not on either page.
    auto* pause = holder->AddComponent<PausePanelController>();
    pause->popUpClip = kPopUpClip;
    pause->buyItemPanelController = GamePlayBuyItemPanelController::kTemplateName;

    const UiKit::Panel page = UiKit::MakePanel(*holder, "PausePage", kPauseBoxSize);
    // The title doubles as the controller's message text, so the localized string here is only
    // what it shows until the controller changes it.
    pause->message = engine::WeakRef<engine::Text>(Title(*page.body, engine, "pause_panel_level", 200.0f));
    UiKit::MakeLabel(*page.body, "BoostersHint", {0.0f, 130.0f}, {640.0f, 40.0f}, L(engine, "pause_panel_boosters"),
                     UiKit::kSmallFontSize, UiKit::kTextDark);
    // Low enough for the "recommended" tag above a toggle to clear the hint.
    BuildBoosterToggles(*page.body, {0.0f, 0.0f});
    engine::Button* resume = UiKit::MakeButton(*page.body, "ContinueButton", {-150.0f, -175.0f}, kWideButton,
                                               L(engine, "pause_panel_continue"));
    // The lambda holds a raw pointer, so the controller must be alive whenever the button fires.
    // It sits on the holder that also contains the button.
    resume->onClick.AddListener(*pause, [pause] { pause->OnClickContinue(); });
    engine::Button* exit = UiKit::MakeButton(*page.body, "ExitButton", {150.0f, -175.0f}, kWideButton,
                                             L(engine, "pause_panel_exit"), UiKit::kAlertButtonFill,
                                             UiKit::kAlertButtonOutline);
    exit->onClick.AddListener(*pause, [pause] { pause->OnClickExit(); });
    pause->pausePanel = engine::WeakRef<engine::Object>(page.root);
    pause->pauseAnim = engine::WeakRef<engine::Animator>(page.animator);
    // Both pages start switched off, and the controller has their roots and animators to bring
    // them up.
    page.root->SetActive(false);

    const UiKit::Panel question = UiKit::MakePanel(*holder, "QuitPage", kQuitBoxSize);
    Title(*question.body, engine, "pause_quit_title", 110.0f);
    UiKit::MakeLabel(*question.body, "QuitMessage", {0.0f, 25.0f}, {580.0f, 90.0f}, L(engine, "pause_quit_message"),
                     UiKit::kBodyFontSize, UiKit::kTextDark);
    engine::Button* stay = UiKit::MakeButton(*question.body, "StayButton", {-140.0f, -105.0f}, {240.0f, 84.0f},
                                             L(engine, "pause_quit_stay"));
    // Shares its handler with the pause page's continue button, so OnClickContinue has to cope
    // with being called from either page.
    stay->onClick.AddListener(*pause, [pause] { pause->OnClickContinue(); });
    engine::Button* quit = UiKit::MakeButton(*question.body, "QuitButton", {140.0f, -105.0f}, {240.0f, 84.0f},
                                             L(engine, "pause_quit_quit"), UiKit::kAlertButtonFill,
                                             UiKit::kAlertButtonOutline);
    quit->onClick.AddListener(*pause, [pause] { pause->OnClickQuit(); });
    pause->quitPanel = engine::WeakRef<engine::Object>(question.root);
    pause->quitAnim = engine::WeakRef<engine::Animator>(question.animator);
    question.root->SetActive(false);
}

// --- Win panels ---

// The box, title, mascot and confetti both win panels share.
UiKit::Panel BuildWinBox(engine::Object& holder, WinPanelController& win, std::string_view titleKey)
{
    // Takes the controller as a WinPanelController, so the event panel can pass its derived one.
    // Everything set here is therefore common to the regular and the event win.
    engine::Engine& engine = holder.GetEngine();
    const UiKit::Panel box = UiKit::MakePanel(holder, "WinBox", kResultBoxSize);
    // Runs the box on scaled game time, so its animation stands still if the time scale is zero.
    // The pause pages keep the setting MakePanel gave them.
    box.animator->useUnscaledTime = false;
    Title(*box.body, engine, titleKey, 250.0f);
    win.skeletonAnimation = engine::WeakRef<engine::SkeletonAnimation>(
        Mascot(*box.body, {0.0f, 155.0f}, kHappyChef, kProudChef));
    // The blast starts at about the mascot's height, the drop near the top edge of the box, which
    // lies at 310.
    win.confettiBlast = engine::WeakRef<engine::ParticleSystem>(
        Confetti(*box.body, "ConfettiBlast", {0.0f, 150.0f}, engine::Color::Hex(0xE9C46A)));
    win.confettiDrop = engine::WeakRef<engine::ParticleSystem>(
        Confetti(*box.body, "ConfettiDrop", {0.0f, 280.0f}, engine::Color::Hex(0xE76F51)));
    win.panelRoot = engine::WeakRef<engine::Object>(box.root);
    win.floatingTextTemplate = std::string(ComboTextController::kUiTemplate);
    // The controller's anim is left to the caller, because the two win panels animate different
    // things: BuildWinPanel assigns the button row's animator and BuildEventWinPanel the box's.
    return box;
}

// A bare container that arranges nothing, so callers place the buttons themselves. Two wide
// buttons at -150 and 150 are 260 wide each and leave a gap of 40 between them.
engine::Object* ButtonRow(engine::Object& parent, Vec2 position)
{
    engine::Object* row = UiKit::MakeElement(parent, "Buttons", position, {700.0f, 100.0f});
    return row;
}

void BuildWinPanel(engine::Object& canvas)
{
    engine::Engine& engine = canvas.GetEngine();
    engine::Object* holder = PanelHolder(canvas, "WinPanel");
    auto* win = holder->AddComponent<WinPanelController>();
    const UiKit::Panel box = BuildWinBox(*holder, *win, "win_panel_title");

    // The stars the level holds once this win is credited.
    engine::Object* stars = UiKit::MakeElement(*box.body, "Stars", {0.0f, 70.0f}, {kStarSpacing * 3.0f, kStarSize.y});
    // The offsets are -60, 0 and 60 for i = 0, 1 and 2. The subtracted 1 and the row width of
    // three spacings centre exactly three stars, so both must change if starIcons changes its
    // size.
    for (std::size_t i = 0; i < win->starIcons.size(); ++i) {
        const std::string suffix = std::to_string(i + 1);
        engine::Image* slot = Emoji(*stars, "StarSlot" + suffix,
                                    {kStarSpacing * (static_cast<float>(i) - 1.0f), 0.0f}, kStarSize, kStarEmoji);
        slot->color = kStarOffTint;
        // The lit star is a child of its faded slot and covers it exactly. Switching the child on
        // fills the slot, and while it is off the faded star shows that one is still to be won.
        engine::Image* star = Emoji(slot->GetObject(), "Star" + suffix, {}, kStarSize, kStarEmoji);
        star->color = engine::Color::White();
        star->GetObject().SetActive(false);
        win->starIcons[i] = engine::WeakRef<engine::Object>(&star->GetObject());
    }

    engine::Object* frame = UiKit::MakeElement(*box.body, "EndPanelFrame", {0.0f, -45.0f}, {700.0f, 170.0f});
    UiKit::MakeImage(*frame, "FrameFill", {}, {700.0f, 170.0f}, engine::Color::Hex(0xF6E2B3));
    win->endPanelFrame = engine::WeakRef<engine::Object>(frame);

    // A win grants one key at most: its count is always one.
    const Reward key = MakeReward(*frame, "Key", {-255.0f, 0.0f}, Sprite::Emoji(kKeyEmoji), "1");
    // The root is handed over, not the icon, so the key and its count can be hidden together.
    win->keyReward = engine::WeakRef<engine::Object>(key.root);
    win->keyAnim = engine::WeakRef<engine::Animator>(key.animator);
    win->keyText = engine::WeakRef<engine::Text>(key.amount);

    // Sits beside the key; centred when the win grants no key.
    engine::Object* group = UiKit::MakeElement(*frame, "RubyExpGold", {85.0f, 0.0f}, {510.0f, 150.0f});
    // Ruby, experience and gold are children of this group, so the controller can move all three
    // at once. The key spans -330 to -180 and the group -170 to 340, which leaves 10 between them.
    win->rubyExpGoldReward = engine::WeakRef<engine::Object>(group);
    const Reward ruby = MakeReward(*group, "Ruby", {-170.0f, 0.0f}, Sprite::Emoji(kRubyEmoji), "0");
    const Reward exp = MakeReward(*group, "Exp", {0.0f, 0.0f}, Sprite::Circle(kExpFill), "0");
    // Finds the icon by the name MakeReward gave it; with another name the badge would simply stay
    // without letters. As a child of the icon, the label grows with it during the pop-in.
    if (engine::Object* icon = exp.root->Find("ExpIcon")) {
        engine::Text* letters = UiKit::MakeLabel(*icon, "ExpLetters", {}, kRewardIconSize, kExpLabel,
                                                 UiKit::kHeadingFontSize, UiKit::kTextLight);
        letters->bold = true;
    }
    const Reward gold = MakeReward(*group, "Gold", {170.0f, 0.0f}, Sprite::Emoji(kGoldEmoji), "0");
    win->rubyAnim = engine::WeakRef<engine::Animator>(ruby.animator);
    win->rubyText = engine::WeakRef<engine::Text>(ruby.amount);
    win->expAnim = engine::WeakRef<engine::Animator>(exp.animator);
    win->expText = engine::WeakRef<engine::Text>(exp.amount);
    win->goldAnim = engine::WeakRef<engine::Animator>(gold.animator);
    win->goldText = engine::WeakRef<engine::Text>(gold.amount);

    engine::Object* combo = UiKit::MakeElement(*box.body, "ComboBonus", {0.0f, -160.0f}, {500.0f, 50.0f});
    // Uses AddObjectOn directly and not PopIn, so the row keeps its normal scale here. The
    // controller receives only the object, so the animator has to be reached through it.
    AddObjectOn(*combo->AddComponent<engine::Animator>());
    UiKit::MakeLabel(*combo, "ComboLabel", {-70.0f, 0.0f}, {300.0f, 50.0f}, L(engine, "win_panel_combo_bonus"),
                     UiKit::kBodyFontSize, UiKit::kTextDark);
    engine::Text* comboGold = UiKit::MakeLabel(*combo, "ComboGoldText", {140.0f, 0.0f}, {160.0f, 50.0f}, "+0",
                                               UiKit::kBodyFontSize, engine::Color::Hex(0xB7791F));
    comboGold->bold = true;
    win->comboBonus = engine::WeakRef<engine::Object>(combo);
    win->comboGoldText = engine::WeakRef<engine::Text>(comboGold);

    engine::Object* buttons = ButtonRow(*box.body, {0.0f, -245.0f});
    // The animator sits on the row, so the video and continue buttons move as one.
    auto* buttonsAnim = buttons->AddComponent<engine::Animator>();
    engine::PanelAnimations::AddTo(*buttonsAnim);
    win->anim = engine::WeakRef<engine::Animator>(buttonsAnim);
    engine::Button* video = UiKit::MakeButton(*buttons, "VideoRewardButton", {-150.0f, 0.0f}, {280.0f, 90.0f},
                                              std::string(kVideoEmoji) + " " + L(engine, "win_panel_double"),
                                              UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The button carries two lines of text. Its own label loses 40 of the button's 90 in height,
    // leaving 50, and moves up by 16 so that the coin amount can stand underneath; without
    // wrapping it stays on one line.
    if (engine::Text* label = UiKit::ButtonLabel(*video)) {
        label->fontSize = UiKit::kSmallFontSize;
        label->wrap = false;
        auto* rect = label->GetObject().GetComponent<engine::RectTransform>();
        rect->sizeDelta = {0.0f, -40.0f};
        rect->SetAnchoredPosition({0.0f, 16.0f});
    }
    // A child of the button, so the amount appears, moves and hides together with it.
    engine::Text* x2 = UiKit::MakeLabel(video->GetObject(), "X2CoinText", {0.0f, -20.0f}, {260.0f, 34.0f}, "+0",
                                        UiKit::kSmallFontSize, UiKit::kTextLight);
    x2->bold = true;
    win->x2CoinText = engine::WeakRef<engine::Text>(x2);
    video->onClick.AddListener(*win, [win] { win->OnClickShowRewardedVideo(); });
    win->videoRewardBtn = engine::WeakRef<engine::Button>(video);
    engine::Button* next = UiKit::MakeButton(*buttons, "ContinueButton", {150.0f, 0.0f}, kWideButton,
                                             L(engine, "win_panel_continue"));
    next->onClick.AddListener(*win, [win] { win->OnClickContinue(); });
    win->continueBtn = engine::WeakRef<engine::Button>(next);

    // Switched off only after all parts are built and handed over; the controller opens the box
    // through panelRoot.
    box.root->SetActive(false);
}

// --- Lose panels ---

void AddFocus(engine::Object& button)
{
    // Adds a gentle pulse that peaks at 1.08 after 0.45 of its 0.9 seconds. The curve starts and
    // ends at normal size, so the repeat shows no jump.
    auto* animator = button.AddComponent<engine::Animator>();
    engine::AnimationCurves curves;
    curves.scale = {{0.0f, Vec3::One()}, {0.5f, Vec3{1.08f, 1.08f, 1.0f}}, {1.0f, Vec3::One()}};
    curves.scaleEase = engine::Ease::InOutSine;
    // The name comes from the controller, so the state registered here and the one it refers to
    // cannot drift apart. Unlike the pop-in, this state loops.
    animator->AddState(std::string(LosePanelController::kFocusState), kFocusDuration, true, curves);
}

UiKit::Panel BuildLoseBox(engine::Object& holder, LosePanelController& lose, std::string_view titleKey)
{
    // Works on the base controller, so the regular and the event panel share the box, the mascot,
    // the icon tables and the two buttons.
    engine::Engine& engine = holder.GetEngine();
    const UiKit::Panel box = UiKit::MakePanel(holder, "LoseBox", kResultBoxSize);
    box.animator->useUnscaledTime = false;
    Title(*box.body, engine, titleKey, 250.0f);
    lose.skeletonAnimation = engine::WeakRef<engine::SkeletonAnimation>(
        Mascot(*box.body, {0.0f, 150.0f}, kSadChef, kSighChef));
    // Both tables keep the order of the flow's tables in LevelHud, which are indexed by type - 1:
    // condition type 2 gives index 1, the bin. Reordering one place without the other would show
    // the wrong icon.
    lose.objectiveSprites = {Sprite::Emoji(kGoldEmoji), Sprite::Emoji(kHeartEmoji), Sprite::Emoji(kDishEmoji)};
    lose.conditionSprites = {Sprite::Emoji(kBurnEmoji), Sprite::Emoji(kTrashEmoji), Sprite::Emoji(kAngryEmoji)};
    lose.panelRoot = engine::WeakRef<engine::Object>(box.root);

    engine::Object* buttons = ButtonRow(*box.body, {0.0f, -240.0f});
    engine::Button* leave = UiKit::MakeButton(*buttons, "UpgradeButton", {-150.0f, 0.0f}, kWideButton,
                                              L(engine, "lose_panel_menu"));
    // Capturing the reference parameter refers to the controller itself, so the lambda remains
    // valid after this function returns, for as long as the controller lives.
    leave->onClick.AddListener(lose, [&lose] { lose.OnClickUpgrade(); });
    AddFocus(leave->GetObject());
    // Both buttons start hidden and the controller gets their objects to switch them on.
    // BuildEventLosePanel does so at once.
    leave->GetObject().SetActive(false);
    lose.upgradeBtn = engine::WeakRef<engine::Object>(&leave->GetObject());
    engine::Button* replay = UiKit::MakeButton(*buttons, "ReplayButton", {150.0f, 0.0f}, kWideButton,
                                               L(engine, "lose_panel_replay"), UiKit::kAlertButtonFill,
                                               UiKit::kAlertButtonOutline);
    replay->onClick.AddListener(lose, [&lose] { lose.OnClickReplay(); });
    AddFocus(replay->GetObject());
    replay->GetObject().SetActive(false);
    lose.replayBtn = engine::WeakRef<engine::Object>(&replay->GetObject());
    return box;
}

void BuildLoseResult(engine::Object& body, LosePanelController& lose, float y)
{
    // Used by the regular lose panel only; the event panel puts its row of levels in this place.
    engine::Engine& engine = body.GetEngine();
    engine::Object* frame = UiKit::MakeElement(body, "EndPanelFrame", {0.0f, y}, {700.0f, 170.0f});
    UiKit::MakeImage(*frame, "FrameFill", {}, {700.0f, 170.0f}, engine::Color::Hex(0xF6E2B3));
    // The objective stands in the middle of the frame; the panel moves it aside for a broken condition.
    engine::Object* objective = UiKit::MakeElement(*frame, "ObjectiveGroup", {}, {340.0f, 170.0f});
    UiKit::MakeLabel(*objective, "ObjectiveLabel", {0.0f, 50.0f}, {300.0f, 44.0f}, L(engine, "lose_panel_objective"),
                     UiKit::kSmallFontSize, UiKit::kTextDark);
    // The dish and the "0/0" beside it are placeholders; the controller has both references, along
    // with the icon table to choose from.
    lose.objectiveIcon = engine::WeakRef<engine::Image>(
        Emoji(*objective, "ObjectiveIcon", {-75.0f, -20.0f}, kRewardIconSize, kDishEmoji));
    engine::Text* progress = UiKit::MakeLabel(*objective, "ObjectiveProgressText", {57.0f, -20.0f}, {180.0f, 60.0f},
                                              "0/0", UiKit::kHeadingFontSize, UiKit::kTextDark);
    progress->bold = true;
    lose.objectiveProgressText = engine::WeakRef<engine::Text>(progress);
    // Label, icon and progress are all children of the group, so moving it aside carries the three
    // together.
    lose.objectiveGroup = engine::WeakRef<engine::Object>(objective);
    // Mirrors the objective moved aside.
    engine::Image* condition = Emoji(*frame, "ConditionIcon", {-LosePanelController::kObjectiveAsideX, -20.0f},
                                     kRewardIconSize, kBurnEmoji);
    // A child of the icon, so it hides and shows with it. Its offset of 70 from the icon's -20
    // puts it at 50 in the frame, level with the objective's label.
    UiKit::MakeLabel(condition->GetObject(), "ConditionLabel", {0.0f, 70.0f}, {300.0f, 44.0f},
                     L(engine, "lose_panel_condition"), UiKit::kSmallFontSize, UiKit::kTextDark);
    condition->GetObject().SetActive(false);
    lose.conditionIcon = engine::WeakRef<engine::Image>(condition);
    lose.endPanelFrame = engine::WeakRef<engine::Object>(frame);
}

void BuildLosePanel(engine::Object& canvas)
{
    engine::Object* holder = PanelHolder(canvas, "LosePanel");
    auto* lose = holder->AddComponent<LosePanelController>();
    const UiKit::Panel box = BuildLoseBox(*holder, *lose, "lose_panel_title");
    BuildLoseResult(*box.body, *lose, -20.0f);
    box.root->SetActive(false);
}

// --- Event level group ---

void BuildLevelGroup(engine::Object& body, EventLevelGroup& group, float y)
{
    // Both event controllers are passed in as an EventLevelGroup, so the win and the lose panel
    // show the same row and fill the same fields.
    engine::Object* row = UiKit::MakeElement(body, "LevelGroup", {0.0f, y}, {650.0f, 130.0f});
    // Must be filled before the loop, which gives each marker the grey circle at index 2 as its
    // starting look.
    group.levelIconSprites = {Sprite::Circle(engine::Color::Hex(0x2A9D8F)), Sprite::Circle(engine::Color::Hex(0xE9C46A)),
                              Sprite::Circle(engine::Color::Hex(0xB8B8B8))};
    constexpr float kSpacing = 125.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(EventLevelGroup::kGroupSize); ++i) {
        // The subtracted 2 centres a row of five: i = 0 gives -250 and i = 4 gives 250. Another
        // group size would need another offset, and a different row width.
        const float x = kSpacing * (static_cast<float>(i) - 2.0f);
        const std::string suffix = std::to_string(i + 1);
        engine::Object* slot = UiKit::MakeElement(*row, "Level" + suffix, {x, 0.0f}, {110.0f, 110.0f});
        // Twenty wider than the marker and added before it, so it shows around the marker as a
        // highlight. It stays off until a level is to be focused.
        engine::Image* frame = UiKit::MakeImage(*slot, "Focus" + suffix, {}, {120.0f, 120.0f},
                                                engine::Color::Hex(0xE76F51));
        frame->GetObject().SetActive(false);
        group.focusFrames[i] = engine::WeakRef<engine::Image>(frame);
        engine::Image* marker = UiKit::MakeImage(*slot, "Marker" + suffix, {}, {100.0f, 100.0f},
                                                 engine::Color::Hex(0xB8B8B8));
        marker->sprite = group.levelIconSprites[2];
        group.levelsIcon[i] = engine::WeakRef<engine::Image>(marker);
        // The slot's number, counted from 1, is the starting text; the controller can replace it
        // through levelsText.
        engine::Text* label = UiKit::MakeLabel(marker->GetObject(), "LevelText" + suffix, {}, {100.0f, 60.0f},
                                               suffix, UiKit::kHeadingFontSize, UiKit::kTextLight);
        label->bold = true;
        group.levelsText[i] = engine::WeakRef<engine::Text>(label);
        engine::Image* tick = Emoji(*slot, "Tick" + suffix, {35.0f, -35.0f}, {48.0f, 48.0f}, kTickEmoji);
        tick->GetObject().SetActive(false);
        group.ticks[i] = engine::WeakRef<engine::Image>(tick);
    }
    // Stands on the body, not in the row. With y = -20 the row reaches down to -85 and the
    // countdown spans -90 to -130, just beneath it. It stays empty until the controller writes a
    // time.
    engine::Text* countDown = UiKit::MakeLabel(body, "CountDownText", {0.0f, y - 90.0f}, {400.0f, 40.0f}, "",
                                               UiKit::kSmallFontSize, UiKit::kTextDark);
    group.countDownText = engine::WeakRef<engine::Text>(countDown);
}

void BuildEventWinPanel(engine::Object& canvas)
{
    engine::Engine& engine = canvas.GetEngine();
    // Has the same object name as the regular win panel; there is no clash because a scene gets
    // only one of the two.
    engine::Object* holder = PanelHolder(canvas, "WinPanel");
    auto* win = holder->AddComponent<EventWinPanelController>();
    const UiKit::Panel box = BuildWinBox(*holder, *win, "event_win_panel_title");
    // The whole box is what this panel animates. Stars, rewards, combo bonus and video button are
    // not built here, so those inherited references keep their defaults.
    win->anim = engine::WeakRef<engine::Animator>(box.animator);
    BuildLevelGroup(*box.body, *win, -20.0f);
    engine::Object* buttons = ButtonRow(*box.body, {0.0f, -240.0f});
    engine::Button* next = UiKit::MakeButton(*buttons, "ContinueButton", {0.0f, 0.0f}, kWideButton,
                                             L(engine, "win_panel_continue"));
    // Goes to OnHide, where the regular win panel's continue button calls OnClickContinue.
    next->onClick.AddListener(*win, [win] { win->OnHide(); });
    win->continueBtn = engine::WeakRef<engine::Button>(next);
    box.root->SetActive(false);
}

void BuildEventLosePanel(engine::Object& canvas)
{
    engine::Object* holder = PanelHolder(canvas, "LosePanel");
    auto* lose = holder->AddComponent<EventLosePanel>();
    const UiKit::Panel box = BuildLoseBox(*holder, *lose, "event_lose_panel_title");
    // Only the event panel is given the box's animator; BuildLosePanel sets no such reference.
    lose->anim = engine::WeakRef<engine::Animator>(box.animator);
    BuildLevelGroup(*box.body, *lose, -20.0f);
    // The event panel opens without the reveal: its buttons stand ready.
    if (engine::Object* leave = lose->upgradeBtn.Get()) {
        // Reverses the hiding done in BuildLoseBox, so this has to come after that call. The
        // button still cannot be seen until the box itself is switched on.
        leave->SetActive(true);
    }
    if (engine::Object* replay = lose->replayBtn.Get()) {
        replay->SetActive(true);
    }
    box.root->SetActive(false);
}

}  // namespace

void BuildLevelPanelParts(LevelSceneContext& context)
{
    // LevelHud::Build sets this canvas, so it has to run first. Without it the error is logged and
    // the scene goes on with none of these panels.
    engine::Object* canvas = context.panelCanvas;
    if (!canvas) {
        LOG_ERROR << "The level scene has no panel canvas; no pause, win or lose panel is built";
        return;
    }
    BuildPausePanel(*canvas);
    // The choice is made once, while the scene is built, from the same flag that LevelHud copies
    // to the flow. The pause panel is common to both kinds of level.
    if (context.isEvent) {
        BuildEventWinPanel(*canvas);
        BuildEventLosePanel(*canvas);
    } else {
        BuildWinPanel(*canvas);
        BuildLosePanel(*canvas);
    }
}

}  // namespace game
