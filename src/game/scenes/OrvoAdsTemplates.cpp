/*
 * Builds the object trees of the promotion views and connects their buttons to the view
 * components. Register stores four builders under template names and Bind gives the provider the
 * same names, so a provider needs both before it can open a view by name. One builder serves both
 * image views and another both video views, with the creative's size as the only difference. The
 * menu icon is built in place instead of through a template. BuildPreview runs the whole chain and
 * shows one interstitial.
 */
#include "game/scenes/OrvoAdsTemplates.h"

#include <string>

#include "game/monetisation/OrvoAdsController.h"
#include "game/monetisation/OrvoAdsViews.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// 16:9 and 9:16. The close button, tag and install button are placed from these sizes, so a
// changed size moves them along.
constexpr engine::Vec2 kLandscapeCreative{1120.0f, 630.0f};
constexpr engine::Vec2 kVerticalCreative{360.0f, 640.0f};
constexpr engine::Vec2 kCloseSize{72.0f, 72.0f};
constexpr engine::Vec2 kCountDownSize{84.0f, 84.0f};
constexpr engine::Vec2 kInstallSize{300.0f, 90.0f};
constexpr engine::Vec2 kTagSize{360.0f, 40.0f};
constexpr engine::Vec2 kIconSize{110.0f, 110.0f};
constexpr engine::Vec2 kIconCreative{96.0f, 96.0f};
constexpr engine::Color kCloseFill = engine::Color::Hex(0x1B1B2F, 0.85f);
constexpr engine::Color kCircleFill = engine::Color::Hex(0xE9C46A);

// Call this before adding anything else to the root: the backdrop has to be the first child so
// that the creative and the buttons lie over it and get their taps.
void MakeRootCanvas(engine::Object& root)
{
    root.AddComponent<engine::Canvas>()->sortOrder = OrvoAdsTemplates::kSortOrder;
    root.AddComponent<engine::RectTransform>()->Stretch();
    // Dark all round, taking every tap that misses the creative.
    UiKit::MakeFill(root, "OrvoBackdrop", engine::Color::Hex(0x000000, 0.92f));
}

// The creative as a tappable image; the tap goes to the view's link.
engine::Image* MakeCreative(engine::Object& parent, OrvoAdsView& view, engine::Vec2 size)
{
    engine::Object* object = UiKit::MakeElement(parent, std::string(OrvoAdsTemplates::kCreative), {}, size);
    auto* image = object->AddComponent<engine::Image>();
    image->color = engine::Color::Hex(0x2B2D42);
    image->preserveAspect = true;
    auto* button = object->AddComponent<engine::Button>();
    // The lambda holds a reference to the view, which sits on the root above this button, so the
    // two go away together.
    button->onClick.AddListener(view, [&view] { view.OnClickAds(); });
    view.adsImage = image;
    return image;
}

// Leaves the click listener to the caller, because each view type has its own OnClickClose. The
// object is returned, not the button, since that is what the views store.
engine::Object* MakeCloseButton(engine::Object& parent, engine::Vec2 position)
{
    engine::Button* close = UiKit::MakeButton(parent, std::string(OrvoAdsTemplates::kCloseButton), position,
                                              kCloseSize, "✖", kCloseFill, engine::Color::White());
    return &close->GetObject();
}

void MakeTag(engine::Object& parent, engine::Vec2 position)
{
    UiKit::MakeLabel(parent, "OrvoSponsored", position, kTagSize, UiKit::Localize(parent.GetEngine(), "orvo_ads_sponsored"),
                     UiKit::kSmallFontSize, UiKit::kTextLight);
}

void BuildInterstitial(engine::Object& root, engine::Vec2 creative)
{
    MakeRootCanvas(root);
    auto* view = root.AddComponent<OrvoInterstitialAds>();
    MakeCreative(root, *view, creative);
    // The centre lies a quarter of the button inside the creative's corner. For 1120 x 630 that is
    // (560 - 18, 315 - 18) = (542, 297), so the 72-unit button sticks out 18 units past both
    // edges.
    const engine::Vec2 corner{creative.x * 0.5f - kCloseSize.x * 0.25f, creative.y * 0.5f - kCloseSize.y * 0.25f};
    engine::Object* close = MakeCloseButton(root, corner);
    close->GetComponent<engine::Button>()->onClick.AddListener(*view, [view] { view->OnClickClose(); });
    view->closeButton = close;
    // For the landscape creative the tag's centre is at -315 - 24 = -339. Being 40 high, it starts
    // 4 units below the picture.
    MakeTag(root, {0.0f, -creative.y * 0.5f - 24.0f});
}

void BuildVideo(engine::Object& root, engine::Vec2 creative)
{
    MakeRootCanvas(root);
    auto* view = root.AddComponent<OrvoVideoAds>();
    MakeCreative(root, *view, creative);
    const engine::Vec2 corner{creative.x * 0.5f - kCloseSize.x * 0.25f, creative.y * 0.5f - kCloseSize.y * 0.25f};

    // The countdown and the close button share this corner. The button is made later and so lies
    // on top; the view holds both pointers to switch between them.
    engine::Image* circle = UiKit::MakeImage(root, std::string(OrvoAdsTemplates::kCountDown), corner, kCountDownSize,
                                             engine::Color::White());
    circle->sprite = engine::Sprite::Circle(kCircleFill);
    // With a radial fill the circle can shrink as a sector while the time runs down.
    circle->fillMethod = engine::Image::FillMethod::Radial;
    // A child of the circle, so hiding the circle hides the number too. "10" is only the text it
    // is built with.
    engine::Text* number = UiKit::MakeLabel(circle->GetObject(), "OrvoCountDownText", {}, kCountDownSize, "10",
                                            UiKit::kBodyFontSize, UiKit::kTextDark);
    number->bold = true;
    view->countDownCircle = circle;
    view->countDownText = number;

    engine::Object* close = MakeCloseButton(root, corner);
    close->GetComponent<engine::Button>()->onClick.AddListener(*view, [view] { view->OnClickClose(); });
    view->closeBtn = close;
    // The button's lower edge stays 20 units above the creative's: -315 + 45 + 20 = -250 in
    // landscape, -320 + 45 + 20 = -255 in vertical. Its width of 300 still fits the vertical
    // creative's 360.
    engine::Button* install = UiKit::MakeButton(root, std::string(OrvoAdsTemplates::kInstallButton),
                                                {0.0f, -creative.y * 0.5f + kInstallSize.y * 0.5f + 20.0f},
                                                kInstallSize, UiKit::Localize(root.GetEngine(), "orvo_ads_install"));
    // The same handler as a tap on the creative, so both lead to the same link.
    install->onClick.AddListener(*view, [view] { view->OnClickAds(); });
    view->installBtn = &install->GetObject();
}

// Shows an interstitial as soon as the provider has one.
class OrvoAdsPreview : public engine::Component {
protected:
    void Start() override { StartSequence(IEShow()); }

private:
    engine::Sequence IEShow()
    {
        // The provider is looked up on each check, so one that appears later is still found. If no
        // ad ever becomes ready the sequence keeps waiting and the preview shows just its
        // background.
        engine::WaitUntil ready{[this] {
            OrvoAdsController* provider = OrvoAdsController::Instance(GetEngine());
            return provider && provider->IsIdle() && provider->IsInterstitialAdsReady();
        }};
        co_await ready;
        // The condition has just found the instance, so it is used without another null check. The
        // callback is empty because the preview has no next step.
        OrvoAdsController::Instance(GetEngine())->ShowInterstitial([] {});
    }
};

}  // namespace

void OrvoAdsTemplates::BuildPreview(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    Register(engine);
    engine::Object* canvas = UiKit::MakeCanvas(scene, "PreviewCanvas");
    UiKit::MakeFill(*canvas, "Background", UiKit::kBackground);
    // A provider that already runs keeps the template names it has; only one made here is bound.
    if (!OrvoAdsController::Instance(engine)) {
        auto* provider = scene.CreateObject("OrvoAdsController")->AddComponent<OrvoAdsController>();
        Bind(*provider);
    }
    scene.CreateObject("OrvoAdsPreview")->AddComponent<OrvoAdsPreview>();
}

// The lambdas capture nothing and read the file's size constants, so they can be kept and run long
// after this call returns.
void OrvoAdsTemplates::Register(engine::Engine& engine)
{
    engine.Templates().Register(std::string(kInterstitialLandscape),
                                [](engine::Object& root) { BuildInterstitial(root, kLandscapeCreative); });
    engine.Templates().Register(std::string(kInterstitialVertical),
                                [](engine::Object& root) { BuildInterstitial(root, kVerticalCreative); });
    engine.Templates().Register(std::string(kVideoLandscape),
                                [](engine::Object& root) { BuildVideo(root, kLandscapeCreative); });
    engine.Templates().Register(std::string(kVideoVertical),
                                [](engine::Object& root) { BuildVideo(root, kVerticalCreative); });
}

// These must be the names used in Register. Both take them from the same constants, so renaming a
// template needs one change.
void OrvoAdsTemplates::Bind(OrvoAdsController& provider)
{
    provider.landscapeInterstitialAdsTemplate = std::string(kInterstitialLandscape);
    provider.verticalInterstitialAdsTemplate = std::string(kInterstitialVertical);
    provider.landscapeVideoAdsTemplate = std::string(kVideoLandscape);
    provider.verticalVideoAdsTemplate = std::string(kVideoVertical);
}

// Returns the frame's object, so moving or hiding it takes the picture along. The 96-unit creative
// in the 110-unit frame leaves a border of 7 units on each side.
engine::Object* OrvoAdsTemplates::PlaceIcon(engine::Object& parent, float x, float y)
{
    engine::Image* frame = UiKit::MakeImage(parent, std::string(kIcon), {x, y}, kIconSize, UiKit::kPanelFill);
    frame->sprite.outline = UiKit::kPanelOutline;
    engine::Object& object = frame->GetObject();
    auto* icon = object.AddComponent<OrvoAdsIcon>();
    icon->ownImage = frame;
    engine::Object* creative = UiKit::MakeElement(object, std::string(kCreative), {}, kIconCreative);
    auto* image = creative->AddComponent<engine::Image>();
    image->preserveAspect = true;
    // The button is on the inner picture, not on the frame, so the border does not open the link.
    auto* button = creative->AddComponent<engine::Button>();
    button->onClick.AddListener(*icon, [icon] { icon->OnClickAds(); });
    icon->adsImage = image;
    return &object;
}

}  // namespace game
