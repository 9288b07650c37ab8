/*
 * Builds the in-game shop popup and registers the templates for its ruby panels and flying props.
 * Place assembles the box, the tabs, the ruby counter and the booster tiles, then stores pointers
 * and template names on one ShopController. The ruby panels are not built there: they exist as
 * named builders, and the controller receives only their names. Each money tile pairs a
 * PanlarkIAPButton with a grant component that runs when the purchase completes, while booster
 * tiles call their ShopItemBtnController directly from button clicks. Ruby and bundle tiles look
 * up the counter's icon through the placed ShopController, so Place has to run before those panels
 * are built.
 */
#include "game/scenes/ShopTemplates.h"

#include <array>
#include <string>
#include <vector>

#include "game/monetisation/IAPPackHelper.h"
#include "game/monetisation/PanlarkIAPButton.h"
#include "game/monetisation/ShopController.h"
#include "game/play/boosters/BoosterCommon.h"
#include "game/tutorials/MysteryBoxTutorialPanel.h"
#include "game/scenes/GuideTemplates.h"
#include "game/scenes/OfferPopupTemplates.h"
#include "game/scenes/StoreTemplates.h"
#include "game/scenes/UiKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

namespace b = boosters;

constexpr const char* kRubyEmoji = "\xF0\x9F\x92\x8E";
constexpr const char* kLockEmoji = "\xF0\x9F\x94\x92";
constexpr const char* kGiftEmoji = "\xF0\x9F\x8E\x81";
constexpr const char* kNoAdsEmoji = "\xF0\x9F\x9A\xAB";
constexpr const char* kVideoEmoji = "\xF0\x9F\x8E\xAC";
constexpr const char* kBoostEmoji = "\xF0\x9F\x9A\x80";
// Prefix of the ruby pack and bundle product ids; Product() appends a table suffix such as ruby1.
// The ad removal does not use it, because its id comes whole from IAPPackHelper.
constexpr std::string_view kProduct = "com.pellbright.morvabell.";

constexpr engine::Vec2 kShopSize{1040.0f, 620.0f};
constexpr engine::Vec2 kContentSize{980.0f, 420.0f};
// Centred 70 below the middle of the box, the 420 high content spans -280 to 140. A full-size tile
// reaches only to 78 there, below the tabs, whose lower edge is at 130.
constexpr engine::Vec2 kContentPosition{0.0f, -70.0f};
constexpr engine::Vec2 kTileSize{184.0f, 296.0f};
// Distance between tile centres: the 184 tile width plus a gap of 12. Five tiles in a row span 4 *
// 196 + 184 = 968, which just fits the 980 content width.
constexpr float kTileStep = 196.0f;
// Two rows of tiles in the content's height.
constexpr float kFullListScale = 0.66f;
constexpr engine::Color kTileFill = engine::Color::Hex(0xFFFFFF, 0.85f);
constexpr engine::Color kBuyFill = engine::Color::Hex(0x6A4C93);
constexpr engine::Color kBuyOutline = engine::Color::Hex(0x4A3470);

// One booster on the items tab. The id becomes the item id and also part of the object names, so
// it must be unique within kBoosters. canClaimFree is passed unchanged to the tile's controller.
struct BoosterTile {
    int id;
    const char* emoji;
    bool canClaimFree;
};
constexpr std::array<BoosterTile, 4> kBoosters{{
    {b::kAntiOverCook, "\xF0\x9F\xA7\xAF", false},
    {b::kDoubleCoin, "\xF0\x9F\x92\xB0", false},
    {b::kInstantCook, "\xE2\x9A\xA1", true},
    {b::kAutoServe, "\xF0\x9F\xA4\x96", true},
}};

// One ruby pack sold for money. The same rubies value feeds both the label and the granted amount,
// so the two cannot drift apart. There is no price here because the store fills it in on the
// button.
struct RubyPack {
    const char* suffix;
    int rubies;
    const char* emoji;
};
// The short panel takes the first three rows by index and the full panel takes the whole table, so
// row order matters and the table must keep at least three rows.
constexpr std::array<RubyPack, 4> kRubyPacks{{
    {"ruby1", 50, "\xF0\x9F\x92\x8E"},
    {"ruby2", 280, "\xF0\x9F\x91\x9D"},
    {"ruby3", 600, "\xF0\x9F\x92\xB0"},
    {"ruby4", 1300, "\xF0\x9F\x91\x91"},
}};

// A pack of rubies, energy time and boosters. itemIds and itemCounts are parallel lists: the count
// at an index belongs to the id at that index, so both must have the same length.
struct Bundle {
    const char* suffix;
    int rubies;
    int energyMinutes;
    std::vector<int> itemIds;
    std::vector<int> itemCounts;
};

// The table sits in a function because Bundle holds vectors, which cannot be kept in a constexpr
// table like the others. It is built on the first call and lives until the program ends, so
// references to its rows stay valid.
const std::array<Bundle, 2>& Bundles()
{
    static const std::array<Bundle, 2> bundles{{
        {"bundle1", 250, 60, {b::kAntiOverCook, b::kDoubleCoin}, {3, 3}},
        {"bundle2", 600, 120, {b::kAntiOverCook, b::kDoubleCoin, b::kInstantCook},
         {5, 5, 5}},
    }};
    return bundles;
}

std::string Product(const char* suffix)
{
    // The prefix is turned into a std::string first because a string_view cannot be joined to a C
    // string with +.
    return std::string(kProduct) + suffix;
}

engine::Image* MakeEmoji(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                         const char* emoji)
{
    engine::Image* image = UiKit::MakeImage(parent, std::move(name), position, size, engine::Color::White());
    image->sprite = engine::Sprite::Emoji(emoji);
    // Icons are decoration and must not catch taps; the ruby icon on a booster's buy button would
    // otherwise cover part of that button.
    image->raycastTarget = false;
    return image;
}

// Makes the rounded card that shop items sit on and returns its object as the parent for their
// contents. The fill colour is in the sprite, so the image tint stays white. Only x varies, as
// tiles are centred vertically in their row.
engine::Object* MakeTile(engine::Object& parent, const std::string& name, float x)
{
    engine::Image* tile = UiKit::MakeImage(parent, name, {x, 0.0f}, kTileSize, engine::Color::White());
    tile->sprite = engine::Sprite::Rounded(kTileFill, UiKit::kCornerRadius * 0.4f);
    tile->raycastTarget = false;
    return &tile->GetObject();
}

// A store purchase button with its price label filled from the store; `grant` is bound to its completion.
PanlarkIAPButton* MakePurchaseButton(engine::Object& tile, const std::string& name, std::string productId)
{
    engine::Button* buy =
        UiKit::MakeButton(tile, name, {0.0f, -108.0f}, {168.0f, 62.0f}, "...", kBuyFill, kBuyOutline);
    auto* purchase = buy->GetObject().AddComponent<PanlarkIAPButton>();
    purchase->productId = std::move(productId);
    purchase->priceRichText = UiKit::ButtonLabel(*buy);
    return purchase;
}

// The shop's ruby counter icon, which the ruby props fly to.
engine::Object* ShopRubyIcon(engine::Object& anyChild)
{
    // Walks from the controller to its counter text, up to the text's parent and down to the icon
    // by name. Each step is checked, so the result is null when no shop is placed, the counter is
    // not set or the icon was renamed.
    engine::Engine& engine = anyChild.GetEngine();
    ShopController* shop = ShopController::Find(engine);
    engine::Text* counter = shop ? shop->txtRuby.Get() : nullptr;
    engine::Object* bar = counter ? counter->GetObject().Parent() : nullptr;
    return bar ? bar->Find("ShopRubyIcon") : nullptr;
}

// Builds one pack tile and binds its reward. The grant component sits on the button's own object,
// so the pointer captured by the listener belongs to the same object that raises the event. The
// icon lookup happens once, at build time, and a null result is stored as it is.
void AddRubyPack(engine::Object& content, const RubyPack& pack, float x)
{
    const std::string name = std::string("ShopRubyPack_") + pack.suffix;
    engine::Object* tile = MakeTile(content, name, x);
    MakeEmoji(*tile, "Icon", {0.0f, 70.0f}, {110.0f, 110.0f}, pack.emoji);
    UiKit::MakeLabel(*tile, "Amount", {0.0f, -20.0f}, {180.0f, 50.0f}, std::to_string(pack.rubies) + " " + kRubyEmoji,
                     UiKit::kBodyFontSize);
    PanlarkIAPButton* purchase = MakePurchaseButton(*tile, "Buy" + name, Product(pack.suffix));
    auto* grant = purchase->GetObject().AddComponent<ShopRubyBtnController>();
    grant->rubyAmount = pack.rubies;
    grant->rubyPropTemplate = std::string(ShopTemplates::kRubyProp);
    grant->rubyIcon = ShopRubyIcon(content);
    purchase->onPurchaseComplete.AddListener(*grant, [grant](const services::StoreProduct&) { grant->OnClickBuyRuby(); });
}

// Works like AddRubyPack but with a ShopPackController, which receives rubies, energy minutes and
// boosters together. The tile sums the booster counts instead of listing each kind: bundle1 has 3
// + 3, so it shows 6 units beside 250 rubies and 60 min.
void AddBundle(engine::Object& content, const Bundle& bundle, float x)
{
    const std::string name = std::string("ShopBundle_") + bundle.suffix;
    engine::Object* tile = MakeTile(content, name, x);
    MakeEmoji(*tile, "Icon", {0.0f, 92.0f}, {80.0f, 80.0f}, kGiftEmoji);
    engine::Text* title =
        UiKit::MakeLabel(*tile, "Title", {0.0f, 36.0f}, {180.0f, 36.0f}, "", UiKit::kSmallFontSize - 8);
    std::string contents = std::to_string(bundle.rubies) + " " + kRubyEmoji;
    int units = 0;
    for (int count : bundle.itemCounts) {
        units += count;
    }
    contents += "  " + std::to_string(units) + " " + kBoostEmoji + "\n" + "\xE2\x9A\xA1 " +
                std::to_string(bundle.energyMinutes) + " min";
    UiKit::MakeLabel(*tile, "Contents", {0.0f, -24.0f}, {180.0f, 70.0f}, contents, UiKit::kSmallFontSize - 6);
    PanlarkIAPButton* purchase = MakePurchaseButton(*tile, "Buy" + name, Product(bundle.suffix));
    purchase->titleRichText = title;
    auto* grant = purchase->GetObject().AddComponent<ShopPackController>();
    grant->rubyAmount = bundle.rubies;
    grant->unlimitedEnergyTime = bundle.energyMinutes;
    grant->itemIds = bundle.itemIds;
    grant->itemCounts = bundle.itemCounts;
    grant->rubyPropTemplate = std::string(ShopTemplates::kRubyProp);
    grant->itemPropTemplate = std::string(ShopTemplates::kItemProp);
    grant->rubyIcon = ShopRubyIcon(content);
    // The whole tile is passed as the item icon, not the small gift image inside it.
    grant->itemIcon = tile;
    purchase->onPurchaseComplete.AddListener(*grant, [grant](const services::StoreProduct&) { grant->OnClickBuy(); });
}

// The grant component goes on the tile itself, unlike the packs and bundles, where it goes on the
// buy button. It is added first and fetched again below to be bound to the purchase.
void AddRemoveAds(engine::Object& content, float x)
{
    engine::Object* tile = MakeTile(content, "ShopRemoveAds", x);
    tile->AddComponent<ShopRemoveAds>();
    MakeEmoji(*tile, "Icon", {0.0f, 70.0f}, {110.0f, 110.0f}, kNoAdsEmoji);
    UiKit::MakeLabel(*tile, "Title", {0.0f, -20.0f}, {210.0f, 50.0f}, UiKit::Localize(content.GetEngine(), "shop_no_ads"),
                     UiKit::kHeadingFontSize - 8);
    PanlarkIAPButton* purchase =
        MakePurchaseButton(*tile, "BuyShopRemoveAds", std::string(IAPPackHelper::kRemoveAdId));
    auto* grant = tile->GetComponent<ShopRemoveAds>();
    purchase->onPurchaseComplete.AddListener(*grant, [grant](const services::StoreProduct&) { grant->OnBtnBuyClick(); });
}

// Shared start of both ruby panels: the root stretches over whatever parent it is created under
// and gets the RubyPanelController. The full panel ignores the returned reference because it has
// no video or last item to set.
RubyPanelController& MakeRubyContent(engine::Object& root)
{
    auto* rect = root.AddComponent<engine::RectTransform>();
    rect->Stretch();
    return *root.AddComponent<RubyPanelController>();
}

// The short ruby list: three packs, a bundle, and the free-ruby video or the ad removal in the last place.
void BuildRubyPanel(engine::Object& root)
{
    RubyPanelController& panel = MakeRubyContent(root);
    // Five places centred on zero: -392, -196 and 0 for the packs, 196 for the bundle and 392 for
    // the last place.
    float x = -2.0f * kTileStep;
    for (std::size_t i = 0; i < 3; ++i) {
        AddRubyPack(root, kRubyPacks[i], x);
        x += kTileStep;
    }
    AddBundle(root, Bundles()[0], x);
    x += kTileStep;
    engine::Object* video = MakeTile(root, "ShopFreeRubyVideo", x);
    MakeEmoji(*video, "Icon", {0.0f, 70.0f}, {110.0f, 110.0f}, kVideoEmoji);
    UiKit::MakeLabel(*video, "Title", {0.0f, -20.0f}, {210.0f, 50.0f}, UiKit::Localize(root.GetEngine(), "shop_free_rubies"),
                     UiKit::kHeadingFontSize - 12);
    panel.videoAdsItem = video;
    OfferPopupTemplates::BuildShopVideoTile(*video, "ShopWatchVideo");
    // Shares x = 392 with the video tile, so the two overlap. Both are left active here and handed
    // to the panel controller as videoAdsItem and lastItem.
    engine::Object* last = MakeTile(root, "ShopLastItem", x);
    MakeEmoji(*last, "Icon", {0.0f, 70.0f}, {110.0f, 110.0f}, kRubyEmoji);
    engine::Button* more = UiKit::MakeButton(*last, std::string(ShopTemplates::kMoreButton), {0.0f, -60.0f},
                                             {168.0f, 72.0f}, UiKit::Localize(root.GetEngine(), "shop_more"));
    panel.lastItem = last;
    RubyPanelController* controller = &panel;
    more->onClick.AddListener(*controller, [controller] { controller->OnClickMore(); });
}

// Everything on sale for money: four packs, two bundles and the ad removal.
void BuildRubyPanelFull(engine::Object& root)
{
    MakeRubyContent(root);
    // Scaling the row shrinks its tiles and the steps between them together, so tile positions
    // inside stay in full-size units. A 300 high row becomes 198, and with centres at 95 and -115
    // the two rows keep a gap of 12.
    engine::Object* top = UiKit::MakeElement(root, "ShopRowPacks", {0.0f, 95.0f}, {980.0f, 300.0f});
    top->SetLocalScale({kFullListScale, kFullListScale, 1.0f});
    // Centres exactly four tiles, at -294, -98, 98 and 294. Another pack in the table would need a
    // new start value.
    float x = -1.5f * kTileStep;
    for (const RubyPack& pack : kRubyPacks) {
        AddRubyPack(*top, pack, x);
        x += kTileStep;
    }
    engine::Object* bottom = UiKit::MakeElement(root, "ShopRowBundles", {0.0f, -115.0f}, {980.0f, 300.0f});
    bottom->SetLocalScale({kFullListScale, kFullListScale, 1.0f});
    AddBundle(*bottom, Bundles()[0], -kTileStep);
    AddBundle(*bottom, Bundles()[1], 0.0f);
    AddRemoveAds(*bottom, kTileStep);
}

// Template for a single flying ruby. Grant components refer to it by the name kRubyProp, so it
// must stay registered under that name. It ignores taps, so it cannot block buttons it passes
// over.
void BuildRubyProp(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = {48.0f, 48.0f};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(kRubyEmoji);
    image->raycastTarget = false;
}

void BuildItemProp(engine::Object& root)
{
    root.AddComponent<engine::RectTransform>()->sizeDelta = {48.0f, 48.0f};
    auto* image = root.AddComponent<engine::Image>();
    image->sprite = engine::Sprite::Emoji(kBoostEmoji);
    image->raycastTarget = false;
}

// Builds a booster tile whose buttons all lead to one ShopItemBtnController on the tile. The
// controller gets pointers to the icon, count, price label and ruby icon so it can update them
// later; the texts set here are only starting values.
void AddBoosterTile(engine::Object& itemPanel, const BoosterTile& booster, float x)
{
    const std::string name = "ShopItem_" + std::to_string(booster.id);
    engine::Object* tile = MakeTile(itemPanel, name, x);
    auto* item = tile->AddComponent<ShopItemBtnController>();
    item->itemId = booster.id;
    item->canClaimFree = booster.canClaimFree;
    item->freeItemTutorialPanel = std::string(FreeItemTutorialPanel::kTemplate);
    // Order matters: the lock comes first and the booster's own picture second.
    item->itemSprites = {engine::Sprite::Emoji(kLockEmoji), engine::Sprite::Emoji(booster.emoji)};
    // Made with MakeImage rather than MakeEmoji because the picture is itself a button, and
    // MakeEmoji would stop it from receiving taps.
    engine::Image* icon = UiKit::MakeImage(*tile, name + "Icon", {0.0f, 60.0f}, {120.0f, 120.0f}, engine::Color::White());
    icon->sprite = engine::Sprite::Emoji(booster.emoji);
    auto* iconButton = icon->GetObject().AddComponent<engine::Button>();
    item->itemIcon = &icon->GetObject();
    item->itemCount = UiKit::MakeLabel(*tile, "Count", {70.0f, 120.0f}, {80.0f, 40.0f}, "0", UiKit::kBodyFontSize);
    engine::Button* info = UiKit::MakeButton(*tile, name + "Info", {-84.0f, 120.0f}, {44.0f, 44.0f}, "?");
    UiKit::MakeLabel(*tile, "Units", {0.0f, -28.0f}, {200.0f, 40.0f}, "x3", UiKit::kBodyFontSize);
    engine::Button* buy = UiKit::MakeButton(*tile, "Buy" + name, {0.0f, -108.0f}, {168.0f, 62.0f}, "");
    item->buyBtn = buy;
    item->costText = UiKit::ButtonLabel(*buy);
    item->rubyIcon = &MakeEmoji(buy->GetObject(), "RubyIcon", {58.0f, 0.0f}, {36.0f, 36.0f}, kRubyEmoji)->GetObject();
    item->itemProp = std::string(ShopTemplates::kItemProp);
    buy->onClick.AddListener(*item, [item] { item->OnClickBuy(); });
    iconButton->onClick.AddListener(*item, [item] { item->OnClickItemIcon(); });
    info->onClick.AddListener(*item, [item] { item->OnClickInfo(); });
}

}  // namespace

// Can be called repeatedly: names already in the registry are skipped, so an earlier registration
// stays in force. Place calls it first, so the names it gives the controller already have
// builders.
void ShopTemplates::Register(engine::Engine& engine)
{
    StoreTemplates::Register(engine);
    GuideTemplates::RegisterShopPointer(engine);
    engine::TemplateRegistry& templates = engine.Templates();
    const std::pair<std::string_view, void (*)(engine::Object&)> builders[] = {
        {kRubyPanel, BuildRubyPanel},
        {kRubyPanelFull, BuildRubyPanelFull},
        {kRubyProp, BuildRubyProp},
        {kItemProp, BuildItemProp},
    };
    for (const auto& [name, build] : builders) {
        if (!templates.Has(name)) {
            templates.Register(std::string(name), build);
        }
    }
}

// Creates the shop closed and returns its controller. The controller sits on the holder, and only
// the panel root below it is switched off at the end, so the holder stays active while the popup
// is hidden.
ShopController* ShopTemplates::Place(engine::Object& canvas)
{
    Register(canvas.GetEngine());
    engine::Object* holder = canvas.CreateChild(std::string(kName));
    auto* shop = holder->AddComponent<ShopController>();
    const std::string name(kName);
    const UiKit::Panel panel = UiKit::MakePanel(*holder, name + "Box", kShopSize);
    engine::Object& body = *panel.body;
    shop->shopPanel = panel.root;
    shop->shopAnimator = panel.animator;
    shop->popUpClip = "popup_open";
    UiKit::MakeLabel(body, "ShopTitle", {-300.0f, 250.0f}, {360.0f, 70.0f}, UiKit::Localize(canvas.GetEngine(), "shop_title"),
                     UiKit::kHeadingFontSize)
        ->bold = true;

    engine::Object* counter = UiKit::MakeElement(body, "ShopRubyCounter", {120.0f, 250.0f}, {220.0f, 64.0f});
    // ShopRubyIcon finds this object by name through the parent of the counter text. Keep the
    // name, and keep the icon and the text under the same parent.
    MakeEmoji(*counter, "ShopRubyIcon", {-70.0f, 0.0f}, {52.0f, 52.0f}, kRubyEmoji);
    shop->txtRuby = UiKit::MakeLabel(*counter, "ShopRubyText", {40.0f, 0.0f}, {150.0f, 60.0f}, "0",
                                     UiKit::kHeadingFontSize);

    engine::Button* itemsTab =
        UiKit::MakeButton(body, std::string(kItemTabButton), {-180.0f, 165.0f}, {300.0f, 70.0f}, UiKit::Localize(canvas.GetEngine(), "shop_tab_items"));
    engine::Button* rubiesTab =
        UiKit::MakeButton(body, std::string(kRubyTabButton), {180.0f, 165.0f}, {300.0f, 70.0f}, UiKit::Localize(canvas.GetEngine(), "shop_tab_rubies"));
    shop->adsNotification =
        &UiKit::MakeImage(rubiesTab->GetObject(), "ShopAdsNotification", {140.0f, 30.0f}, {26.0f, 26.0f},
                          engine::Color::White())
             ->GetObject();
    shop->adsNotification.Get()->GetComponent<engine::Image>()->sprite =
        engine::Sprite::Circle(engine::Color::Hex(0xE63946));
    // The dot on the rubies tab starts hidden; the controller holds the pointer needed to show it.
    shop->adsNotification.Get()->SetActive(false);
    engine::Button* close = UiKit::MakeButton(body, name + "Close", {kShopSize.x * 0.5f - 30.0f, kShopSize.y * 0.5f - 30.0f},
                                              {64.0f, 64.0f}, "X", UiKit::kAlertButtonFill, UiKit::kAlertButtonOutline);

    engine::Object* content = UiKit::MakeElement(body, "ShopContent", kContentPosition, kContentSize);
    engine::Object* itemPanel = UiKit::MakeElement(*content, "ShopItemPanel", {}, kContentSize);
    // Same centring as the full list's packs: four boosters at -294, -98, 98 and 294, but at full
    // size.
    float x = -1.5f * kTileStep;
    for (const BoosterTile& booster : kBoosters) {
        AddBoosterTile(*itemPanel, booster, x);
        x += kTileStep;
    }
    // The items panel is built in advance but starts hidden, whereas the ruby panels exist only as
    // template names until they are created.
    itemPanel->SetActive(false);
    shop->itemPanel = itemPanel;
    // The content area, not the items panel, is handed over for the ruby panels, so hiding the
    // items panel does not affect it.
    shop->rubyPanelTransform = content;
    shop->rubyPanelTemplates = {std::string(kRubyPanel)};
    shop->rubyPanelFull = std::string(kRubyPanelFull);

    itemsTab->onClick.AddListener(*shop, [shop] { shop->OnClickItemPanel(); });
    rubiesTab->onClick.AddListener(*shop, [shop] { shop->OnClickRubyPanel(); });
    close->onClick.AddListener(*shop, [shop] { shop->OnClickClose(); });
    panel.root->SetActive(false);
    return shop;
}

}  // namespace game
