/*
 * Builds the restaurant map in code: a scrolling map for each zone, the unlock popups, the zone
 * chooser, greetings and a guide, plus preview scenes. Register stores a builder under each
 * template name, and Place gives MainMenuController matching names, so nothing is built until a
 * template is created. The popup controllers sit on the template's root and are handed the widgets
 * they work with. A zone index picks the row of kZones and of its sister tables, so those must
 * stay in the same order. The previews write progress into the stores and then build the ordinary
 * menu scene.
 */
#include "game/scenes/RestaurantMapTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/DataController.h"
#include "game/data/RestaurantData.h"
#include "game/kitchen/KitchenPreviewSetup.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RestaurantMap.h"
#include "game/menu/RestaurantUnlockPanel.h"
#include "game/menu/ZoneChooser.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/anim/SkeletonAnimation.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Carousel.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/Scene.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Between the heads-up bar (bottom at y=277) and the row of buttons under the map (top at y=-272),
// inside the offer columns (x=±515).
constexpr engine::Vec2 kMapPosition{0.0f, 0.0f};
constexpr engine::Vec2 kMapSize{880.0f, 540.0f};
constexpr engine::Vec2 kViewPosition{0.0f, -30.0f};
// The view spans y from -265 to 205. The title and the switch button, centred at y=240 and 56
// high, begin at 212, so the scrolling map never runs under them.
constexpr engine::Vec2 kViewSize{880.0f, 470.0f};
constexpr engine::Vec2 kZoneTitlePosition{0.0f, 240.0f};
constexpr engine::Vec2 kZoneTitleSize{440.0f, 56.0f};
// Top right; the top left stays free for the weekly event buttons.
constexpr engine::Vec2 kSwitchPosition{340.0f, 240.0f};
constexpr engine::Vec2 kSwitchSize{190.0f, 56.0f};

// Stops are 196 wide, so a pitch of 215 leaves 19 between neighbours. kFirstStop is the margin
// from the content's left edge to the first stop's centre, and the width formula counts it once
// more after the last stop.
constexpr float kStopPitch = 215.0f;
constexpr float kFirstStop = 130.0f;
// Stops alternate between these two heights. With a half height of 82 they reach from -192 to 162,
// inside the view's ±235.
constexpr float kPathHigh = 80.0f;
constexpr float kPathLow = -110.0f;
constexpr float kPlaneRoom = 300.0f;
constexpr engine::Vec2 kStopSize{196.0f, 164.0f};
constexpr engine::Vec2 kPlateSize{96.0f, 96.0f};
constexpr engine::Vec2 kPlatePosition{0.0f, 22.0f};
constexpr engine::Vec2 kNamePosition{0.0f, -44.0f};
constexpr engine::Vec2 kNameSize{188.0f, 36.0f};
constexpr engine::Vec2 kKeysPosition{0.0f, -72.0f};
constexpr engine::Vec2 kKeysSize{200.0f, 30.0f};
constexpr engine::Vec2 kDotSize{14.0f, 14.0f};
constexpr int kDotsPerLeg = 5;
constexpr engine::Vec2 kCloudSize{110.0f, 70.0f};
constexpr float kCloudSpeed = 22.0f;
constexpr engine::Vec2 kPlaneSize{120.0f, 120.0f};
constexpr float kIdleLength = 1.0f;
constexpr engine::Vec2 kEffectSize{200.0f, 200.0f};

constexpr engine::Vec2 kPopupSize{560.0f, 440.0f};
constexpr engine::Vec2 kPopupTitlePosition{0.0f, 165.0f};
constexpr engine::Vec2 kPopupLine{500.0f, 60.0f};
constexpr engine::Vec2 kPicturePosition{0.0f, 60.0f};
constexpr engine::Vec2 kPictureSize{130.0f, 130.0f};
constexpr engine::Vec2 kConditionPosition{0.0f, -45.0f};
// The shared y also places the single centred button of the restaurant popup. Two buttons 240 wide
// at x=±140 leave a 40 gap.
constexpr engine::Vec2 kLeftButton{-140.0f, -150.0f};
constexpr engine::Vec2 kRightButton{140.0f, -150.0f};
constexpr engine::Vec2 kPopupButtonSize{240.0f, 80.0f};
constexpr engine::Vec2 kClosePosition{245.0f, 185.0f};
constexpr engine::Vec2 kCloseSize{64.0f, 64.0f};

constexpr engine::Vec2 kChooserSize{900.0f, 520.0f};
constexpr engine::Vec2 kCarouselPosition{0.0f, -10.0f};
constexpr engine::Vec2 kCarouselSize{840.0f, 360.0f};
// Islands 320 wide leave 60 between them. With one centred, its neighbour starts at x=220 while
// the carousel's edge is at 420, so part of it shows and hints at more to scroll.
constexpr float kIslandPitch = 380.0f;
constexpr engine::Vec2 kIslandSize{320.0f, 320.0f};
constexpr engine::Vec2 kIslandPicture{0.0f, 40.0f};
constexpr engine::Vec2 kIslandPictureSize{170.0f, 170.0f};
constexpr engine::Vec2 kIslandName{0.0f, -85.0f};
constexpr engine::Vec2 kIslandKeys{0.0f, -130.0f};
constexpr engine::Vec2 kIslandLine{300.0f, 44.0f};

constexpr engine::Color kOpenLook = engine::Color::White();
constexpr engine::Color kLockedLook = engine::Color{0.45f, 0.45f, 0.45f, 0.9f};
constexpr engine::Color kPathDot = engine::Color::Hex(0xFFF6E5, 0.8f);
constexpr engine::Color kStopFill = engine::Color::Hex(0x2A9D8F);
constexpr engine::Color kStopOutline = engine::Color::Hex(0x1D6F65);

// One row per zone; its position in kZones is the zone index. The restaurants are ids counted from
// 1, listed in the order the road visits them. The vector member keeps the table from being
// constexpr.
struct Zone {
    const char* nameKey;
    engine::Color ground;
    std::vector<int> restaurants;
};

// Zone 2 ends with a restaurant still to come: it opens once the configuration has it.
const Zone kZones[] = {
    {"zone_name_0", engine::Color::Hex(0x7FB069), {1, 2, 3, 4, 5, 6}},
    {"zone_name_1", engine::Color::Hex(0x4EA5D9), {7, 8, 9, 10}},
    {"zone_name_2", engine::Color::Hex(0x9D8DF1), {11, 12, 13}},
};

// The unlock popup's pictures, restaurants 2 to 12.
const char* const kRestaurantPictures[] = {"🍔", "🍰", "🍣", "🥐", "🥩", "🦞", "🍛", "🥧", "🍢", "🐟", "🍾"};
// Indexed by restaurant id minus one, with the last entry serving any higher id. The popup's table
// above starts at restaurant 2 instead, so the two are offset by one.
const char* const kStopPictures[] = {"🍳", "🍔", "🍰", "🍣", "🥐", "🥩", "🦞", "🍛", "🥧", "🍢", "🐟", "🍾", "🚧"};
// One picture per zone, in the order of kZones; the chooser and the greetings both use it.
const char* const kIslandPictures[] = {"🏝️", "🌋", "🏔️"};

// Returns its argument so that a label can be made bold and stored or changed further in one
// expression. The pointer must not be null.
engine::Text* Bold(engine::Text* text)
{
    text->bold = true;
    return text;
}

// Adds one stop to the road: a button that carries its own RestaurantButton, with plate, picture
// and key line as children. `at` is measured from the centre of the content.
void BuildStop(engine::Object& content, RestaurantCollection& collection, int restaurant, engine::Vec2 at)
{
    engine::Button* button =
        UiKit::MakeButton(content, std::string(MainMenuController::kRestaurantButtonPrefix) + std::to_string(restaurant),
                          at, kStopSize, "", kStopFill, kStopOutline);
    engine::Object& stop = button->GetObject();
    auto* controller = stop.AddComponent<RestaurantButton>();
    controller->resIndex = restaurant;
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        label->fontSize = UiKit::kSmallFontSize - 8;
        label->wrap = false;
        auto* rect = label->GetObject().GetComponent<engine::RectTransform>();
        rect->sizeDelta = kNameSize;
        // With both anchors at the centre, sizeDelta is the label's full size and the position is
        // an offset from the middle of the stop, so the name sits below the plate.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->SetAnchoredPosition(kNamePosition);
    }
    engine::Image* plate = UiKit::MakeImage(stop, "Plate", kPlatePosition, kPlateSize, engine::Color::White());
    plate->sprite = engine::Sprite::Circle(engine::Color::Hex(0xFFF6E5));
    // The plate, the picture and the key line cover much of the button. They take no taps
    // themselves, so a tap on them still reaches the button underneath.
    plate->raycastTarget = false;
    engine::Image* picture = UiKit::MakeImage(plate->GetObject(), "Picture", {}, kPlateSize * 0.8f, engine::Color::White());
    const int pictures = static_cast<int>(std::size(kStopPictures));
    // Restaurant 3 takes index 2, the cake; restaurant 20 would be clamped to 13 and take index
    // 12, the roadworks sign. Ids must be at least 1.
    picture->sprite = engine::Sprite::Emoji(kStopPictures[std::min(restaurant, pictures) - 1]);
    picture->raycastTarget = false;
    auto* skeleton = picture->GetObject().AddComponent<engine::SkeletonAnimation>();
    skeleton->skeletonData.animations = {{std::string(RestaurantButton::kIdle), kIdleLength}};
    controller->skeleton = skeleton;
    controller->resElements = {stop.GetComponent<engine::Image>(), plate, picture};
    engine::Text* keys =
        UiKit::MakeLabel(stop, "Keys", kKeysPosition, kKeysSize, "", UiKit::kSmallFontSize - 6, UiKit::kTextLight);
    keys->raycastTarget = false;
    keys->wrap = false;
    button->onClick.AddListener(*controller, [controller] { controller->OnClick(); });
    // The list follows the order of the calls, not the ids: in zone 1 entry 0 is restaurant 7.
    collection.restaurantButtons.push_back(controller);
}

// Builds a whole zone on the root: the collection controller, the title row and the scrolling
// view. Inside the view, siblings are created from back to front: road, stops, clouds, airplane.
// zoneIndex must be a valid row of kZones, as it is not checked.
void BuildZoneMap(engine::Object& root, int zoneIndex)
{
    engine::Engine& engine = root.GetEngine();
    const Zone& zone = kZones[zoneIndex];
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = kMapSize;
    rect->SetAnchoredPosition(kMapPosition);
    auto* collection = root.AddComponent<RestaurantCollection>();
    // The first three looks are the same plain white, so index 3 is the only one that dims a stop.
    collection->resUIMats = {kOpenLook, kOpenLook, kOpenLook, kLockedLook};
    // This must spell the name exactly as Register does, the prefix followed by the zone number,
    // or the greeting would not be found.
    collection->zoneIntroTemplate = std::string(RestaurantMapTemplates::kZoneIntroduction) + std::to_string(zoneIndex);
    collection->switchZoneGuideTemplate = std::string(RestaurantMapTemplates::kSwitchZoneGuide);

    Bold(UiKit::MakeLabel(root, "ZoneTitle", kZoneTitlePosition, kZoneTitleSize, UiKit::Localize(engine, zone.nameKey),
                          UiKit::kHeadingFontSize - 6, UiKit::kTextLight));
    engine::Button* switchZone = UiKit::MakeButton(root, std::string(RestaurantMapTemplates::kSwitchZoneButton),
                                                   kSwitchPosition, kSwitchSize,
                                                   "🗺 " + UiKit::Localize(engine, "map_switch_zone"));
    if (engine::Text* label = UiKit::ButtonLabel(*switchZone)) {
        label->fontSize = UiKit::kSmallFontSize;
        label->wrap = false;
    }
    switchZone->onClick.AddListener(*collection, [collection] { collection->OnClickSwitchZone(); });

    // The scrolling view, its content wide enough for every stop and the airplane.
    const int stops = static_cast<int>(zone.restaurants.size());
    // Margins at both ends, a pitch between stops and room for the airplane. Zone 0 with six stops
    // gives 260 + 1075 + 300 = 1635; zone 2 with three gives 260 + 430 + 300 = 990, still wider
    // than the 880 view, so even the shortest map scrolls.
    const float width = kFirstStop * 2.0f + kStopPitch * static_cast<float>(stops - 1) + kPlaneRoom;
    engine::Object* view = UiKit::MakeElement(root, std::string(MainMenuScene::kRestaurantList), kViewPosition, kViewSize);
    view->AddComponent<engine::Image>()->sprite = engine::Sprite::Rounded(zone.ground, UiKit::kCornerRadius * 0.2f);
    view->AddComponent<engine::RectMask>();
    auto* content = view->CreateChild("MapContent")->AddComponent<engine::RectTransform>();
    // The content hangs on the view's left edge and stretches over its height: the anchors span
    // the full height, so a sizeDelta of 0 in y means as tall as the view. The pivot on the left
    // edge makes the map start at its first stop and grow to the right.
    content->anchorMin = {0.0f, 0.0f};
    content->anchorMax = {0.0f, 1.0f};
    content->pivot = {0.0f, 0.5f};
    content->sizeDelta = {width, 0.0f};
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    collection->resBackground = scroll;

    engine::Object& path = content->GetObject();
    // Children are placed from the content's centre, so the left edge is at -width/2. In zone 0
    // stop 0 lies at (-817.5 + 130, 80) = (-687.5, 80) and stop 1 at (-472.5, -110). Road and
    // stops both use this function, which keeps them aligned.
    const auto stopAt = [width](int index) {
        return engine::Vec2{-width * 0.5f + kFirstStop + kStopPitch * static_cast<float>(index),
                            index % 2 == 0 ? kPathHigh : kPathLow};
    };
    // The road first, so the stops lie on it.
    for (int index = 0; index + 1 < stops; ++index) {
        const engine::Vec2 from = stopAt(index);
        const engine::Vec2 to = stopAt(index + 1);
        for (int dot = 1; dot <= kDotsPerLeg; ++dot) {
            // Five dots cut a leg into six equal parts, with shares from 1/6 to 5/6, so no dot
            // falls on a stop's centre. On zone 0's first leg, dot 1 lies at about (-651.7, 48.3).
            const float share = static_cast<float>(dot) / static_cast<float>(kDotsPerLeg + 1);
            engine::Image* mark = UiKit::MakeImage(path, "PathDot", from + (to - from) * share, kDotSize, kPathDot);
            mark->sprite = engine::Sprite::Circle(kPathDot);
            mark->raycastTarget = false;
        }
    }
    for (int index = 0; index < stops; ++index) {
        BuildStop(path, *collection, zone.restaurants[static_cast<std::size_t>(index)], stopAt(index));
    }
    // Clouds over the stops, drifting left and coming back at the right end.
    const float cloudY[] = {185.0f, 150.0f, 195.0f};
    for (int index = 0; index < 3; ++index) {
        // The clouds start at 20, 50 and 80 percent of the width. Their speeds below are 22, 27.5
        // and 33, so they do not drift as one block.
        engine::Image* cloud = UiKit::MakeImage(path, "Cloud", {-width * 0.5f + width * (0.2f + 0.3f * index), cloudY[index]},
                                                kCloudSize, engine::Color::White());
        cloud->sprite = engine::Sprite::Emoji("☁️");
        cloud->raycastTarget = false;
        auto* drift = cloud->GetObject().AddComponent<CloudMovementController>();
        drift->speed = kCloudSpeed * (1.0f + 0.25f * static_cast<float>(index));
        // The turning points lie a full cloud width beyond the content. A cloud is half that far
        // out from its own centre, so it has left the map completely before it jumps to the other
        // side.
        drift->leftEdge = -width * 0.5f - kCloudSize.x;
        drift->rightEdge = width * 0.5f + kCloudSize.x;
    }
    // Centred in the room kept free at the right end. In zone 0 that is x=667.5, while the last
    // stop's right edge is at 485.5, so the two do not touch.
    engine::Image* plane = UiKit::MakeImage(path, "Airplane", {width * 0.5f - kPlaneRoom * 0.5f, 40.0f}, kPlaneSize,
                                            engine::Color::White());
    plane->sprite = engine::Sprite::Emoji("🛩️");
    plane->raycastTarget = false;
    auto* skeleton = plane->GetObject().AddComponent<engine::SkeletonAnimation>();
    // Each animation name needs a look under the same name below, because the look is what changes
    // the picture. The idle look equals the starting sprite, so nothing flickers when idle begins.
    skeleton->skeletonData.animations = {{"idle", 5.0f}, {"on", 12.0f}, {"off", 7.0f}};
    skeleton->targetImage = plane;
    skeleton->SetLook("idle", engine::Sprite::Emoji("🛩️"));
    skeleton->SetLook("on", engine::Sprite::Emoji("🛫"));
    skeleton->SetLook("off", engine::Sprite::Emoji("🛬"));
    auto* airplane = plane->GetObject().AddComponent<AirPlaneAnimationController>();
    airplane->skeletonAnimation = skeleton;
}

// The unlock popup; the coming-soon one is the same box with its own picture and no Find.
void BuildUnlockPopup(engine::Object& root, bool comingSoon)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<RestaurantUnlockPanel>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "RestaurantUnlockDialog", kPopupSize);
    popup->anim = panel.animator;
    popup->resName = Bold(UiKit::MakeLabel(*panel.body, "RestaurantName", kPopupTitlePosition, kPopupLine, "",
                                           UiKit::kHeadingFontSize - 4, UiKit::kTextDark));
    engine::Image* picture =
        UiKit::MakeImage(*panel.body, "RestaurantPicture", kPicturePosition, kPictureSize, engine::Color::White());
    picture->sprite = engine::Sprite::Emoji(comingSoon ? "🚧" : "🔒");
    popup->resImage = picture;
    // Sprites are stored in table order, so restaurant 2 is at index 0 and restaurant 12 at index
    // 10. Restaurant 1 has no entry.
    for (const char* glyph : kRestaurantPictures) {
        popup->resSprites.push_back(engine::Sprite::Emoji(glyph));
    }
    popup->unlockCondition =
        UiKit::MakeLabel(*panel.body, "UnlockCondition", kConditionPosition, kPopupLine, "", UiKit::kBodyFontSize);
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kUnlockCloseButton),
                                              kClosePosition, kCloseSize, "✖", UiKit::kAlertButtonFill,
                                              UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    // The button keeps the same object name in both variants, although in the coming-soon one it
    // reads OK and only closes the popup.
    engine::Button* find = UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kUnlockFindButton),
                                             {0.0f, kLeftButton.y}, kPopupButtonSize,
                                             UiKit::Localize(engine, comingSoon ? "map_ok" : "map_find_keys"));
    if (comingSoon) {
        find->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    } else {
        find->onClick.AddListener(*popup, [popup] { popup->OnClickFind(); });
    }
}

// Unlike the restaurant popup, its texts are fixed when it is built. It offers three ways out, all
// through the one controller: close, look for keys, or go.
void BuildZoneUnlockPopup(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<ZoneUnlockPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "ZoneUnlockDialog", kPopupSize);
    popup->anim = panel.animator;
    Bold(UiKit::MakeLabel(*panel.body, "ZoneUnlockTitle", kPopupTitlePosition, kPopupLine,
                          UiKit::Localize(engine, "map_next_zone_title"), UiKit::kHeadingFontSize - 4));
    UiKit::MakeImage(*panel.body, "ZonePicture", kPicturePosition, kPictureSize, engine::Color::White())->sprite =
        engine::Sprite::Emoji("🧭");
    // The box is 96 high instead of 60 to give a longer text room. It ends at y=-93, above the
    // buttons, whose top is at -110.
    UiKit::MakeLabel(*panel.body, "ZoneUnlockMessage", kConditionPosition, engine::Vec2{kPopupLine.x, kPopupLine.y * 1.6f},
                     UiKit::Localize(engine, "map_next_zone_message"), UiKit::kSmallFontSize);
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kZoneCloseButton),
                                              kClosePosition, kCloseSize, "✖", UiKit::kAlertButtonFill,
                                              UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kZoneFindButton), kLeftButton,
                      kPopupButtonSize, UiKit::Localize(engine, "map_find_keys"))
        ->onClick.AddListener(*popup, [popup] { popup->OnClickFind(); });
    UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kZoneGoButton), kRightButton, kPopupButtonSize,
                      UiKit::Localize(engine, "map_go"))
        ->onClick.AddListener(*popup, [popup] { popup->OnClickGo(); });
}

// Three controllers share the root and one animator: ZoneUnlockPanelController handles closing,
// ZoneSwitchPanelControler holds the panel, and IslandPanelController holds the carousel and its
// islands.
void BuildZoneChooser(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<ZoneUnlockPanelController>();
    auto* switcher = root.AddComponent<ZoneSwitchPanelControler>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "ZoneChooserDialog", kChooserSize);
    popup->anim = panel.animator;
    switcher->panel = panel.root;
    switcher->anim = panel.animator;
    Bold(UiKit::MakeLabel(*panel.body, "ZoneChooserTitle", {0.0f, 215.0f}, kPopupLine,
                          UiKit::Localize(engine, "map_choose_zone"), UiKit::kHeadingFontSize - 4));
    engine::Button* close = UiKit::MakeButton(*panel.body, std::string(RestaurantMapTemplates::kZoneCloseButton),
                                              {kChooserSize.x * 0.5f - 50.0f, kChooserSize.y * 0.5f - 50.0f},
                                              kCloseSize, "✖", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });

    engine::Object* view = UiKit::MakeElement(*panel.body, std::string(RestaurantMapTemplates::kChooserCarousel),
                                              kCarouselPosition, kCarouselSize);
    auto* viewImage = view->AddComponent<engine::Image>();
    viewImage->sprite = engine::Sprite::Rounded(engine::Color::Hex(0x4EA5D9, 0.35f), UiKit::kCornerRadius * 0.2f);
    view->AddComponent<engine::RectMask>();
    // The content is only as large as the view, while the islands stand at x=0, 380 and 760. Those
    // beyond its edge are clipped by the mask until the carousel moves the content.
    auto* content = UiKit::MakeElement(*view, "IslandContent", {}, kCarouselSize)->GetComponent<engine::RectTransform>();
    auto* carousel = view->AddComponent<engine::Carousel>();
    carousel->content = content;
    auto* chooser = root.AddComponent<IslandPanelController>();
    chooser->scroller = carousel;
    chooser->rootZone = panel.animator;
    // kZoneCount must not exceed the rows of kZones, kIslandPictures or kIslandKeys, since the
    // loop indexes all three without a check.
    for (int zone = 0; zone < MainMenuController::kZoneCount; ++zone) {
        engine::Button* button = UiKit::MakeButton(
            content->GetObject(), std::string(RestaurantMapTemplates::kIslandPrefix) + std::to_string(zone),
            {kIslandPitch * static_cast<float>(zone), 0.0f}, kIslandSize, "", kZones[zone].ground,
            UiKit::kPanelOutline);
        engine::Object& page = button->GetObject();
        auto* island = page.AddComponent<IslandElement>();
        island->zoneIndex = zone;
        // No click listener is added here; the island gets its button and its key threshold
        // instead. In islandMats, index 0 is the open look and index 1 the locked one.
        island->button = button;
        island->unlockKeyThreshold = RestaurantMapTemplates::kIslandKeys[static_cast<std::size_t>(zone)];
        island->islandMats = {kOpenLook, kLockedLook};
        engine::Image* picture =
            UiKit::MakeImage(page, "IslandPicture", kIslandPicture, kIslandPictureSize, engine::Color::White());
        picture->sprite = engine::Sprite::Emoji(kIslandPictures[zone]);
        picture->raycastTarget = false;
        island->imageElements = {page.GetComponent<engine::Image>(), picture};
        Bold(UiKit::MakeLabel(page, "IslandName", kIslandName, kIslandLine, UiKit::Localize(engine, kZones[zone].nameKey),
                              UiKit::kSmallFontSize, UiKit::kTextLight))
            ->raycastTarget = false;
        engine::Text* keys = UiKit::MakeLabel(page, "IslandKeys", kIslandKeys, kIslandLine, "", UiKit::kSmallFontSize,
                                              UiKit::kTextLight);
        keys->raycastTarget = false;
        island->keyCount = keys;
        // Islands are added in zone order, so an index into the pool is also the zone index and
        // the page number.
        chooser->pool.push_back(island);
    }
}

// Shows the zone's picture and name in one line. The std::string around the space is needed
// because two C strings cannot be joined with +.
void BuildZoneIntroduction(engine::Object& root, int zone)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    const UiKit::Panel panel = UiKit::MakePanel(root, "ZoneIntroductionDialog", {620.0f, 220.0f}, false);
    Bold(UiKit::MakeLabel(*panel.body, "ZoneIntroductionText", {}, {580.0f, 80.0f},
                          kIslandPictures[zone] + std::string(" ") + UiKit::Localize(engine, kZones[zone].nameKey),
                          UiKit::kHeadingFontSize))
        ->raycastTarget = false;
    // A greeting only: the map under it keeps its taps.
    if (auto* box = panel.body->GetComponent<engine::Image>()) {
        box->raycastTarget = false;
    }
}

// The shade is added first so that the text and the button lie over it. The button reuses the
// map's switch position and size; the two coincide because kMapPosition is zero, so moving the map
// means moving this button as well.
void BuildSwitchZoneGuide(engine::Object& root)
{
    engine::Engine& engine = root.GetEngine();
    root.AddComponent<engine::RectTransform>()->Stretch();
    UiKit::MakeFill(root, "GuideShade", UiKit::kBackdrop);
    UiKit::MakeLabel(root, "GuideText", {200.0f, 150.0f}, {520.0f, 60.0f}, UiKit::Localize(engine, "map_switch_guide"),
                     UiKit::kBodyFontSize, UiKit::kTextLight);
    // Over the map's own switch-zone button.
    UiKit::MakeButton(root, "SwitchZoneGuideButton", kSwitchPosition, kSwitchSize,
                      "🗺 " + UiKit::Localize(engine, "map_switch_zone"));
}

// Only size and look are set; the position is left to whoever creates the effect. It takes no
// taps, so it cannot block the stop beneath it.
void BuildUnlockEffect(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->sizeDelta = kEffectSize;
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji("✨");
    image->raycastTarget = false;
}

// Wins levels restaurant by restaurant up to a key total and opens key boxes up to a restaurant, before the
// menu builds its map; the chooser preview then presses the switch-zone button.
class MapPreview : public engine::Component {
public:
    // Levels to win across all restaurants together, not per zone.
    int keys = 0;
    int keyBoxChapter = 1;
    int zone = 0;
    bool openChooser = false;

protected:
    void Start() override
    {
        engine::Engine& engine = GetEngine();
        DataController* store = DataController::Instance(engine);
        auto* settings = engine.Service<services::SettingsStore>();
        if (!store || !settings) {
            return;
        }
        // Loading comes before any writing, so stored data does not replace the states set below.
        store->LoadLocalData();
        int left = keys;
        for (const RestaurantData& restaurant : store->restaurantDatas) {
            for (int level = 1; level <= store->GetTotalLevelsPerRestaurant(restaurant.id); ++level) {
                // Every level is written, so earlier progress is cleared as well. With 50 keys
                // and, say, 40 levels in the first restaurant, all 40 get state 3, then the first
                // 10 of the next, and the rest get 0. The counter simply goes on below zero.
                store->SetLevelState(restaurant.id, level, left-- > 0 ? 3 : 0);
            }
        }
        store->SetKeyBoxChapter(keyBoxChapter);
        store->currentChapter = 0;
        // The zones' greetings are not the subject.
        std::vector<int>& tutorials = store->GetTutorialData();
        // The list is held by reference, so these additions change the store itself and the
        // greetings count as already shown.
        tutorials.push_back(RestaurantCollection::kZoneOneIntroduction);
        tutorials.push_back(RestaurantCollection::kZoneTwoIntroduction);
        settings->SetInt(MainMenuController::ZONE_INDEX, zone);
        if (openChooser) {
            StartSequence(PressSwitchZone());
        }
    }

private:
    engine::Sequence PressSwitchZone()
    {
        // The wait gives the menu time to finish building. The controller is looked up only
        // afterwards, and without one the sequence ends quietly.
        co_await engine::WaitSeconds(1.0);
        if (auto* menu = GetEngine().FindObjectOfType<MainMenuController>()) {
            menu->OnClickSwitchZone();
        }
    }
};

// Progress for one zone's preview, indexed by zone. keys is the total over all restaurants, which
// is why it grows from zone to zone.
struct PreviewState {
    int keys;
    int keyBoxChapter;
};

// Zone 0: restaurant 4 has its keys but waits for restaurant 3's last box; zone 1: 7 and 8 open; zone 2:
// everything open, the last stop still to come.
constexpr PreviewState kPreviewStates[] = {{50, 3}, {155, 8}, {255, 12}};

// The order matters: the stores must exist before MapPreview looks them up, and MapPreview is
// created ahead of the menu so that its progress is in place when the menu reads it. zone must be
// 0 to 2.
void BuildPreview(engine::Scene& scene, int zone, bool chooser)
{
    KitchenPreviewSetup::BringStores(scene);
    auto* preview = scene.CreateObject("MapPreview")->AddComponent<MapPreview>();
    preview->keys = kPreviewStates[zone].keys;
    preview->keyBoxChapter = kPreviewStates[zone].keyBoxChapter;
    preview->zone = zone;
    preview->openChooser = chooser;
    MainMenuScene::Build(scene);
}

}  // namespace

void RestaurantMapTemplates::BuildZonePreview(engine::Scene& scene, int zone)
{
    BuildPreview(scene, zone, false);
}

void RestaurantMapTemplates::BuildChooserPreview(engine::Scene& scene)
{
    // The middle zone, so the chooser has an island on either side of the current one.
    BuildPreview(scene, 1, true);
}

void RestaurantMapTemplates::Register(engine::Engine& engine)
{
    for (int zone = 0; zone < MainMenuController::kZoneCount; ++zone) {
        // The zone is captured by value because the builder runs long after the loop has ended; a
        // reference would dangle.
        engine.Templates().Register(std::string(kZoneMaps[static_cast<std::size_t>(zone)]),
                                    [zone](engine::Object& root) { BuildZoneMap(root, zone); });
        engine.Templates().Register(std::string(kZoneIntroduction) + std::to_string(zone),
                                    [zone](engine::Object& root) { BuildZoneIntroduction(root, zone); });
    }
    // One builder serves both names; only the flag differs.
    engine.Templates().Register(std::string(kUnlockPopup), [](engine::Object& root) { BuildUnlockPopup(root, false); });
    engine.Templates().Register(std::string(kComingSoonPopup),
                                [](engine::Object& root) { BuildUnlockPopup(root, true); });
    engine.Templates().Register(std::string(kZoneUnlockPopup), BuildZoneUnlockPopup);
    engine.Templates().Register(std::string(kZoneChooser), BuildZoneChooser);
    engine.Templates().Register(std::string(kSwitchZoneGuide), BuildSwitchZoneGuide);
    engine.Templates().Register(std::string(kUnlockEffect), BuildUnlockEffect);
}

void RestaurantMapTemplates::Place(engine::Object& canvas, MainMenuController& controller)
{
    // An empty holder of zero size at the canvas centre, so centred children are placed as if
    // directly on the canvas.
    engine::Object* zoneCanvas = UiKit::MakeElement(canvas, std::string(kMapCanvas), {}, {0.0f, 0.0f});
    controller.zoneCanvas = zoneCanvas;
    for (std::size_t zone = 0; zone < kZoneMaps.size(); ++zone) {
        // Only names are handed over, so the templates must be registered before the menu creates
        // them. restaurantCollections needs a slot for each entry of kZoneMaps.
        controller.restaurantCollections[zone] = std::string(kZoneMaps[zone]);
    }
    controller.zoneChooserTemplate = std::string(kZoneChooser);
    controller.zoneUnlockTemplate = std::string(kZoneUnlockPopup);
    controller.restaurantUnlockTemplate = std::string(kUnlockPopup);
    controller.comingSoonTemplate = std::string(kComingSoonPopup);
    controller.unlockEffectTemplate = std::string(kUnlockEffect);
}

}  // namespace game
