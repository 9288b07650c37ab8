/*
 * Loads the day's gifts, builds a row for each gift of the player's user type and stores their
 * progress. Start compares the saved day with today, resets the data on a change, settles the user
 * type and only then calls Init, which needs that type to pick a list. The data comes from the
 * gift file once progress has been saved that day, and from the configuration before that. Rows
 * work on freeGifts, a copy of one list, which SaveToJson puts back into freeGiftObjects before
 * writing the file.
 */
#include "game/retention/FreeGiftPanelController.h"

#include <algorithm>
#include <filesystem>

#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/menu/RubyPopups.h"
#include "game/retention/FreeGiftElementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"
#include "platform/services/WallClock.h"

namespace game {
namespace {

// Gives nullopt for absent text, for text that does not parse and for JSON that is not an object,
// so callers have one failure to handle. Only the outer shape is tested: `[]` is refused, while
// `{}` passes.
std::optional<FreeGiftObjects> ParseGifts(const std::optional<std::string>& text, std::string_view what)
{
    if (!text) {
        return std::nullopt;
    }
    const std::optional<json::Json> parsed = json::Parse(*text, what);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    FreeGiftObjects gifts;
    gifts.ReadJson(*parsed);
    return gifts;
}

}  // namespace

// The configuration and the gift file share these keys, so a key renamed here must change in both
// and in WriteJson.
void FreeGift::ReadJson(const json::Json& j)
{
    json::Read(j, "itemID", itemID);
    json::Read(j, "description", description);
    json::Read(j, "tmpProgress", tmpProgress);
    json::Read(j, "progress", progress);
    json::Read(j, "tmpQuota", tmpQuota);
    json::Read(j, "quota", quota);
    json::Read(j, "quantity", quantity);
}

// Writes the configured fields along with the counts, so after the first save of a day the rows
// come wholly from the file and a changed configuration waits for the next reset.
void FreeGift::WriteJson(json::Json& j) const
{
    json::Write(j, "itemID", itemID);
    json::Write(j, "description", description);
    json::Write(j, "tmpProgress", tmpProgress);
    json::Write(j, "progress", progress);
    json::Write(j, "tmpQuota", tmpQuota);
    json::Write(j, "quota", quota);
    json::Write(j, "quantity", quantity);
}

// Returns a reference because SaveToJson assigns through it. Type 0, the value before Start has
// chosen one, also lands on the first list.
std::vector<FreeGift>& FreeGiftObjects::ListOf(int userType)
{
    switch (userType) {
    case 2: return UserType_2;
    case 3: return UserType_3;
    case 4: return UserType_4;
    case 5: return UserType_5;
    default: return UserType_1;
    }
}

void FreeGiftObjects::ReadJson(const json::Json& j)
{
    json::Read(j, "UserType_1", UserType_1);
    json::Read(j, "UserType_2", UserType_2);
    json::Read(j, "UserType_3", UserType_3);
    json::Read(j, "UserType_4", UserType_4);
    json::Read(j, "UserType_5", UserType_5);
}

void FreeGiftObjects::WriteJson(json::Json& j) const
{
    json::Write(j, "UserType_1", UserType_1);
    json::Write(j, "UserType_2", UserType_2);
    json::Write(j, "UserType_3", UserType_3);
    json::Write(j, "UserType_4", UserType_4);
    json::Write(j, "UserType_5", UserType_5);
}

// Drops the folder's leading slash to make the path relative and turns spaces into underscores:
// "Free Gift" becomes "GameEvent/Gifts/Free_Gift.gift".
std::string FreeGiftPanelController::GiftFileName(std::string_view panelName)
{
    std::string name(panelName);
    std::replace(name.begin(), name.end(), ' ', '_');
    return std::string(SAVE_FOLDER.substr(1)) + name + std::string(kFileSuffix);
}

void FreeGiftPanelController::Start()
{
    engine::Engine& engine = GetEngine();
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIFreeGiftPanel(this);
    }
    UpdateDisplay();
    if (DataController* store = DataController::Instance(engine)) {
        store->onDataChange().Add(*this, [this] { UpdateDisplay(); });
    }
    auto* settings = engine.Service<services::SettingsStore>();
    const auto* clock = engine.Service<services::WallClock>();
    // userType stays 0 on this path, which ListOf maps to the same first list that type 1 shows
    // here, so a later save goes back to the list the rows came from.
    if (!settings || !clock) {
        LOG_WARNING << "No settings or clock; the free gifts show the configured rows";
        LoadDefautData();
        GetFreeGiftObjectsByUserType(1);
        return;
    }
    const std::string today =
        services::WallClock::Format(clock->Today(), std::string(kDatePattern)) + std::string(kMidnight);
    // Any difference counts as a new day, so a clock moved backwards resets the gifts too.
    if (settings->GetString(dateGift) != today) {
        settings->SetString(dateGift, today);
        ResetGiftData();
    }
    // Must follow the reset, which stores 0 to mean "not chosen yet". Class level 2 gives type 3,
    // and the stored type then holds for the day even if the player's class changes.
    userType = settings->GetInt(userTypeToday, 0);
    if (userType == 0) {
        const auto* classify = PlayerClassifyController::Instance(engine);
        userType = (classify ? classify->GetPlayerClassifyLevel() : 0) + 1;
        settings->SetInt(userTypeToday, userType);
    }
    Init();
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

// The data-change callback holds `this`, so it must also go when the panel is destroyed without
// passing through OnClickClose.
void FreeGiftPanelController::OnDestroy()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->onDataChange().Remove(*this);
    }
}

void FreeGiftPanelController::UpdateDisplay()
{
    const DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    if (engine::Text* ruby = txtRuby.Get()) {
        ruby->text = std::to_string(store->Ruby());
    }
    if (engine::Text* gold = txtGold.Get()) {
        gold->text = std::to_string(store->Gold());
    }
}

void FreeGiftPanelController::ResetGiftData()
{
    LoadDefautData();
    // A failed write needs no handling here: the flag set to 0 below makes Init use the
    // configuration and leave the file alone.
    WriteGiftFile();
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(strCheckGift, 0);
        settings->SetInt(userTypeToday, 0);
    }
}

void FreeGiftPanelController::Init()
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // SaveToJson sets this flag only after a successful write, so 1 means the file should hold
    // today's progress. With 0, each opening reads the configuration afresh.
    if (settings && settings->GetInt(strCheckGift, 0) == 1) {
        if (!LoadFromJson()) {
            // Today's progress is lost with the file; an empty panel until tomorrow beats refilled quotas.
            LOG_WARNING << "Today's free gifts cannot be read; the panel stays empty until tomorrow";
            freeGiftObjects = {};
        }
    } else {
        LoadDefautData();
    }
    GetFreeGiftObjectsByUserType(userType);
}

bool FreeGiftPanelController::LoadFromJson()
{
    const auto* files = GetEngine().Service<services::Files>();
    if (!files) {
        return false;
    }
    const auto path = files->DataPath(GiftFileName(GetObject().Name()));
    if (!files->Exists(path)) {
        return false;
    }
    // Parsed into a local first, so a failure leaves freeGiftObjects as it was and the caller
    // decides what to show.
    std::optional<FreeGiftObjects> gifts = ParseGifts(files->ReadFile(path), "free-gift file");
    if (!gifts) {
        files->KeepAside(path);
        return false;
    }
    freeGiftObjects = std::move(*gifts);
    return true;
}

void FreeGiftPanelController::LoadDefautData()
{
    using Source = FirebaseServiceController::ConfigSource;
    engine::Engine& engine = GetEngine();
    // The built-in gifts replace the remote ones as a whole, and only when the remote text gives
    // no JSON object; the two are not merged. If both fail, the panel has no rows.
    std::optional<FreeGiftObjects> gifts =
        ParseGifts(FirebaseServiceController::GetFreeGiftData(engine, Source::Remote), "free-gift configuration");
    if (!gifts) {
        LOG_WARNING << "Reading the built-in free gifts instead";
        gifts = ParseGifts(FirebaseServiceController::GetFreeGiftData(engine, Source::BuiltIn),
                           "built-in free-gift configuration");
    }
    freeGiftObjects = gifts ? std::move(*gifts) : FreeGiftObjects{};
}

void FreeGiftPanelController::GetFreeGiftObjectsByUserType(int type)
{
    engine::Engine& engine = GetEngine();
    // This is a copy: changes to freeGifts reach freeGiftObjects only through SaveToJson.
    freeGifts = freeGiftObjects.ListOf(type);
    engine::Object* parent = content.Get();
    if (!parent) {
        LOG_WARNING << "The free-gift panel has no content for its rows";
        return;
    }
    for (std::size_t i = 0; i < freeGifts.size(); ++i) {
        engine::Object* object = engine.Instantiate(freeGiftElementTemplate, parent);
        auto* row = object ? object->GetComponent<FreeGiftElementController>() : nullptr;
        if (!row) {
            LOG_WARNING << "The free-gift row template '" << freeGiftElementTemplate << "' made no row";
            return;
        }
        object->SetName("FreeGiftRow_" + std::to_string(i));
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            // Rows stack downwards from 0: with a rowHeight of 150, row 2 sits at y -300.
            rect->SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
        }
        // The row saves through the panel, so it gets this link before its data.
        row->panel = this;
        const FreeGift& gift = freeGifts[i];
        row->Init(static_cast<int>(i), gift.itemID, gift.description, gift.tmpProgress, gift.progress, gift.quantity,
                  gift.tmpQuota, gift.quota);
        m_rows.emplace_back(row);
    }
}

void FreeGiftPanelController::SaveToJson()
{
    // The top class reads the first list, so its progress goes back there too.
    freeGiftObjects.ListOf(userType) = freeGifts;
    // The flag is set only after the write succeeds; otherwise the next opening could trust a file
    // that lacks today's progress.
    if (!WriteGiftFile()) {
        return;
    }
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(strCheckGift, 1);
    }
}

bool FreeGiftPanelController::WriteGiftFile() const
{
    const auto* files = GetEngine().Service<services::Files>();
    const auto path = files ? files->DataPath(GiftFileName(GetObject().Name())) : std::filesystem::path();
    if (path.empty()) {
        LOG_WARNING << "No place for the free-gift file; today's progress is kept for this opening only";
        return false;
    }
    // With an error code a folder that cannot be made ends in the warning below instead of an
    // exception; a folder that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    json::Json document = json::Json::object();
    freeGiftObjects.WriteJson(document);
    if (error || !files->WriteFileAtomic(path, document.dump(2))) {
        LOG_WARNING << "The free-gift file could not be written; today's progress is kept for this opening only";
        return false;
    }
    return true;
}

void FreeGiftPanelController::OnClickPlusBtn()
{
    OpenRubyShop(GetEngine(), GetObject().Parent());
}

void FreeGiftPanelController::OnClickClose()
{
    // Set before the stack is popped, the flag stops a second press or a call through OnHide from
    // popping another view and starting a second hide.
    if (m_closing) {
        return;
    }
    m_closing = true;
    if (UIController* registry = UIController::Instance(GetEngine())) {
        registry->PopUiOutStack();
    }
    if (DataController* store = DataController::Instance(GetEngine())) {
        // Unsubscribes at once, so balance changes no longer redraw a panel that is on its way
        // out.
        store->onDataChange().Remove(*this);
    }
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(IEHide());
}

engine::Sequence FreeGiftPanelController::IEHide()
{
    // Leaves the disappear animation a quarter of a second before the object goes.
    co_await engine::WaitSeconds(kHideDelay);
    GetObject().Destroy();
}

}  // namespace game
