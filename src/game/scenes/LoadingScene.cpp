/*
 * Builds the loading screen on a canvas with its own sort order and wires it to a
 * LoadingSceneController on that canvas. The backdrop, the bar's mask and fill, and the tip label
 * are stored in the controller's fields, while the spinner and the tip carry components of their
 * own. The bar is nested as track, mask, fill, and starts empty.
 */
#include "game/scenes/LoadingScene.h"

#include <string>

#include "game/core/LoadingSceneController.h"
#include "game/core/Rotate.h"
#include "game/core/TipAndTrick.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr engine::Color kBackdrop = engine::Color::Hex(0x3D2B1F);
constexpr engine::Color kTrack = engine::Color::Hex(0x1E140E);
constexpr engine::Color kTrackOutline = engine::Color::Hex(0x8C5A2B);
constexpr engine::Color kFill = engine::Color::Hex(0xF4A259);
constexpr engine::Color kHeading = engine::Color::Hex(0xFFF6E5);

// Stacked from the top without overlap: the spinner covers y 45 to 195, the heading -20 to 40, the
// bar is centred on -70, and the tip covers -235 to -125.
constexpr engine::Vec2 kSpinnerPosition{0.0f, 120.0f};
constexpr engine::Vec2 kSpinnerSize{150.0f, 150.0f};
constexpr engine::Vec2 kHeadingPosition{0.0f, 10.0f};
constexpr engine::Vec2 kHeadingSize{800.0f, 60.0f};
constexpr engine::Vec2 kBarPosition{0.0f, -70.0f};
// The track leaves a margin round the fill's full size.
constexpr float kTrackMargin = 10.0f;
constexpr engine::Vec2 kTipPosition{0.0f, -180.0f};
constexpr engine::Vec2 kTipSize{1100.0f, 110.0f};

// A rectangle pinned to the left middle of its parent, so it grows to the right.
engine::RectTransform* PinLeft(engine::Object& object, engine::Vec2 size)
{
    auto* rect = object.GetComponent<engine::RectTransform>();
    // Both anchors share one point, so sizeDelta is the real size, and with the pivot on the left
    // edge a wider rectangle extends to the right while its left edge stays put.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.5f};
    rect->pivot = {0.0f, 0.5f};
    rect->sizeDelta = size;
    // Starts one margin in from the track's left edge, matching the extra width BuildBar gives the
    // track.
    rect->SetAnchoredPosition({kTrackMargin, 0.0f});
    return rect;
}

void BuildBar(engine::Object& canvas, LoadingSceneController& loading)
{
    const engine::Vec2 full{LoadingSceneController::kMaskWidth, LoadingSceneController::kMaskHeight};
    // Twice the margin is added per axis, so 10 units of track show on each side of a full bar.
    engine::Image* track = UiKit::MakeImage(canvas, "LoadingBar", kBarPosition,
                                            {full.x + 2.0f * kTrackMargin, full.y + 2.0f * kTrackMargin}, kTrack);
    track->sprite.outline = kTrackOutline;

    engine::Object* mask = UiKit::MakeElement(track->GetObject(), "LoadingMask", {}, full);
    mask->AddComponent<engine::RectMask>();
    // The mask begins at zero width and full height, so the fill is clipped away until the mask is
    // widened.
    loading.loadingMask = PinLeft(*mask, {0.0f, full.y});

    engine::Image* fill = UiKit::MakeImage(*mask, "LoadingForground", {}, full, kFill);
    auto* fillRect = fill->GetObject().GetComponent<engine::RectTransform>();
    // Pinned to the mask's left edge rather than its centre; otherwise the fill would slide as the
    // mask's width changes. PinLeft is not used here because it would add the track margin a
    // second time.
    fillRect->anchorMin = fillRect->anchorMax = {0.0f, 0.5f};
    fillRect->pivot = {0.0f, 0.5f};
    fillRect->SetAnchoredPosition({});
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    // The fill amount starts at zero as well as the mask's width, so both have to rise before any
    // of the bar shows.
    fill->fillAmount = 0.0f;
    loading.loadingForground = fill;
}

}  // namespace

void LoadingScene::Build(engine::Scene& scene)
{
    engine::Engine& engine = scene.GetEngine();
    engine::Object* canvas = UiKit::MakeCanvas(scene, "LoadingCanvas", kSortOrder);
    auto* loading = canvas->AddComponent<LoadingSceneController>();

    // White over a coloured sprite: the fade only has to lower the alpha.
    engine::Image* background = UiKit::MakeFill(*canvas, "LoadingBackground", engine::Color::White());
    background->sprite = engine::Sprite::Rect(kBackdrop);
    loading->loadingBackground = background;

    engine::Image* spinner = UiKit::MakeImage(*canvas, "Spinner", kSpinnerPosition, kSpinnerSize,
                                              engine::Color::White());
    spinner->sprite = engine::Sprite::Emoji("🍩");
    spinner->GetObject().AddComponent<Rotate>();

    UiKit::MakeLabel(*canvas, "LoadingLabel", kHeadingPosition, kHeadingSize, UiKit::Localize(engine, "loading"),
                     UiKit::kHeadingFontSize, kHeading)
        ->bold = true;
    BuildBar(*canvas, *loading);

    // Shows kNoTip at first; the label is shared by the TipAndTrick component on its object and
    // the controller's tmpTip.
    engine::Text* tip = UiKit::MakeLabel(*canvas, "Tip", kTipPosition, kTipSize, std::string(TipAndTrick::kNoTip),
                                         UiKit::kBodyFontSize, engine::Color::White());
    tip->GetObject().AddComponent<TipAndTrick>();
    loading->tmpTip = tip;
}

}  // namespace game
