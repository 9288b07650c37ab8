/*
 * Runs purchases against a JSON ledger on disk instead of a payment service. The first Update
 * reads the ledger and queues its unconfirmed transactions again, and each Update then calls
 * DeliverQueued. InitiatePurchase either reports a failure or opens the sheet, whose two buttons
 * lead to Approve or Cancel. Approve records the transaction as pending and writes the file before
 * it delivers the product, and ConfirmPendingPurchase later turns that entry to confirmed. The
 * ledger vector is the working copy: WriteLedger saves the whole of it, and receipts and pending
 * checks are answered from it without touching the disk.
 */
#include "platform/services/LocalStore.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"

namespace services {

namespace {

// These two words are the states in the ledger file. Loading takes any text other than kConfirmed
// as pending, so changing that word would bring finished transactions of existing files back for
// delivery.
constexpr std::string_view kPending = "pending";
constexpr std::string_view kConfirmed = "confirmed";

engine::Object* MakeRect(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size)
{
    engine::Object* object = parent.CreateChild(std::move(name));
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

engine::Text* MakeText(engine::Object& parent, std::string name, engine::Vec2 position, engine::Vec2 size,
                       std::string text, int fontSize, engine::Color color)
{
    auto* label = MakeRect(parent, std::move(name), position, size)->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    // A label lets taps through to what lies beneath it, so a button's caption does not take the
    // press meant for the button.
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeSheetButton(engine::Object& parent, std::string_view name, engine::Vec2 position,
                                std::string label, engine::Color fill)
{
    engine::Object* object = MakeRect(parent, std::string(name), position, {300.0f, 84.0f});
    object->AddComponent<engine::Image>()->sprite = engine::Sprite::Rounded(fill, 0.25f);
    auto* button = object->AddComponent<engine::Button>();
    MakeText(*object, "Label", {}, {300.0f, 84.0f}, std::move(label), 34, engine::Color::White())->bold = true;
    return button;
}

}  // namespace

LocalStore::LocalStore(engine::Engine& engine, const Files& files, std::vector<StoreCatalogueEntry> catalogue)
    : m_engine(engine), m_files(files), m_catalogue(std::move(catalogue))
{
}

LocalStore::~LocalStore() = default;

// Initialise comes before DeliverQueued, so purchases recovered from the ledger can go out in the
// same frame. Until the first call, InitiatePurchase answers PurchasingUnavailable.
void LocalStore::Update()
{
    if (!m_initialized) {
        Initialise();
    }
    DeliverQueued();
}

void LocalStore::Initialise()
{
    // Set before the file is looked at, because the early returns below also count as initialised:
    // a missing or damaged ledger means an empty one, not another attempt on the next frame.
    m_initialized = true;
    const std::filesystem::path path = m_files.DataPath(kLedgerFileName);
    if (path.empty() || !m_files.Exists(path)) {
        return;
    }
    const std::optional<std::string> text = m_files.ReadFile(path);
    // With exceptions turned off, parse reports bad JSON as a discarded value. A file that could
    // not be read is given the same value, so one check covers both.
    const nlohmann::json parsed =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("transactions") ||
        !parsed["transactions"].is_array()) {
        LOG_ERROR << "The store ledger cannot be read; it is kept aside and a new one is started";
        m_files.KeepAside(path);
        return;
    }
    if (const auto next = parsed.find("nextSerial"); next != parsed.end() && next->is_number_integer()) {
        // A stored serial below 1 is raised to 1, so -5 makes LOCAL-1 the next id. Without a whole
        // number in the file the counter keeps its initial 1.
        m_nextSerial = std::max(1LL, next->get<long long>());
    }
    for (const nlohmann::json& item : parsed["transactions"]) {
        // value() gives null for a missing key, so the is_string test rejects both an absent id
        // and one of another type.
        if (!item.is_object() || !item.value("transactionId", nlohmann::json()).is_string() ||
            !item.value("productId", nlohmann::json()).is_string()) {
            LOG_WARNING << "A store ledger entry is damaged; it is left out";
            continue;
        }
        LedgerEntry entry{item["transactionId"].get<std::string>(), item["productId"].get<std::string>(),
                          item.value("state", std::string(kPending)) == kConfirmed};
        // The entry joins the ledger before MakeProduct runs, because MakeProduct searches the
        // ledger to decide hasReceipt. It also stays there when the catalogue lacks the product,
        // so the next WriteLedger keeps it in the file.
        m_ledger.push_back(entry);
        if (entry.confirmed) {
            continue;
        }
        if (const StoreCatalogueEntry* product = Find(entry.productId)) {
            StoreProduct completion = MakeProduct(*product);
            completion.transactionId = entry.transactionId;
            QueueCompletion(std::move(completion));
        } else {
            LOG_WARNING << "Pending transaction " << entry.transactionId << " is for \"" << entry.productId
                        << "\", which the catalogue no longer sells; it stays pending";
        }
    }
}

// Rewrites the complete ledger from memory and returns false at the first step that fails: no data
// path, no folder, or no successful write. Callers change m_ledger first and must handle false, as
// Approve does by taking its entry back. nextSerial is saved with the transactions so that ids go
// on counting after a restart.
bool LocalStore::WriteLedger() const
{
    nlohmann::json transactions = nlohmann::json::array();
    for (const LedgerEntry& entry : m_ledger) {
        transactions.push_back({{"transactionId", entry.transactionId},
                                {"productId", entry.productId},
                                {"state", entry.confirmed ? kConfirmed : kPending}});
    }
    const nlohmann::json ledger = {{"nextSerial", m_nextSerial}, {"transactions", std::move(transactions)}};
    const std::filesystem::path path = m_files.DataPath(kLedgerFileName);
    return !path.empty() && m_files.EnsureDataDirectory() && m_files.WriteFileAtomic(path, ledger.dump(2));
}

// The pointer leads into m_catalogue and stays valid because the catalogue is not changed after
// construction. An unknown id gives null, which callers have to check.
const StoreCatalogueEntry* LocalStore::Find(std::string_view productId) const
{
    const auto it = std::find_if(m_catalogue.begin(), m_catalogue.end(),
                                 [&](const StoreCatalogueEntry& entry) { return entry.id == productId; });
    return it == m_catalogue.end() ? nullptr : &*it;
}

StoreProduct LocalStore::MakeProduct(const StoreCatalogueEntry& entry) const
{
    StoreProduct product;
    product.definitionId = entry.id;
    product.metadata.localizedTitle = entry.title;
    product.metadata.localizedDescription = entry.description;
    product.metadata.localizedPriceString = entry.priceString;
    // A price that does not parse becomes a default StoreDecimal; the priceString shown on the
    // sheet is independent of it.
    product.metadata.localizedPrice = StoreDecimal::Parse(entry.price).value_or(StoreDecimal());
    product.metadata.isoCurrencyCode = entry.currency;
    // Pending entries count as well as confirmed ones, so a bought non-consumable has its receipt
    // before the game confirms it. A consumable gets none here, however often it was bought.
    product.hasReceipt = !entry.consumable &&
                         std::any_of(m_ledger.begin(), m_ledger.end(),
                                     [&](const LedgerEntry& recorded) { return recorded.productId == entry.id; });
    return product;
}

std::optional<StoreProduct> LocalStore::GetProduct(std::string_view productId) const
{
    const StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        return std::nullopt;
    }
    return MakeProduct(*entry);
}

// Answers through DeliverFailure or opens the sheet; the ledger is untouched until Approve. Before
// the catalogue lookup succeeds a failure can carry only the requested id, afterwards it carries
// the full product.
void LocalStore::InitiatePurchase(std::string_view productId)
{
    StoreProduct asked;
    asked.definitionId = std::string(productId);
    if (!m_initialized) {
        DeliverFailure(asked, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    const StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        DeliverFailure(asked, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    if (IsSheetShowing()) {
        DeliverFailure(MakeProduct(*entry), PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    ShowSheet(*entry);
}

bool LocalStore::IsPending(std::string_view transactionId) const
{
    return std::any_of(m_ledger.begin(), m_ledger.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == transactionId && !entry.confirmed;
    });
}

void LocalStore::ConfirmPendingPurchase(const StoreProduct& product)
{
    const auto it = std::find_if(m_ledger.begin(), m_ledger.end(), [&](const LedgerEntry& entry) {
        return entry.transactionId == product.transactionId;
    });
    if (it == m_ledger.end() || it->confirmed) {
        LOG_WARNING << "Transaction \"" << product.transactionId << "\" is not pending; nothing to confirm";
        return;
    }
    // Memory changes first because WriteLedger saves what m_ledger holds. If the write fails, the
    // entry stays confirmed for this run, so IsPending is false for it and the next successful
    // write puts the state on disk.
    it->confirmed = true;
    if (!WriteLedger()) {
        // Left pending on disk: it comes back at the next start, where the grant guard meets it again.
        LOG_ERROR << "The store ledger could not be written; transaction " << product.transactionId
                  << " stays pending on disk";
    }
}

void LocalStore::RestoreTransactions(std::function<void(bool)> onRestored)
{
    // The ledger is on this machine: receipts already read from it, pending entries are already on their way.
    LOG_INFO << "The store restores from its ledger (" << m_ledger.size() << " transactions)";
    if (onRestored) {
        // The callback runs before this method returns, and gets false when the first Update has
        // not happened yet.
        onRestored(m_initialized);
    }
}

bool LocalStore::IsSheetShowing() const
{
    return m_sheet.Get() != nullptr;
}

void LocalStore::Approve()
{
    if (!IsSheetShowing()) {
        return;
    }
    // The id is taken out and the sheet closed before anything is delivered, so a listener that
    // starts another purchase from its callback is not turned away with ExistingPurchasePending.
    const std::string productId = std::exchange(m_sheetProduct, {});
    CloseSheet();
    const StoreCatalogueEntry* entry = Find(productId);
    if (!entry) {
        return;
    }
    StoreProduct product = MakeProduct(*entry);
    // The serial moves on even if the write below fails. With m_nextSerial at 7 this purchase is
    // LOCAL-7 and the next one LOCAL-8, so a refused id is not given out again in this run.
    product.transactionId = "LOCAL-" + std::to_string(m_nextSerial++);
    m_ledger.push_back({product.transactionId, product.definitionId, false});
    if (!WriteLedger()) {
        // Nothing may be granted that the ledger cannot bring back.
        m_ledger.pop_back();
        LOG_ERROR << "The store ledger could not be written; the purchase of \"" << productId << "\" is refused";
        DeliverFailure(product, PurchaseFailureReason::Unknown);
        return;
    }
    // MakeProduct ran before the entry was in the ledger, so the first purchase of a
    // non-consumable still had hasReceipt false. It is set once the ledger is written.
    product.hasReceipt = !entry->consumable;
    LOG_INFO << "Store completed " << product.transactionId << " for \"" << productId << "\"";
    // When DeliverCompletion returns false the product is queued, and Update comes back to the
    // queue on later frames.
    if (!DeliverCompletion(product)) {
        QueueCompletion(std::move(product));
    }
}

void LocalStore::Cancel()
{
    if (!IsSheetShowing()) {
        return;
    }
    // Nothing has been recorded for this sheet yet, so cancelling needs no ledger change, only the
    // failure answer.
    const std::string productId = std::exchange(m_sheetProduct, {});
    CloseSheet();
    if (const StoreCatalogueEntry* entry = Find(productId)) {
        DeliverFailure(MakeProduct(*entry), PurchaseFailureReason::UserCancelled);
    }
}

void LocalStore::CloseSheet()
{
    if (engine::Object* sheet = m_sheet.Get()) {
        sheet->Destroy();
    }
    // Dropping the reference makes IsSheetShowing false at once, whenever the engine actually
    // removes the object.
    m_sheet.Reset();
}

void LocalStore::ShowSheet(const StoreCatalogueEntry& entry)
{
    engine::Object* root = m_engine.CreateObject(std::string(kSheetName));
    // A purchase always ends with an answer, whatever scene loads behind the sheet.
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortOrder = kSortOrder;
    root->AddComponent<engine::RectTransform>()->Stretch();
    engine::Object* shade = MakeRect(*root, "StoreSheetShade", {}, {});
    shade->GetComponent<engine::RectTransform>()->Stretch();
    // Takes every tap, so nothing behind the sheet can be pressed.
    shade->AddComponent<engine::Image>()->color = engine::Color::Hex(0x000000, 0.55f);

    engine::Object* card = MakeRect(*shade, "StoreSheetCard", {0.0f, -40.0f}, {760.0f, 480.0f});
    card->AddComponent<engine::Image>()->sprite = engine::Sprite::Rounded(engine::Color::Hex(0xF7F7FA), 0.08f);
    const engine::Color dark = engine::Color::Hex(0x1D1D2B);
    MakeText(*card, "StoreSheetHeader", {0.0f, 190.0f}, {700.0f, 50.0f}, "Local store - no money changes hands", 24,
             engine::Color::Hex(0x6B6B80));
    auto* icon = MakeRect(*card, "StoreSheetIcon", {-250.0f, 70.0f}, {130.0f, 130.0f})->AddComponent<engine::Image>();
    icon->sprite = engine::Sprite::Emoji("\xF0\x9F\x9B\x8D");  // shopping bags
    icon->raycastTarget = false;
    MakeText(*card, std::string(kSheetTitleName), {80.0f, 100.0f}, {480.0f, 60.0f}, entry.title, 36, dark)->bold = true;
    MakeText(*card, "StoreSheetDescription", {80.0f, 40.0f}, {480.0f, 60.0f}, entry.description, 24, dark);
    MakeText(*card, std::string(kSheetPriceName), {0.0f, -50.0f}, {600.0f, 70.0f}, entry.priceString, 48, dark)
        ->bold = true;
    // The buttons sit 340 units apart and are 300 wide, which leaves a gap of 40 between them.
    engine::Button* cancel = MakeSheetButton(*card, kCancelButtonName, {-170.0f, -170.0f}, "Cancel",
                                             engine::Color::Hex(0x8D8DA0));
    engine::Button* buy =
        MakeSheetButton(*card, kBuyButtonName, {170.0f, -170.0f}, "Buy", engine::Color::Hex(0x2A9D8F));
    // The sheet dies before the store (services outlive every object), so the store may be captured here.
    buy->onClick.AddListener(*root, [this] { Approve(); });
    cancel->onClick.AddListener(*root, [this] { Cancel(); });
    m_sheet = root;
    // Only the id is kept; Approve and Cancel look the product up again when a button is pressed.
    m_sheetProduct = entry.id;
    LOG_INFO << "Store sheet shows \"" << entry.id << "\" at" << entry.priceString;
}

}  // namespace services
