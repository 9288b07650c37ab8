/*
 * Builds the ice cream truck's menu button and popup and wires them to one IceCreamController.
 * Place creates the controller first, then the two builders make the objects, store references to
 * them in its fields and bind the taps to its methods. After that the controller fills in the
 * texts and chooses which parts show, so the builders leave the changing texts blank and the
 * optional parts hidden. The token is a separate template that the controller knows by name. The
 * preview seeds the stored progress before the menu is built and opens the popup a little later.
 */
#include "game/scenes/IceCreamTemplates.h"

#include <string>

#include "game/data/DataController.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/MainMenuController.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/upgrades/IceCreamController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

using engine::Vec2;

// These glyphs are written as UTF-8 bytes, so they do not depend on the encoding of the source
// file.
constexpr const char* kIceCreamGlyph = "\xF0\x9F\x8D\xA6";  // soft ice cream
constexpr const char* kTruckGlyph = "\xF0\x9F\x9A\x9A";     // delivery truck
constexpr const char* kCookGlyph = "\xF0\x9F\xA7\x91";      // person
constexpr const char* kLockGlyph = "\xF0\x9F\x94\x92";
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";
constexpr const char* kCloseGlyph = "\xE2\x9C\x95";

// The free place at the foot of the offers' left column, left of the row of long-term buttons.
constexpr Vec2 kButtonPosition{-555.0f, -312.0f};
constexpr Vec2 kButtonSize{140.0f, 92.0f};
constexpr Vec2 kTokenSize{44.0f, 44.0f};

constexpr Vec2 kPopupSize{760.0f, 600.0f};
constexpr Vec2 kCloseSize{72.0f, 72.0f};
constexpr Vec2 kActionSize{300.0f, 84.0f};
// Height of the table's first row. The others follow at steps of kRowHeight, giving 95, 45 and -5,
// and the headings stand one step above at 145.
constexpr float kTableTop = 95.0f;
constexpr float kRowHeight = 50.0f;
constexpr float kLabelX = -200.0f;
constexpr float kNowX = 60.0f;
constexpr float kNextX = 230.0f;
constexpr Vec2 kCellSize{200.0f, 48.0f};
constexpr Vec2 kBarPosition{0.0f, -50.0f};
constexpr Vec2 kBarSize{560.0f, 26.0f};
// The claim button, the waiting group and the full label share this height, since they take turns
// in one place. kUpgradeY does the same for the upgrade button and the top-level label.
constexpr float kActionY = -140.0f;
constexpr float kUpgradeY = -240.0f;
constexpr engine::Color kBarBack = engine::Color::Hex(0x1B1B2F, 0.25f);
constexpr engine::Color kBarFill = engine::Color::Hex(0xF28DB2);
constexpr engine::Color kMarkerFill = engine::Color::Hex(0x8C5A2B);
constexpr engine::Color kRibbonFill = engine::Color::Hex(0xF28DB2);

// Gives each name a state with the same settings. A state can be played only by the exact name
// given here, so these lists have to agree with what the controller plays.
void AddStates(engine::Animator& animator, std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        animator.AddState(std::string(name), 1.0f, true);
    }
}

// The token is made from a template and not placed in the menu, so its root needs its own size. It
// is set apart from touch so that it cannot take taps from the controls it passes over.
void BuildToken(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = kTokenSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(kIceCreamGlyph);
    image->raycastTarget = false;
    root.AddComponent<MenuTokenProp>();
}

// Makes the button and fills the controller's fields for it. The icon and lock images on it are
// kept from taking taps, so a touch anywhere on them still reaches the button.
void BuildButton(engine::Object& canvas, IceCreamController& truck)
{
    engine::Button* button = UiKit::MakeButton(canvas, std::string(IceCreamTemplates::kTruckButton), kButtonPosition,
                                               kButtonSize, "");
    engine::Object& object = button->GetObject();
    // The button and the truck icon have separate animators, so the whole button can be active
    // while the icon shakes or shows that it is full.
    auto* animator = object.AddComponent<engine::Animator>();
    AddStates(*animator, {IceCreamController::kIdle, IceCreamController::kActive});
    // The fields refer to objects that belong to the canvas's tree; the controller does not create
    // them itself.
    truck.iceCreamBtn = &object;
    truck.iceCreamBtnAnimator = animator;
    engine::Image* icon = UiKit::MakeImage(object, "IceCreamMachineIcon", {-38.0f, 16.0f}, {48.0f, 48.0f},
                                           engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(kTruckGlyph);
    icon->raycastTarget = false;
    auto* machine = icon->GetObject().AddComponent<engine::Animator>();
    AddStates(*machine, {IceCreamController::kShake, IceCreamController::kFull});
    truck.iceCreamMachineIcon = machine;
    truck.iceCreamMakerIconTransform = &icon->GetObject();
    // The amount's object also serves as iceCreamIconTransform, so moving this label moves that
    // reference point too.
    engine::Text* amount = UiKit::MakeLabel(object, "IceCreamAmount", {22.0f, 14.0f}, {84.0f, 40.0f}, "",
                                            UiKit::kSmallFontSize, UiKit::kTextLight);
    amount->bold = true;
    truck.iceCreamAmount = amount;
    truck.iceCreamIconTransform = &amount->GetObject();
    truck.iceCreamCountdown = UiKit::MakeLabel(object, "IceCreamCountdown", {0.0f, -24.0f}, {134.0f, 36.0f}, "",
                                               UiKit::kSmallFontSize, UiKit::kTextLight);
    engine::Image* ribbon = UiKit::MakeImage(object, "IceCreamRibbon", {66.0f, 42.0f}, {30.0f, 30.0f},
                                             engine::Color::White());
    ribbon->sprite = engine::Sprite::Circle(kRibbonFill);
    ribbon->raycastTarget = false;
    UiKit::MakeLabel(ribbon->GetObject(), "IceCreamRibbonIcon", {}, {30.0f, 30.0f}, kIceCreamGlyph, 18);
    // Starts hidden and is left to the controller. The lock, made next, stays visible until the
    // controller says otherwise.
    ribbon->GetObject().SetActive(false);
    truck.iceCreamRibbon = &ribbon->GetObject();
    engine::Image* lock = UiKit::MakeImage(object, "IceCreamLock", {}, {56.0f, 56.0f}, engine::Color::White());
    lock->sprite = engine::Sprite::Emoji(kLockGlyph);
    lock->raycastTarget = false;
    truck.lockLevel = &lock->GetObject();
    // The controller is captured by reference, so it has to live as long as the button can be
    // tapped. It sits on a child of the same canvas, and it is also passed as the listener's
    // owner.
    button->onClick.AddListener(truck, [&truck] { truck.OnBtnIceCreamCarClick(); });
}

// A label of the table's common cell size. Rows are 50 apart and cells 48 high, so neighbouring
// rows do not overlap.
engine::Text* Cell(engine::Object& body, const std::string& name, float x, float y, std::string text = "")
{
    return UiKit::MakeLabel(body, name, {x, y}, kCellSize, std::move(text), UiKit::kBodyFontSize);
}

// Builds the whole popup under the overlay and hides it at the end. The order of creation is also
// the order of drawing, which the level bar and the upgrade effect depend on.
void BuildPopup(engine::Object& overlay, IceCreamController& truck)
{
    engine::Engine& engine = overlay.GetEngine();
    engine::Object* root = UiKit::MakeElement(overlay, std::string(IceCreamTemplates::kPopup), {}, {});
    // The root covers the overlay while the visible box is a panel inside it, so showing or hiding
    // the root handles both together.
    root->GetComponent<engine::RectTransform>()->Stretch();
    const UiKit::Panel panel = UiKit::MakePanel(*root, "IceCreamBox", kPopupSize);
    engine::Object& body = *panel.body;
    // The panel's animator goes both to the entry component and to the controller, so the two
    // drive the same animation.
    auto* entry = root->AddComponent<IceCreamPanelController>();
    entry->animator = panel.animator;
    // Panel1 is the stretched root and not the box, so hiding it also removes everything around
    // the box.
    truck.Panel1 = root;
    truck.Panel1Animator = panel.animator;

    UiKit::MakeLabel(body, "IceCreamTitle", {0.0f, 250.0f}, {600.0f, 64.0f},
                     std::string(kTruckGlyph) + " " + UiKit::Localize(engine, "icecream_title"), UiKit::kHeadingFontSize)
        ->bold = true;
    truck.txtIceCream2 = UiKit::MakeLabel(body, "IceCreamStock", {0.0f, 185.0f}, {400.0f, 50.0f}, "",
                                          UiKit::kHeadingFontSize);
    UiKit::MakeLabel(body, "IceCreamStockIcon", {-150.0f, 185.0f}, {60.0f, 50.0f}, kIceCreamGlyph,
                     UiKit::kHeadingFontSize);

    // This level's figures beside the next level's.
    Cell(body, "IceCreamNowHead", kNowX, kTableTop + kRowHeight, UiKit::Localize(engine, "icecream_now"))->bold = true;
    Cell(body, "IceCreamNextHead", kNextX, kTableTop + kRowHeight, UiKit::Localize(engine, "icecream_next"))->bold =
        true;
    // These four arrays run in parallel: index 0 is the batch, 1 the storage and 2 the waiting
    // time. A new row needs an entry in each of them and a higher loop bound.
    const char* rows[] = {"icecream_batch", "icecream_storage", "icecream_wait"};
    // Pointers to the controller's own fields, so that assigning through them in the loop sets the
    // field itself and not a copy.
    engine::WeakRef<engine::Text>* now[] = {&truck.txtClaimAmount, &truck.txtStorage, &truck.txtTimeLimit};
    engine::WeakRef<engine::Text>* next[] = {&truck.txtClaimAmountNextLevel, &truck.txtStorageNextLevel,
                                             &truck.txtTimeLimitNextLevel};
    const char* names[] = {"ClaimAmount", "Storage", "TimeLimit"};
    for (int row = 0; row < 3; ++row) {
        // Row 0 gives 95, row 1 gives 45 and row 2 gives -5, so the table grows downwards.
        const float y = kTableTop - static_cast<float>(row) * kRowHeight;
        Cell(body, std::string("IceCreamRow") + names[row], kLabelX, y, UiKit::Localize(engine, rows[row]));
        *now[row] = Cell(body, std::string("txt") + names[row], kNowX, y);
        *next[row] = Cell(body, std::string("txt") + names[row] + "NextLevel", kNextX, y);
    }

    // The level bar with one marker per level.
    engine::Image* back = UiKit::MakeImage(body, "IceCreamLevelBar", kBarPosition, kBarSize, engine::Color::White());
    back->sprite = engine::Sprite::Rounded(kBarBack, UiKit::kCornerRadius);
    // Exactly as large as the bar and centred in it, so a horizontal fill of one half ends at the
    // middle of the bar.
    engine::Image* fill = UiKit::MakeImage(back->GetObject(), "IceCreamLevelFill", {}, kBarSize, engine::Color::White());
    fill->sprite = engine::Sprite::Rounded(kBarFill, UiKit::kCornerRadius);
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    truck.imgProgressBar = fill;
    // The markers are made after the fill, so they are drawn over it.
    for (int level = 0; level < IceCreamController::kLevelCount; ++level) {
        // Centres each marker in its equal share of the bar, measured from the bar's middle. With
        // four levels, for example, the shares are 140 wide and the markers stand at -210, -70, 70
        // and 210.
        const float x = kBarSize.x * ((static_cast<float>(level) + 0.5f) / IceCreamController::kLevelCount - 0.5f);
        engine::Image* marker = UiKit::MakeImage(back->GetObject(), "IceCreamLevelMarker" + std::to_string(level),
                                                 {x, 0.0f}, {44.0f, 44.0f}, engine::Color::White());
        marker->sprite = engine::Sprite::Circle(kMarkerFill);
        UiKit::MakeLabel(marker->GetObject(), "Level", {}, {44.0f, 44.0f}, std::to_string(level),
                         UiKit::kSmallFontSize, UiKit::kTextLight);
        // Added in level order from zero, so the index in lvBoxs equals the number written on the
        // marker.
        truck.lvBoxs.emplace_back(&marker->GetObject());
    }

    // Ready, waiting (with the claim-now price) or full: one of the three shows.
    engine::Button* claim = UiKit::MakeButton(body, std::string(IceCreamTemplates::kClaimButton), {0.0f, kActionY},
                                              kActionSize, "");
    truck.BtnClaimOn = &claim->GetObject();
    // The button's own label is centred and would lie under the amount and the caption, which are
    // placed separately below. ButtonLabel may return null, hence the check.
    if (engine::Text* label = UiKit::ButtonLabel(*claim)) {
        label->GetObject().SetActive(false);
    }
    truck.txtClaim = UiKit::MakeLabel(claim->GetObject(), "txtClaim", {}, kActionSize, "", UiKit::kButtonFontSize,
                                      UiKit::kTextLight);
    UiKit::MakeLabel(claim->GetObject(), "ClaimCaption", {-90.0f, 0.0f}, {140.0f, 80.0f},
                     UiKit::Localize(engine, "BtnClaim"), UiKit::kButtonFontSize, UiKit::kTextLight)
        ->bold = true;
    claim->onClick.AddListener(truck, [&truck] { truck.OnBtnClaimClick(); });

    // A plain group, so that the time left and the claim-now button appear and vanish together
    // through BtnClaimOff.
    engine::Object* waiting = UiKit::MakeElement(body, "IceCreamClaimOff", {0.0f, kActionY}, {700.0f, 90.0f});
    truck.BtnClaimOff = waiting;
    truck.txtTimeDisPlay = UiKit::MakeLabel(*waiting, "txtTimeDisPlay", {-170.0f, 0.0f}, {260.0f, 70.0f}, "",
                                            UiKit::kHeadingFontSize);
    engine::Button* claimNow = UiKit::MakeButton(*waiting, std::string(IceCreamTemplates::kClaimNowButton),
                                                 {150.0f, 0.0f}, kActionSize, "");
    if (engine::Text* label = UiKit::ButtonLabel(*claimNow)) {
        label->GetObject().SetActive(false);
    }
    UiKit::MakeLabel(claimNow->GetObject(), "ClaimNowCaption", {-50.0f, 0.0f}, {200.0f, 80.0f},
                     UiKit::Localize(engine, "icecream_claim_now"), UiKit::kSmallFontSize, UiKit::kTextLight)
        ->bold = true;
    truck.txtcostClaimNow = UiKit::MakeLabel(claimNow->GetObject(), "txtcostClaimNow", {95.0f, 0.0f}, {110.0f, 80.0f},
                                             "", UiKit::kButtonFontSize, UiKit::kTextLight);
    UiKit::MakeLabel(claimNow->GetObject(), "ClaimNowRuby", {45.0f, 0.0f}, {40.0f, 80.0f}, kRubyGlyph,
                     UiKit::kSmallFontSize);
    claimNow->onClick.AddListener(truck, [&truck] { truck.OnBtnClaimNowClick(); });

    engine::Text* full = UiKit::MakeLabel(body, "IceCreamFull", {0.0f, kActionY}, {600.0f, 70.0f},
                                          UiKit::Localize(engine, "icecream_full"), UiKit::kHeadingFontSize);
    full->bold = true;
    truck.BtnFull = &full->GetObject();
    // None of the three shows until the controller has read the stock and the time and picked one.
    // The references were set just above, so Get returns an object for each.
    for (auto* part : {&truck.BtnClaimOn, &truck.BtnClaimOff, &truck.BtnFull}) {
        part->Get()->SetActive(false);
    }

    engine::Button* upgrade = UiKit::MakeButton(body, std::string(IceCreamTemplates::kUpgradeButton),
                                                {0.0f, kUpgradeY}, kActionSize, "", UiKit::kAlertButtonFill,
                                                UiKit::kAlertButtonOutline);
    truck.Panel1Upgrade = &upgrade->GetObject();
    // As on the claim button, the built-in label gives way to a caption, a ruby and a price that
    // are positioned side by side.
    if (engine::Text* label = UiKit::ButtonLabel(*upgrade)) {
        label->GetObject().SetActive(false);
    }
    UiKit::MakeLabel(upgrade->GetObject(), "UpgradeCaption", {-55.0f, 0.0f}, {190.0f, 80.0f},
                     UiKit::Localize(engine, "icecream_upgrade"), UiKit::kButtonFontSize, UiKit::kTextLight)
        ->bold = true;
    UiKit::MakeLabel(upgrade->GetObject(), "UpgradeRuby", {60.0f, 0.0f}, {40.0f, 80.0f}, kRubyGlyph,
                     UiKit::kSmallFontSize);
    truck.txtUpgradeCost = UiKit::MakeLabel(upgrade->GetObject(), "txtUpgradeCost", {110.0f, 0.0f}, {90.0f, 80.0f},
                                            "", UiKit::kButtonFontSize, UiKit::kTextLight);
    upgrade->onClick.AddListener(truck, [&truck] { truck.OnBtnUpgradeClick(); });
    // Takes the upgrade button's place once there is no further level to buy. It starts hidden,
    // while the button starts visible.
    engine::Text* top = UiKit::MakeLabel(body, "IceCreamMax", {0.0f, kUpgradeY}, {600.0f, 70.0f},
                                         UiKit::Localize(engine, "icecream_top_level"), UiKit::kHeadingFontSize);
    top->bold = true;
    top->GetObject().SetActive(false);
    truck.Panel1Max = &top->GetObject();

    // The upgrade effect: the truck and its seller over the popup, with the new level.
    engine::Object* effect = UiKit::MakeElement(body, "EffectUpgradeIceCream", {}, kPopupSize);
    engine::Image* shade = UiKit::MakeFill(*effect, "EffectShade", engine::Color::Hex(0xFFF6E5, 0.9f));
    // The shade dims what is below but lets touches through to it.
    shade->raycastTarget = false;
    engine::Image* car = UiKit::MakeImage(*effect, "EffectCar", {-80.0f, 30.0f}, {200.0f, 200.0f},
                                          engine::Color::White());
    car->sprite = engine::Sprite::Emoji(kTruckGlyph);
    auto* carAnimator = car->GetObject().AddComponent<engine::Animator>();
    // These states are named by plain strings, not by the controller's constants, so a change here
    // needs the same change where they are played.
    AddStates(*carAnimator, {"idle-claim", "click_claim"});
    engine::Image* human = UiKit::MakeImage(*effect, "EffectHuman", {110.0f, 30.0f}, {140.0f, 140.0f},
                                            engine::Color::White());
    human->sprite = engine::Sprite::Emoji(kCookGlyph);
    auto* humanAnimator = human->GetObject().AddComponent<engine::Animator>();
    AddStates(*humanAnimator, {"idle", "idle3"});
    truck.imgEffectLevel = UiKit::MakeLabel(*effect, "imgEffectLevel", {0.0f, -130.0f}, {400.0f, 80.0f}, "",
                                            UiKit::kTitleFontSize);
    truck.EffectUpgradeIceCream = effect;
    truck.EffectCar = carAnimator;
    truck.EffectHuman = humanAnimator;
    // The effect stays hidden until the controller plays it for an upgrade.
    effect->SetActive(false);

    // Made after the effect, so it is drawn above the shade and can still be tapped while the
    // effect shows. Its centre is 40 in from the box's top right corner, at 340, 260.
    engine::Button* close = UiKit::MakeButton(body, std::string(IceCreamTemplates::kCloseButton),
                                              {kPopupSize.x * 0.5f - 40.0f, kPopupSize.y * 0.5f - 40.0f}, kCloseSize,
                                              kCloseGlyph, UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(truck, [&truck] { truck.OnHidePanel(); });
    // The popup waits hidden; the controller shows it through Panel1 when the truck button is
    // tapped.
    root->SetActive(false);
}

// Sets the preview's truck before the truck first reads it: level 2, a batch an hour away, stock 12.
class PreviewTruck : public engine::Component {
protected:
    void Start() override
    {
        if (DataController* store = DataController::Instance(GetEngine())) {
            // Writes state 3 for levels 1 to 10 of restaurant 1 over whatever was stored there, so
            // run the preview on data that may be lost.
            for (int level = 1; level <= 10; ++level) {
                store->gameData.SetLevelState(1, level, 3);
            }
            store->SetIceCreamTimeLevel(2);
            // The stamp and the duration belong together: the 3600 seconds count from the stamp,
            // and an old one would bring the batch nearer or make it ready at once.
            store->SetIceCreamTimeStamp(store->Now());
            store->SetIceCreamDuration(3600);
            // AddItem changes the quantity by a difference, so the difference to 12 is passed: a
            // stock of 5 gets 7 more, and a stock of 20 gets -8.
            store->AddItem(IceCreamController::kItemId, 12 - store->GetItemQuantity(IceCreamController::kItemId));
            // Records the claim guide as already seen, so that it does not open over the popup the
            // preview is meant to show.
            store->GetTutorialData().push_back(IceCreamController::kClaimGuideId);
        }
    }
};

// Opens the popup the way a player would, through the button's own handler, so the preview shows
// what a real tap gives.
class OpenTruckPopup : public engine::Component {
protected:
    void Start() override { StartSequence(Open()); }

private:
    engine::Sequence Open()
    {
        // Waits twice the controller's own start delay, so the truck has begun its work before the
        // tap. If no truck is found, nothing opens.
        co_await engine::WaitSeconds(IceCreamController::kStartDelay * 2.0);
        if (IceCreamController* truck = IceCreamController::Find(GetEngine())) {
            truck->OnBtnIceCreamCarClick();
        }
    }
};

}  // namespace

// Has to run before the controller first makes a token, since it asks for the template by name.
void IceCreamTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kToken), BuildToken);
}

// The canvas and the overlay must belong together, with the overlay as a child of the canvas,
// because the button is placed by the overlay's index among its siblings.
IceCreamController* IceCreamTemplates::Place(engine::Object& canvas, engine::Object& overlay)
{
    engine::Object* holder = canvas.CreateChild("IceCreamController");
    auto* truck = holder->AddComponent<IceCreamController>();
    // Has to come before the button is moved, since it is what sets iceCreamBtn.
    BuildButton(canvas, *truck);
    // Under the popups, which open over it.
    truck->iceCreamBtn->SetSiblingIndex(overlay.SiblingIndex());
    BuildPopup(overlay, *truck);
    truck->iceCreamMakerProp = std::string(kToken);
    // Tokens go on the overlay, the layer of the popups, and so are drawn above the truck button.
    truck->tokenLayer = &overlay;
    truck->iceCreamClaimTemplate = std::string(IceCreamClaimTutorial::kTemplate);
    return truck;
}

// The order of the four steps matters. The stores must exist before PreviewTruck writes to them,
// PreviewTruck must be created before the menu whose truck reads those values, and the component
// that opens the popup needs that truck to be in place.
void IceCreamTemplates::BuildPreview(engine::Scene& scene)
{
    KitchenPreviewSetup::BringStores(scene);
    scene.CreateObject("PreviewTruck")->AddComponent<PreviewTruck>();
    MainMenuScene::Build(scene);
    scene.CreateObject("OpenTruckPopup")->AddComponent<OpenTruckPopup>();
}

}  // namespace game
