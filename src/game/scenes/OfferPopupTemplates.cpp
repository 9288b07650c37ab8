/*
 * Builds the menu's offers: starter, challenge, restaurant-unlock, rotating sale and seasonal
 * packs, along with the ad-removal and free-gold popups and the free-ruby button. Build puts the
 * popups on the canvas it is given and, if it also gets a parent for buttons, adds the menu
 * buttons that open them. Offer popups are created hidden and stay in the tree, while the
 * ad-removal and free-gold ones are templates created on demand. Purchases follow one path: a buy
 * button carries a store component with a product id, and the pack's own code runs when the
 * purchase completes.
 */
#include "game/scenes/OfferPopupTemplates.h"

#include <string>

#include "game/monetisation/ChallengePackController.h"
#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/PanlarkIAPButton.h"
#include "game/monetisation/ChristmasEventController.h"
#include "game/monetisation/NoAdsPanelController.h"
#include "game/monetisation/VideoGifts.h"
#include "game/monetisation/PackPanelController.h"
#include "game/monetisation/PacksLogicController.h"
#include "game/monetisation/StarterPackController.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/TemplateRegistry.h"

namespace game {
namespace {

constexpr engine::Vec2 kPopupSize{680.0f, 480.0f};
constexpr engine::Vec2 kCloseSize{80.0f, 80.0f};
constexpr engine::Vec2 kMenuButtonSize{150.0f, 110.0f};
constexpr const char* kPopupClip = "popup";
// Distance between the centres of two rows. Buttons are 110 high, so 30 units stay free between
// them for the countdown that hangs below each button.
constexpr float kMenuButtonSpacing = 140.0f;
constexpr int kMenuGlyphSize = 56;
// MainMenuScene.cpp repeats this value for its promo icon, which continues the right column.
constexpr float kMenuColumnX = 515.0f;
constexpr float kMenuTopY = 200.0f;
constexpr int kMenuColumnSlots = 4;

// Where a button of the menu's offers sits: four down the left of the level list, then down its right.
engine::Vec2 SlotPosition(int slot)
{
    // The first four slots are the left column and the rest the right one, with rows counted from
    // the top. Slot 2 is row 2 on the left, {-515, 200 - 280} = {-515, -80}; slot 5 is row 1 on
    // the right, {515, 60}. The number isn't range checked: slots 0 to 6 are in use, and slot 7
    // would land on the promo icon.
    const bool left = slot < kMenuColumnSlots;
    const int row = left ? slot : slot - kMenuColumnSlots;
    return {left ? -kMenuColumnX : kMenuColumnX, kMenuTopY - static_cast<float>(row) * kMenuButtonSpacing};
}

// The object serves only to reach the engine that holds the texts, so whichever object of the
// scene is at hand will do.
std::string Tr(engine::Object& root, std::string_view key)
{
    return UiKit::Localize(root.GetEngine(), key);
}

// Plain pointers into the tree that was just built. The objects belong to that tree, and the
// struct is only meant to be used while the caller adds its own labels.
struct OfferBox {
    engine::Object* body = nullptr;
    engine::Button* buy = nullptr;
};

// A hidden offer popup: title, picture, what it grants, countdown, price and buy button, close button.
template <typename Popup>
OfferBox MakeOfferBox(engine::Object& canvas, Popup& popup, const std::string& name, std::string title,
                      const char* glyph, std::string contents)
{
    // The panel is a child of the popup's object, so hiding it later leaves the popup component
    // itself on an active object. A Popup type needs titleText, panel and popUpClip fields and an
    // OnClickClose method, and must suit AttachPurchaseButton.
    const UiKit::Panel panel = UiKit::MakePanel(popup.GetObject(), name + "Box", kPopupSize);
    engine::Object& body = *panel.body;
    popup.titleText = UiKit::MakeLabel(body, name + "Title", {0.0f, 185.0f}, {540.0f, 70.0f}, std::move(title),
                                       UiKit::kHeadingFontSize);
    engine::Image* icon = UiKit::MakeImage(body, name + "Icon", {-180.0f, 50.0f}, {150.0f, 150.0f},
                                           engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(glyph);
    icon->preserveAspect = true;
    UiKit::MakeLabel(body, name + "Contents", {90.0f, 50.0f}, {380.0f, 170.0f}, std::move(contents),
                     UiKit::kBodyFontSize);
    engine::Button* buy = UiKit::MakeButton(body, name + "Buy", {0.0f, -170.0f}, {300.0f, 84.0f}, Tr(canvas, "gp_buy"));
    // Centred 30 units in from the top right corner, at {310, 210}. With a size of 80 the button
    // reaches 350 and 250, so it sticks out 10 units past the box on both sides.
    engine::Button* close = UiKit::MakeButton(body, name + "Close",
                                              {kPopupSize.x * 0.5f - 30.0f, kPopupSize.y * 0.5f - 30.0f}, kCloseSize,
                                              "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The lambda takes a copy of this pointer; capturing popup itself by value would copy the
    // component.
    Popup* target = &popup;
    close->onClick.AddListener(popup, [target] { target->OnClickClose(); });
    // The button asks the store; the popup's own OnClickBuy is the grant once the store approved.
    OfferPopup::AttachPurchaseButton(*buy, popup);
    // The popup gets the panel's root to show and hide, and the name of the clip for its opening.
    popup.panel = panel.root;
    popup.popUpClip = kPopupClip;
    // Only the panel is switched off, after all its parts are in place. The popup's object stays
    // active.
    panel.root->SetActive(false);
    return {&body, buy};
}

// Makes one starter popup on a holder of its own. The name is a prefix for all its objects, so the
// two starter offers need different names to be told apart in the tree.
StarterPackPanel* BuildStarterPopup(engine::Object& canvas, const std::string& name, std::string_view packId,
                                    const char* tag)
{
    engine::Object* holder = canvas.CreateChild(name);
    auto* popup = holder->AddComponent<StarterPackPanel>();
    // The pack id doubles as the store's product id. Both are set before MakeOfferBox runs,
    // because that attaches the purchase button to the popup.
    popup->packId = std::string(packId);
    popup->productId = popup->packId;
    const OfferBox box = MakeOfferBox(canvas, *popup, name, Tr(canvas, "gp_starter_pack") + " " + tag, "\xF0\x9F\x8E\x81",
                                      "\xF0\x9F\x92\x8E 200\n\xE2\x9A\xA1 2h\n\xF0\x9F\x9A\x80 x3");
    // The countdown and price labels start empty and are filled in while the game runs.
    popup->countDownText =
        UiKit::MakeLabel(*box.body, name + "Countdown", {0.0f, -80.0f}, {600.0f, 50.0f}, "", UiKit::kBodyFontSize);
    popup->NewPriceText =
        UiKit::MakeLabel(*box.body, name + "Price", {220.0f, -170.0f}, {140.0f, 50.0f}, "", UiKit::kBodyFontSize);
    // MakeOfferBox must have run by now, since it attaches the purchase button that is
    // dereferenced here. Button and popup share one price label, so there is a single place where
    // the price shows.
    popup->purchaseButton.Get()->priceRichText = popup->NewPriceText;
    // The old price mirrors the new one on the other side of the buy button: the button spans -150
    // to 150, the old price -290 to -150 and the new one 150 to 290.
    popup->OldPriceText =
        UiKit::MakeLabel(*box.body, name + "OldPrice", {-220.0f, -170.0f}, {140.0f, 50.0f}, "", UiKit::kBodyFontSize);
    return popup;
}

// Makes a hidden button that shows a large glyph, with an empty countdown under it. The countdown
// must not be null: it is written on each call. The label is a child of the button, so the two
// appear and disappear together.
engine::Object* MakeMenuButton(engine::Object& row, const std::string& name, engine::Vec2 position, const char* glyph,
                               engine::Text** countdown)
{
    engine::Button* button =
        UiKit::MakeButton(row, name, position, kMenuButtonSize, glyph, UiKit::kButtonFill, UiKit::kButtonOutline);
    if (engine::Text* label = UiKit::ButtonLabel(*button)) {
        label->fontSize = kMenuGlyphSize;
    }
    *countdown = UiKit::MakeLabel(button->GetObject(), name + "Countdown", {0.0f, -70.0f}, {220.0f, 36.0f}, "",
                                  UiKit::kBodyFontSize, UiKit::kTextLight);
    // Whoever owns the offer decides when its button shows, so a caller that wants it visible from
    // the start must activate it.
    button->GetObject().SetActive(false);
    return &button->GetObject();
}

// The sale-pack rotation: its popup, its two icons and the products of every slot.
void BuildSaleRotation(engine::Object& canvas, engine::Object& menuButtons)
{
    // The popup and the rotation logic live on two separate objects under the canvas, and the
    // rotation refers to the popup through packPanel.
    engine::Object* holder = canvas.CreateChild("SalePack");
    auto* popup = holder->AddComponent<PackPanelController>();
    const OfferBox box = MakeOfferBox(canvas, *popup, "SalePack", Tr(canvas, "gp_sale_pack"), "\xF0\x9F\x8F\xB7",
                                      "\xF0\x9F\x92\x8E + \xE2\x9A\xA1 + \xF0\x9F\x9A\x80");
    popup->countDownText =
        UiKit::MakeLabel(*box.body, "SalePackCountdown", {0.0f, -80.0f}, {600.0f, 50.0f}, "", UiKit::kBodyFontSize);
    popup->NewPriceText =
        UiKit::MakeLabel(*box.body, "SalePackPrice", {220.0f, -170.0f}, {140.0f, 50.0f}, "", UiKit::kBodyFontSize);
    popup->purchaseButton.Get()->priceRichText = popup->NewPriceText;
    popup->OldPriceText =
        UiKit::MakeLabel(*box.body, "SalePackOldPrice", {-220.0f, -170.0f}, {140.0f, 50.0f}, "", UiKit::kBodyFontSize);

    auto* rotation = canvas.CreateChild("PacksLogicController")->AddComponent<PacksLogicController>();
    // The one popup serves every slot of the rotation, so its title and contents here name no
    // particular pack.
    rotation->packPanel = popup;
    const char* glyphs[2] = {"\xF0\x9F\x8E\x80", "\xF0\x9F\x8F\xB7"};  // ribbon: full price; tag: on sale
    for (std::size_t icon = 0; icon < 2; ++icon) {
        engine::Text* countdown = nullptr;
        // Both icons take slot 3 and lie exactly on top of each other, so only one may be active
        // at a time. They start hidden like the other menu buttons.
        engine::Object* button = MakeMenuButton(menuButtons, "SalePackIcon" + std::to_string(icon), SlotPosition(3),
                                                glyphs[icon], &countdown);
        // MakeMenuButton adds no animator, so the two sale icons get theirs here.
        button->AddComponent<engine::Animator>();
        // Either icon opens the same popup; the handler isn't told which one was tapped.
        button->GetComponent<engine::Button>()->onClick.AddListener(*rotation,
                                                                   [rotation] { rotation->OnClickOpenPackPanel(); });
        // The index ties an icon to its countdown and to its meaning: 0 is full price and 1 is on
        // sale, in the order of the glyphs above.
        rotation->packIcons[icon] = button;
        rotation->packCountdowns[icon] = countdown;
    }
    for (std::size_t slot = 0; slot < PacksLogicController::kSlotCount; ++slot) {
        // The id is made of the slot number and a price level, so slot 2 gives ids ending in
        // salepack2_0, salepack2_1 and salepack2_2. These must match the store's product ids
        // letter for letter.
        const std::string base = "com.pellbright.morvabell.salepack" + std::to_string(slot) + "_";
        // The three lists grow together, which keeps index n in each of them on slot n. An entry
        // added to only one would shift its later slots against the others.
        rotation->originPacksId.push_back(base + "0");
        rotation->saleLevel1PacksId.push_back(base + "1");
        rotation->saleLevel2PacksId.push_back(base + "2");
    }
}

// The seasonal event: its button and its popup of three once-only ruby packs.
void BuildSeasonalEvent(engine::Object& canvas, engine::Object& menuButtons)
{
    constexpr engine::Vec2 kEventSize{980.0f, 560.0f};
    struct SeasonalPack {
        const char* sku;
        int rubies;
        const char* glyph;
    };
    // One row for each card, from left to right. The ruby number is used for the card's label and
    // for the pack's amount, so the two can't drift apart; the id has to exist in the store.
    static constexpr SeasonalPack kPacks[] = {
        {"com.pellbright.morvabell.christmaspack1", 500, "\xF0\x9F\x8E\x84"},   // tree
        {"com.pellbright.morvabell.christmaspack2", 1200, "\xE2\x9B\x84"},       // snowman
        {"com.pellbright.morvabell.christmaspack3", 2600, "\xF0\x9F\x8E\x85"},  // gift bringer
    };
    engine::Object* holder = canvas.CreateChild("SeasonalEvent");
    // The event component sits on the holder, outside the panel it opens and closes.
    auto* event = holder->AddComponent<ChristmasEventController>();
    const UiKit::Panel panel = UiKit::MakePanel(*holder, "SeasonalEventBox", kEventSize);
    engine::Object& body = *panel.body;
    UiKit::MakeLabel(body, "SeasonalEventTitle", {0.0f, 225.0f}, {700.0f, 70.0f},
                     "\xE2\x9D\x84 " + Tr(canvas, "seasonal_event_title") + " \xE2\x9D\x84", UiKit::kHeadingFontSize);
    event->eventPanelCountDown = UiKit::MakeLabel(body, "SeasonalEventCountdown", {0.0f, 165.0f}, {500.0f, 44.0f}, "",
                                                  UiKit::kBodyFontSize);
    // Each pass builds a complete card with its own pack component, purchase component and labels.
    for (std::size_t index = 0; index < std::size(kPacks); ++index) {
        const SeasonalPack& row = kPacks[index];
        // Object names count from 1, as the product ids do, while the list of pack controllers
        // counts from 0.
        const std::string name = "SeasonalPack" + std::to_string(index + 1);
        // Subtracting 1 centres exactly three cards: they land at -300, 0 and 300 and, at 280
        // wide, keep 20 units between them. A fourth would be centred at 600, past the box's edge
        // at 490, so another row in the table needs a new formula.
        const float x = (static_cast<float>(index) - 1.0f) * 300.0f;
        engine::Object* card = UiKit::MakeElement(body, name, {x, -40.0f}, {280.0f, 330.0f});
        auto* pack = card->AddComponent<ChristmasPackController>();
        // The event keeps the packs in table order.
        event->packControllers.push_back(pack);
        pack->packSku = row.sku;
        pack->rubyAmount = row.rubies;
        engine::Image* icon = UiKit::MakeImage(*card, name + "Icon", {0.0f, 90.0f}, {130.0f, 130.0f},
                                               engine::Color::White());
        icon->sprite = engine::Sprite::Emoji(row.glyph);
        icon->preserveAspect = true;
        engine::Text* amount = UiKit::MakeLabel(*card, name + "Rubies", {0.0f, -10.0f}, {260.0f, 56.0f},
                                                "\xF0\x9F\x92\x8E " + std::to_string(row.rubies),
                                                UiKit::kHeadingFontSize);
        pack->currPackPriceTxt =
            UiKit::MakeLabel(*card, name + "Price", {0.0f, -65.0f}, {260.0f, 40.0f}, "", UiKit::kBodyFontSize);
        // The old price goes under the current one on a card, unlike in the offer popups, where
        // the two flank the buy button.
        pack->oldPackPriceTxt =
            UiKit::MakeLabel(*card, name + "OldPrice", {0.0f, -100.0f}, {260.0f, 36.0f}, "", UiKit::kBodyFontSize);
        engine::Button* buy = UiKit::MakeButton(*card, name + "Buy", {0.0f, -145.0f}, {220.0f, 72.0f},
                                                Tr(canvas, "gp_buy"));
        pack->buyBtn = buy;
        // The purchase component belongs on the button's own object. It knows just the product id,
        // and the pack learns of the result through the listener below.
        auto* purchase = buy->GetObject().AddComponent<PanlarkIAPButton>();
        purchase->productId = row.sku;
        // The product passed in is ignored, because the pack already holds its id and ruby amount
        // from the table. The pack owns the listener, so each card reports to its own controller.
        purchase->onPurchaseComplete.AddListener(*pack, [pack](const services::StoreProduct&) { pack->OnCompleteBuyPack(); });
        pack->packImageElements = {icon};
        // Reads the price label back from the pack, so it has to come after the assignment above.
        // The old price is left out of the list.
        pack->packTextElements = {amount, pack->currPackPriceTxt.Get()};
    }
    engine::Button* close = UiKit::MakeButton(body, "SeasonalEventClose",
                                              {kEventSize.x * 0.5f - 30.0f, kEventSize.y * 0.5f - 30.0f}, kCloseSize,
                                              "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    close->onClick.AddListener(*event, [event] { event->OnClickClose(); });
    event->eventPanel = panel.root;
    // The panel is hidden, but the holder stays active and with it the event component, which the
    // menu button below calls to open the panel.
    panel.root->SetActive(false);

    engine::Text* countdown = nullptr;
    // Slot 4 is the first one past the left column, so the button heads the right column at {515,
    // 200}.
    engine::Object* button = MakeMenuButton(menuButtons, "SeasonalEventBtn", SlotPosition(4), "\xE2\x9D\x84", &countdown);
    button->GetComponent<engine::Button>()->onClick.AddListener(*event, [event] { event->OnClickOpenPanel(); });
    // The event gets the button and its countdown to manage, since the button has just been
    // created hidden.
    event->eventBtn = button;
    event->eventBtnCountdown = countdown;
}

// The no-ads popup: a video on one side, the purchase of ad removal on the other.
void BuildNoAdsPanel(engine::Object& root)
{
    // Runs on the root of a new instance each time the template is instantiated. Nothing is hidden
    // at the end, unlike in the offer popups, so the popup is visible as soon as it is created.
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<NoAdsPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "NoAdsBox", kPopupSize);
    engine::Object& body = *panel.body;
    UiKit::MakeLabel(body, "NoAdsTitle", {0.0f, 185.0f}, {560.0f, 70.0f}, Tr(root, "no_ads_title"),
                     UiKit::kHeadingFontSize);
    UiKit::MakeLabel(body, "NoAdsIcon", {0.0f, 60.0f}, {200.0f, 150.0f}, "\xF0\x9F\x9A\xAB", 96);
    // Video and purchase stand side by side: at 260 wide and centred on -150 and 150, they span
    // -280 to -20 and 20 to 280.
    engine::Button* video = UiKit::MakeButton(body, "NoAdsVideo", {-150.0f, -140.0f}, {260.0f, 84.0f},
                                              "\xE2\x96\xB6 " + Tr(root, "no_ads_video"));
    engine::Button* buy = UiKit::MakeButton(body, "NoAdsBuy", {150.0f, -140.0f}, {260.0f, 84.0f}, Tr(root, "gp_buy"));
    engine::Button* close = UiKit::MakeButton(body, "NoAdsClose",
                                              {kPopupSize.x * 0.5f - 30.0f, kPopupSize.y * 0.5f - 30.0f}, kCloseSize,
                                              "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The popup keeps the video button as well as listening to it; the buy and close buttons are
    // only wired.
    popup->videoAdsBtn = video;
    video->onClick.AddListener(*popup, [popup] { popup->OnClickVideoAds(); });
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
    // No click listener is added to the buy button here. Ad removal is reached through
    // onPurchaseComplete, so a tap alone grants nothing.
    auto* purchase = buy->GetObject().AddComponent<PanlarkIAPButton>();
    purchase->productId = std::string(IAPPackHelper::kRemoveAdId);
    purchase->onPurchaseComplete.AddListener(*popup,
                                             [popup](const services::StoreProduct&) { popup->OnClickBuyNoInterstitialAds(); });
}

// The free-gold video popup.
void BuildFreeCoinPanel(engine::Object& root)
{
    // Follows the same pattern as the ad-removal popup: a stretched root, the controller on it and
    // a box that is visible at once.
    root.AddComponent<engine::RectTransform>()->Stretch();
    auto* popup = root.AddComponent<FreeCoinPanelController>();
    const UiKit::Panel panel = UiKit::MakePanel(root, "FreeCoinBox", kPopupSize);
    engine::Object& body = *panel.body;
    UiKit::MakeLabel(body, "FreeCoinTitle", {0.0f, 185.0f}, {560.0f, 70.0f}, Tr(root, "free_coin_title"),
                     UiKit::kHeadingFontSize);
    UiKit::MakeLabel(body, "FreeCoinIcon", {0.0f, 60.0f}, {200.0f, 150.0f}, "\xF0\x9F\xAA\x99", 96);
    // Left empty because the amount differs from call to call; the menu passes it in when it
    // spawns the panel.
    popup->rewardText =
        UiKit::MakeLabel(body, "FreeCoinReward", {0.0f, -40.0f}, {300.0f, 56.0f}, "", UiKit::kHeadingFontSize);
    engine::Button* claim = UiKit::MakeButton(body, "FreeCoinClaim", {0.0f, -150.0f}, {300.0f, 84.0f},
                                              "\xE2\x96\xB6 " + Tr(root, "gp_item_watch_free"));
    engine::Button* close = UiKit::MakeButton(body, "FreeCoinClose",
                                              {kPopupSize.x * 0.5f - 30.0f, kPopupSize.y * 0.5f - 30.0f}, kCloseSize,
                                              "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);
    // The same button starts the video and is kept by the popup under the name of the video
    // reward.
    popup->videoRewardBtn = claim;
    claim->onClick.AddListener(*popup, [popup] { popup->OnClickClaim(); });
    close->onClick.AddListener(*popup, [popup] { popup->OnClickClose(); });
}

// The menu's free-ruby video button and no-ads button.
void BuildVideoGiftButtons(engine::Object& canvas, engine::Object& menuButtons)
{
    engine::Text* countdown = nullptr;
    // Slot 5 is the second row of the right column, {515, 60}. The button carries its own
    // controller, so the two share one lifetime.
    engine::Object* rubyButton = MakeMenuButton(menuButtons, "FreeRubyVideoBtn", SlotPosition(5), "\xF0\x9F\x8E\xA5", &countdown);
    auto* rubies = rubyButton->AddComponent<FreeRubyVideoRewards>();
    rubies->menuVideoRewardBtn = rubyButton->GetComponent<engine::Button>();
    // The countdown is passed twice, once as an object that can be switched on and off and once as
    // the text to write into.
    rubies->rewardTime = &countdown->GetObject();
    rubies->rewardTimeText = countdown;
    // The claim caption takes the same place under the button as the countdown, {0, -70}, so the
    // two are alternatives and would overlap if both were shown.
    rubies->RubyClaimPanel = &UiKit::MakeLabel(*rubyButton, "FreeRubyVideoClaim", {0.0f, -70.0f}, {200.0f, 36.0f},
                                              "\xF0\x9F\x92\x8E " + Tr(canvas, "gp_item_watch_free"),
                                              UiKit::kBodyFontSize, UiKit::kTextLight)
                                 ->GetObject();
    rubyButton->GetComponent<engine::Button>()->onClick.AddListener(*rubies, [rubies] { rubies->OnClickClaim(); });
    // Undoes the hiding done by MakeMenuButton. The controller sits on this very object and not on
    // a separate holder, so it starts out active together with its button.
    rubyButton->SetActive(true);

    // Reuses the countdown variable only because MakeMenuButton needs a place to write to; the
    // no-ads button has no timer and its label stays empty.
    engine::Object* noAdsButton = MakeMenuButton(menuButtons, "NoAdsBtn", SlotPosition(6), "\xF0\x9F\x9A\xAB", &countdown);
    auto* noAds = noAdsButton->AddComponent<NoAdsBtnController>();
    // Gives the button the canvas of the popups, as the button's own parent lies below them.
    noAds->overlayCanvas = &canvas;
    noAdsButton->GetComponent<engine::Button>()->onClick.AddListener(*noAds, [noAds] { noAds->OnClickShowNoAdsPanel(); });
    noAdsButton->SetActive(true);
}

}  // namespace

// Adds a watch button and a badge to a tile that the caller has already made. The button name is
// also the prefix for the badge, so it should differ from tile to tile.
void OfferPopupTemplates::BuildShopVideoTile(engine::Object& tile, const std::string& buttonName)
{
    engine::Button* watch = UiKit::MakeButton(tile, buttonName, {0.0f, -108.0f}, {168.0f, 62.0f}, "");
    auto* video = watch->GetObject().AddComponent<ShopVideoController>();
    video->watchBtn = watch;
    // The button is created without a caption because its label becomes the status text, which
    // ShopVideoController writes.
    video->statusText = UiKit::ButtonLabel(*watch);
    engine::Text* badge = UiKit::MakeLabel(tile, buttonName + "Badge", {80.0f, 110.0f}, {44.0f, 44.0f}, "!",
                                           UiKit::kBodyFontSize, UiKit::kAlertButtonFill);
    badge->bold = true;
    // The badge starts hidden and is handed over as an object, so showing the notification is a
    // matter of activating it.
    badge->GetObject().SetActive(false);
    video->notification = &badge->GetObject();
    watch->onClick.AddListener(*video, [video] { video->OnClickClaim(); });
}

// Both registrations are skipped when the name is already taken, so repeated calls change nothing.
// That matters because Build calls this each time it runs.
void OfferPopupTemplates::Register(engine::Engine& engine)
{
    engine::TemplateRegistry& templates = engine.Templates();
    if (!templates.Has(NoAdsPanelController::kTemplateName)) {
        templates.Register(std::string(NoAdsPanelController::kTemplateName), BuildNoAdsPanel);
    }
    if (!templates.Has(FreeCoinPanelController::kTemplateName)) {
        templates.Register(std::string(FreeCoinPanelController::kTemplateName), BuildFreeCoinPanel);
    }
}

// Works in two stages. The starter and challenge popups with their controllers are built in any
// case; the buttons, and with them the sale rotation, the seasonal event and the video gifts, need
// menuButtons.
void OfferPopupTemplates::Build(engine::Object& canvas, engine::Object* menuButtons)
{
    Register(canvas.GetEngine());
    // The starter offer.
    auto* starter = canvas.CreateChild("StarterPackController")->AddComponent<StarterPackController>();
    // A braced list is evaluated from left to right, so the 80% popup is created first and stays
    // at index 0, with the 90% one at index 1.
    starter->starterPackPanels = {BuildStarterPopup(canvas, "StarterPack", StarterPackController::kStarterId, "80%"),
                                  BuildStarterPopup(canvas, "StarterPack90", StarterPackController::kStarter90Id,
                                                    "90%")};

    // The challenge and unlock-restaurant packs share one popup.
    engine::Object* holder = canvas.CreateChild("ChallengePack");
    auto* pack = holder->AddComponent<ChallengePackPanel>();
    const OfferBox box = MakeOfferBox(canvas, *pack, "ChallengePack", Tr(canvas, "challenge_pack"), "\xF0\x9F\x8F\x86",
                                      "\xF0\x9F\x92\x8E + \xE2\x9A\xA1 + \xF0\x9F\x9A\x80");
    pack->countDownText = UiKit::MakeLabel(*box.body, "ChallengePackCountdown", {0.0f, -80.0f}, {600.0f, 50.0f}, "",
                                           UiKit::kBodyFontSize);
    // This popup has a current price but no old one, so the left side of its buy button stays
    // empty.
    pack->priceText =
        UiKit::MakeLabel(*box.body, "ChallengePackPrice", {220.0f, -170.0f}, {140.0f, 50.0f}, "", UiKit::kBodyFontSize);
    pack->purchaseButton.Get()->priceRichText = pack->priceText;
    auto* packs = canvas.CreateChild("ChallengePackController")->AddComponent<ChallengePackController>();
    // The controller lives on its own object and reaches the shared popup through this field,
    // whichever of its two buttons is tapped.
    packs->popup = pack;
    // One product per class group; the catalogue prices them alike today.
    packs->challengePacks.assign(ChallengePackController::kClassGroups, "com.pellbright.morvabell.challengepack");
    // Each class group gets an entry, all with the same id, so a lookup by group works and
    // separate products could be set later without touching the lookup.
    packs->unlockRestaurantPacks.assign(ChallengePackController::kClassGroups,
                                        "com.pellbright.morvabell.unlockrespack");

    // Without a parent for the buttons the function ends here, and the button fields of both
    // controllers keep their initial values.
    if (!menuButtons) {
        return;
    }
    engine::Text* countdown = nullptr;
    starter->starterPackBtn = MakeMenuButton(*menuButtons, "StarterPackBtn", SlotPosition(0), "\xF0\x9F\x8E\x81", &countdown);
    // Has to be copied now, because the next MakeMenuButton call overwrites the shared variable.
    starter->starterPackCountdown = countdown;
    // The tag is a child of the button, so it hides and shows with it. Its text starts out
    // matching the first of the two starter popups.
    starter->saleTag = UiKit::MakeLabel(*starter->starterPackBtn.Get(), "StarterPackTag", {45.0f, 35.0f},
                                        {80.0f, 50.0f}, "80%\noff", 18, UiKit::kTextLight);
    engine::Button* starterButton = starter->starterPackBtn.Get()->GetComponent<engine::Button>();
    starterButton->onClick.AddListener(*starter, [starter] { starter->OnClickOpenPanel(); });

    // Slots 0 to 2 belong to the starter, challenge and restaurant-unlock buttons, and the
    // builders called below take 3 to 6. A new button needs a slot that none of them uses.
    packs->challengePackBtn = MakeMenuButton(*menuButtons, "ChallengePackBtn", SlotPosition(1), "\xF0\x9F\x8F\x86", &countdown);
    packs->challengePackCountdown = countdown;
    packs->challengePackBtn.Get()->GetComponent<engine::Button>()->onClick.AddListener(
        *packs, [packs] { packs->OnClickChallengeBtn(); });
    packs->unlockRestaurantPackBtn =
        MakeMenuButton(*menuButtons, "UnlockResPackBtn", SlotPosition(2), "\xF0\x9F\x8F\xAA", &countdown);
    packs->unlockRestaurantPackCountdown = countdown;

    // These three builders put their popups on the canvas and their buttons in the menu's row, so
    // they are called only once menuButtons is known to be there.
    BuildSaleRotation(canvas, *menuButtons);
    BuildSeasonalEvent(canvas, *menuButtons);
    BuildVideoGiftButtons(canvas, *menuButtons);
    // Wired to the same controller as the challenge button but with a handler of its own, which is
    // how the controller can tell the two offers apart.
    packs->unlockRestaurantPackBtn.Get()->GetComponent<engine::Button>()->onClick.AddListener(
        *packs, [packs] { packs->OnClickUnlockResBtn(); });
}

}  // namespace game
