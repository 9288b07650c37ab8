/*
 * Builds what a player can be offered inside a level: the continue offer, the ruby pack popup, the
 * free-ruby popup and the message toast. The first two are registered as templates that fill an
 * empty root object when used, while the free-ruby popup is placed in the scene at once and kept
 * hidden. Each builder adds its controller component first, lays out the widgets, hands the
 * controller pointers to those it has to change, and connects the buttons to its methods.
 * BuildOfferParts is the entry point and needs the panel canvas in the context to be set already.
 */
#include "game/scenes/level/OfferParts.h"

#include <string>

#include "game/core/ItemMessagePanel.h"
#include "game/monetisation/FreeRubyPanelController.h"
#include "game/monetisation/GamePlayBuyRuby.h"
#include "game/monetisation/PanlarkIAPButton.h"
#include "game/monetisation/ShopController.h"
#include "game/scenes/EnergyTemplates.h"
#include "game/monetisation/StarterPackController.h"
#include "game/play/continue/BuyOrWatchAdsItemPanel.h"
#include "game/play/continue/EndGameItemPanel.h"
#include "game/scenes/ItemMessagePanelTemplate.h"
#include "game/scenes/OfferPopupTemplates.h"
#include "game/scenes/ShopTemplates.h"
#include "game/scenes/StoreTemplates.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/level/LevelSceneContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

// The clip name handed to the controllers; the "Appear" state played on the panel's animator is a
// separate thing.
constexpr std::string_view kPopupClip = "popup";
constexpr const char* kRubyGlyph = "\xF0\x9F\x92\x8E";  // gem
constexpr engine::Vec2 kOfferSize{780.0f, 560.0f};
constexpr engine::Vec2 kPopupSize{640.0f, 420.0f};
constexpr engine::Vec2 kCloseSize{80.0f, 80.0f};
constexpr engine::Vec2 kSideButtonSize{250.0f, 84.0f};
// Two sides 340 wide centred at -190 and 190 cover 20 to 360 on either hand, which leaves 40
// between them and 30 to the edge of the 780 wide box. Change the offset, kSideSize and kOfferSize
// together.
constexpr float kSideOffset = 190.0f;

// The offer box, top to bottom: the title (the close button in the corner beside it), the player's
// rubies on a row of their own at the left, then the pay side and the video side, each with its
// picture, what it grants and its button.
constexpr engine::Vec2 kOfferTitlePosition{0.0f, 220.0f};
// The title reaches 280 to the right of centre, and the close button starts at 320, so a long
// title stays clear of it.
constexpr engine::Vec2 kOfferTitleSize{560.0f, 80.0f};
// The row is 50 high, from 125 to 175. It fits between the title, which ends at 180, and the side
// pictures, which reach up to 120.
constexpr float kRubyRowY = 150.0f;
// Across the row, the icon ends at -313, the number takes -308 to -228 and the plus button starts
// at -225. A wider number field needs the button moved as well.
constexpr engine::Vec2 kRubyIconPosition{-335.0f, kRubyRowY};
constexpr engine::Vec2 kRubyIconSize{44.0f, 44.0f};
constexpr engine::Vec2 kRubyTextPosition{-268.0f, kRubyRowY};
constexpr engine::Vec2 kRubyTextSize{80.0f, 50.0f};
constexpr engine::Vec2 kBuyRubyPosition{-200.0f, kRubyRowY};
constexpr engine::Vec2 kBuyRubySize{50.0f, 50.0f};
// Inside each side, from its centre.
constexpr engine::Vec2 kSideSize{340.0f, 420.0f};
// Positions inside a side are relative to this centre: the icon at 80 with a height of 120 spans 0
// to 120 in the box.
constexpr float kSideY = -20.0f;
constexpr engine::Vec2 kIconPosition{0.0f, 80.0f};
constexpr engine::Vec2 kIconSize{120.0f, 120.0f};
// Starts 5 to the right of the icon, at the height of its lower half, so the count reads as
// belonging to the picture.
constexpr engine::Vec2 kQuantityPosition{100.0f, 55.0f};
constexpr engine::Vec2 kQuantitySize{70.0f, 50.0f};
constexpr engine::Vec2 kDescriptionPosition{0.0f, -35.0f};
constexpr engine::Vec2 kDescriptionSize{330.0f, 100.0f};
// The second chance explains itself in three lines.
constexpr int kDescriptionFontSize = 22;
// The button's top edge lies at -98 and the description ends at -85, so only 13 separates them; a
// taller description would run into the button.
constexpr engine::Vec2 kSideButtonPosition{0.0f, -140.0f};

// Any object of the tree will do as `root`, since it serves only to reach the engine. The text is
// looked up at the moment of the call.
std::string Tr(engine::Object& root, std::string_view key)
{
    return UiKit::Localize(root.GetEngine(), key);
}

// White is the neutral tint, so the sprite keeps its own colours, and preserveAspect stops it from
// stretching when `size` has other proportions. An empty sprite is allowed, for pictures chosen
// later.
engine::Image* MakeIcon(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                        engine::Sprite sprite)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = std::move(sprite);
    image->preserveAspect = true;
    return image;
}

// Placed from the box size so that it sits in the top right corner of any box. For the 780 by 560
// offer the centre is at 360, 250; being 80 wide, the button sticks out 10 beyond the edges.
engine::Button* MakeCloseButton(engine::Object& body, std::string name, engine::Vec2 boxSize)
{
    return UiKit::MakeButton(body, std::move(name), {boxSize.x * 0.5f - 30.0f, boxSize.y * 0.5f - 30.0f}, kCloseSize,
                             "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
}

// --- The continue offer ---

void BuildOfferPanel(engine::Object& root)
{
    // Added before any widget, because the fields filled below and the button callbacks all refer
    // to it.
    auto* offer = root.AddComponent<BuyOrWatchAdsItemPanel>();
    offer->adsName = std::string(OfferPartNames::kContinuePlacement);
    offer->popUpClip = std::string(kPopupClip);
    // The order carries the meaning: customers, seconds, second chance. A new picture must not
    // shift the existing ones.
    offer->itemSprites = {engine::Sprite::Emoji("\xF0\x9F\x91\xA5"),   // people: more customers
                          engine::Sprite::Emoji("\xE2\x8F\xB1"),       // stopwatch: more seconds
                          engine::Sprite::Emoji("\xF0\x9F\x94\x84")};  // arrows: a second chance
    const UiKit::Panel panel = UiKit::MakePanel(root, "OfferBox", kOfferSize);
    engine::Object& body = *panel.body;
    // The template is built when the offer is shown, so the appear animation starts straight away.
    panel.animator->Play("Appear");

    offer->tittle =
        UiKit::MakeLabel(body, "OfferTitle", kOfferTitlePosition, kOfferTitleSize, "", UiKit::kHeadingFontSize);
    MakeIcon(body, "OfferRubyIcon", kRubyIconPosition, kRubyIconSize, engine::Sprite::Emoji(kRubyGlyph));
    offer->rubyText = UiKit::MakeLabel(body, "OfferRuby", kRubyTextPosition, kRubyTextSize, "0", UiKit::kBodyFontSize);
    engine::Button* buyRuby =
        UiKit::MakeButton(body, std::string(OfferPartNames::kBuyRuby), kBuyRubyPosition, kBuyRubySize, "+");
    engine::Button* close = MakeCloseButton(body, std::string(OfferPartNames::kClose), kOfferSize);

    // The pay side: an owned unit, or 40 rubies when none is owned.
    engine::Object* pay = UiKit::MakeElement(body, "OfferPayGroup", {-kSideOffset, kSideY}, kSideSize);
    // Starts without a picture; the offer holds the pointer, along with the sprites above, so it
    // can fit the picture to what is offered.
    offer->itemIcon = MakeIcon(*pay, "OfferItemIcon", kIconPosition, kIconSize, {});
    offer->itemQuantity =
        UiKit::MakeLabel(*pay, "OfferItemQuantity", kQuantityPosition, kQuantitySize, "", UiKit::kBodyFontSize);
    offer->descriptionText = UiKit::MakeLabel(*pay, "OfferDescription", kDescriptionPosition, kDescriptionSize, "",
                                              kDescriptionFontSize);
    engine::Button* use = UiKit::MakeButton(*pay, std::string(OfferPartNames::kUseItem), kSideButtonPosition,
                                            kSideButtonSize, Tr(root, "gp_item_use"));
    // Takes the same place and size as the use button, so only one of the two should be visible at
    // a time. The label is made from kRubyPrice and follows that constant.
    engine::Button* buy = UiKit::MakeButton(*pay, std::string(OfferPartNames::kBuyItem), kSideButtonPosition,
                                            kSideButtonSize,
                                            std::string(kRubyGlyph) + " " + std::to_string(BuyOrWatchAdsItemPanel::kRubyPrice));

    // The video side.
    engine::Object* video = UiKit::MakeElement(body, "OfferFreeGroup", {kSideOffset, kSideY}, kSideSize);
    offer->itemIconAds = MakeIcon(*video, "OfferItemIconAds", kIconPosition, kIconSize, {});
    offer->adsDescriptionText = UiKit::MakeLabel(*video, "OfferAdsDescription", kDescriptionPosition,
                                                 kDescriptionSize, "", kDescriptionFontSize);
    engine::Button* watch = UiKit::MakeButton(*video, std::string(OfferPartNames::kWatchAds), kSideButtonPosition,
                                              kSideButtonSize, "\xE2\x96\xB6 " + Tr(root, "gp_item_watch_free"));

    // The offer gets handles at two levels: the whole pay side or video side, and within the pay
    // side the use and buy buttons, so that each can be shown or hidden with its label.
    offer->buyOrUseItem = pay;
    offer->useItem = &use->GetObject();
    offer->buyItem = &buy->GetObject();
    offer->freeItem = video;

    // The callbacks capture the component pointer by value, as the local `offer` is gone once this
    // function returns. The offer and its buttons belong to the same tree under `root`.
    use->onClick.AddListener(*offer, [offer] { offer->OnClickUseItem(); });
    buy->onClick.AddListener(*offer, [offer] { offer->OnClickBuyAndUseItem(); });
    watch->onClick.AddListener(*offer, [offer] { offer->OnClickWatchAds(); });
    buyRuby->onClick.AddListener(*offer, [offer] { offer->OnClickBuyRuby(); });
    close->onClick.AddListener(*offer, [offer] { offer->OnClickClose(); });
}

// --- The in-level ruby pack popup ---

void BuildBuyRubyPopup(engine::Object& root)
{
    auto* popup = root.AddComponent<GamePlayBuyRuby>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "BuyRubyBox", kPopupSize);
    engine::Object& body = *panel.body;
    panel.animator->Play("Appear");
    UiKit::MakeLabel(body, "BuyRubyTitle", {0.0f, 160.0f}, {500.0f, 70.0f}, Tr(root, "gp_buy_ruby_title"),
                     UiKit::kHeadingFontSize);
    engine::Button* close = MakeCloseButton(body, "BuyRubyClose", kPopupSize);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    // One variant of each pack per spending class; the popup shows the player's.
    static constexpr int kRubies[2][GamePlayBuyRuby::kClassCount] = {{60, 60, 80, 80, 100, 120},
                                                                     {300, 300, 400, 400, 500, 600}};
    // Builds a variant for each pack and class, all variants of a pack on the same spot, so just
    // one per pack should be visible. At x -150 and 150 with a width of 260, the two packs leave a
    // gap of 40.
    for (int pack = 0; pack < 2; ++pack) {
        const float x = pack == 0 ? -150.0f : 150.0f;
        // The table lists six amounts per row. If kClassCount grew without new entries, the added
        // classes would get 0 rubies.
        for (int cls = 0; cls < GamePlayBuyRuby::kClassCount; ++cls) {
            // Packs count from 1 in names and classes from 0: pack 1, class 4 in the loops gives
            // "2_4" and 500 rubies.
            const std::string suffix = std::to_string(pack + 1) + "_" + std::to_string(cls);
            engine::Object* variant = UiKit::MakeElement(body, "RubyPack" + suffix, {x, -20.0f}, {260.0f, 260.0f});
            MakeIcon(*variant, "Icon", {0.0f, 60.0f}, {120.0f, 120.0f}, engine::Sprite::Emoji(kRubyGlyph));
            UiKit::MakeLabel(*variant, "Amount", {0.0f, -20.0f}, {240.0f, 50.0f},
                             std::to_string(kRubies[pack][cls]), UiKit::kHeadingFontSize);
            // The button name carries the pack but not the class, so it repeats across variants;
            // look it up under the right variant.
            engine::Button* buy =
                UiKit::MakeButton(*variant, "BuyRubyPack" + std::to_string(pack + 1), {0.0f, -100.0f},
                                  {220.0f, 76.0f}, Tr(root, "gp_buy"));
            // The purchase and the grant sit together on the button's object: the first deals with
            // the store, the second with the rubies.
            auto* purchase = buy->GetObject().AddComponent<PanlarkIAPButton>();
            // Uses the numbering of `suffix`, ending in "levelruby2_c4" for the example above. The
            // id must match the product set up in the store, so renumbering packs or classes
            // breaks the link.
            purchase->productId =
                "com.pellbright.morvabell.levelruby" + std::to_string(pack + 1) + "_c" + std::to_string(cls);
            // Gives the purchase component the button's label, which until then shows the plain
            // buy text.
            purchase->priceRichText = UiKit::ButtonLabel(*buy);
            auto* grant = buy->GetObject().AddComponent<BuyRubyBtnController>();
            grant->rubyAmount = kRubies[pack][cls];
            grant->rootPanel = &root;
            // Rubies are granted only on the completed purchase, not on the click. The product
            // passed in is ignored: the amount comes from kRubies, so the table and the store
            // product must be kept in step.
            purchase->onPurchaseComplete.AddListener(*grant, [grant](const services::StoreProduct&) { grant->OnClick(); });
            // A reference, so the assignment writes into the popup's own list; a copy would leave
            // its slots empty.
            auto& slots = pack == 0 ? popup->firstPacks : popup->secondPacks;
            slots[static_cast<std::size_t>(cls)] = variant;
        }
    }
}

// --- The offer-chain popups, built hidden in the scene ---

// A popup box with a title, a picture, a buy button and a close button, hidden until opened. The holder has
// no rectangle of its own, so it (and the backdrop in it) covers the canvas.
template <typename Popup>
struct ChainPopup {
    // Plain pointers to objects that the scene tree owns; the struct only carries them back to the
    // caller.
    Popup* popup = nullptr;
    engine::Object* body = nullptr;
    // Comes back without a listener, because how the popup is paid for differs and the caller has
    // to connect it.
    engine::Button* buy = nullptr;
};

// `name` prefixes the parts, so "FreeRuby" yields "FreeRubyBox", "FreeRubyTitle" and
// "FreeRubyIcon". Two popups on one canvas need different names to be told apart.
template <typename Popup>
ChainPopup<Popup> BuildChainPopup(engine::Object& canvas, std::string name, std::string_view titleKey,
                                  const char* glyph, std::string productId)
{
    engine::Object* holder = canvas.CreateChild(name);
    // The controller goes on the holder, which stays active, and not on the panel that is hidden
    // below.
    auto* popup = holder->AddComponent<Popup>();
    const UiKit::Panel panel = UiKit::MakePanel(*holder, name + "Box", kPopupSize);
    popup->titleText = UiKit::MakeLabel(*panel.body, name + "Title", {0.0f, 160.0f}, {520.0f, 70.0f},
                                        Tr(canvas, titleKey), UiKit::kHeadingFontSize);
    MakeIcon(*panel.body, name + "Icon", {0.0f, 30.0f}, {150.0f, 150.0f}, engine::Sprite::Emoji(glyph));
    engine::Button* buy = UiKit::MakeButton(*panel.body, name + std::string(OfferPartNames::kPopupBuy),
                                            {0.0f, -140.0f}, {300.0f, 84.0f}, Tr(canvas, "gp_buy"));
    engine::Button* close = MakeCloseButton(*panel.body, name + std::string(OfferPartNames::kPopupClose), kPopupSize);
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    // The controller is given the same object that is deactivated below, so opening the popup
    // means activating this one.
    popup->panel = panel.root;
    popup->popUpClip = std::string(kPopupClip);
    popup->productId = std::move(productId);
    panel.root->SetActive(false);
    return {popup, panel.body, buy};
}

// Looks at inactive objects as well, since a toast that is hidden at the moment still counts.
bool SceneHasToast(const engine::Scene& scene)
{
    for (const auto& object : scene.RootObjects()) {
        if (object->GetComponentInChildren<ItemMessagePanel>(true)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Runs again for each level scene that is built. The Has checks keep a template that is already
// registered, whoever registered it, instead of registering the name twice.
void RegisterOfferTemplates(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    if (!templates.Has(EndGameItemPanel::kDefaultPanelTemplate)) {
        templates.Register(std::string(EndGameItemPanel::kDefaultPanelTemplate), BuildOfferPanel);
    }
    if (!templates.Has(GamePlayBuyRuby::kTemplateName)) {
        templates.Register(std::string(GamePlayBuyRuby::kTemplateName), BuildBuyRubyPopup);
    }
    EnergyTemplates::Register(engine);
    StoreTemplates::Register(engine);
}

void BuildOfferParts(LevelSceneContext& context)
{
    // Without the canvas everything below is left out, including the shop, the free-ruby popup and
    // the toast, not just the continue offer.
    engine::Object* canvas = context.panelCanvas;
    if (!canvas) {
        LOG_ERROR << "The level scene has no panel canvas; the continue offer is left out";
        return;
    }
    RegisterOfferTemplates(canvas->GetEngine());
    // This is the component LevelScene::WireGameController later finds by type for the flow's item
    // panel, so it must exist before the wiring runs. The offer box itself comes from the template
    // registered above.
    canvas->CreateChild(std::string(OfferPartNames::kLauncher))->AddComponent<EndGameItemPanel>();

    OfferPopupTemplates::Build(*canvas, nullptr);
    ShopTemplates::Place(*canvas);
    // The free-ruby popup pays with a video, not the store.
    ChainPopup<FreeRubyPanelController> freeRuby =
        BuildChainPopup<FreeRubyPanelController>(*canvas, "FreeRuby", "gp_free_ruby", kRubyGlyph, "free_ruby");
    // Copied out of the struct so that the callback captures the bare pointer rather than the
    // local `freeRuby`.
    FreeRubyPanelController* freeRubyPopup = freeRuby.popup;
    freeRubyPopup->videoRewardBtn = freeRuby.buy;
    freeRuby.buy->onClick.AddListener(*freeRubyPopup, [freeRubyPopup] { freeRubyPopup->OnClickWatchAds(); });
    // Replaces the buy text that BuildChainPopup gave the button. The label is checked first
    // because the lookup may return null.
    if (engine::Text* label = UiKit::ButtonLabel(*freeRuby.buy)) {
        label->text = "\xE2\x96\xB6 " + Tr(*canvas, "gp_item_watch_free");
    }
    // Empty until the popup fills in the reward; it ends at -85, just above the button, whose top
    // edge is at -98.
    freeRubyPopup->rewardText = UiKit::MakeLabel(*freeRuby.body, "FreeRubyReward", {0.0f, -60.0f}, {300.0f, 50.0f},
                                                 "", UiKit::kHeadingFontSize);

    // Checked last, so a toast that came with any part built before this point is found and no
    // second one is added.
    if (!SceneHasToast(context.scene)) {
        // The purchase buttons answer through the scene's message toast.
        ItemMessagePanelTemplate::Build(*canvas->CreateChild(std::string(ItemMessagePanelTemplate::kName)));
    }
}

}  // namespace game
