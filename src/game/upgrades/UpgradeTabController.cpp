/*
 * Builds and drives one tab of upgrades, for ingredients or for machines, with a grid of tiles and
 * a detail view for the selected item. Item state is read afresh from DataController through Tiles
 * and Read, and IsIngredientTab decides which set of store calls is used. Refresh builds the
 * tiles, Start picks a selection and starts the ticking loop, and OnSelect leads through
 * RefreshDetail to the texts and buttons. An upgrade is paid for, marked with a time stamp, waits
 * out its duration and raises the level when the player claims it. Finishing early rewrites the
 * stamp, not the level.
 */
#include "game/upgrades/UpgradeTabController.h"

#include <algorithm>
#include <cmath>

#include "game/core/AudioController.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/MessageManager.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/RestaurantData.h"
#include "game/menu/LevelBtnController.h"
#include "game/menu/MainMenuController.h"
#include "game/menu/RubyPopups.h"
#include "game/monetisation/AdsController.h"
#include "game/tutorials/BreadMachineUpgradeTutorial.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/upgrades/ItemDeliveredPanelController.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Device.h"
#include "platform/services/Localization.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// The tiles fill the left of the tab, the detail view its right.
constexpr int kColumns = 3;
// Distance between the centres of neighbouring tiles, as Refresh lays them out.
constexpr float kTileWidth = 240.0f;
constexpr float kTileHeight = 195.0f;
// RefreshTile strings these dots together into the row that shows an item's level.
constexpr const char* kPipOn = "<color=#FFD166>\u25CF</color>";
constexpr const char* kPipOff = "<color=#B0A08A>\u25CF</color>";

// A missing child or component is skipped silently, so a tile template may leave parts out.
void SetChildText(engine::Object& tile, std::string_view name, std::string text)
{
    if (engine::Object* child = tile.FindDeep(name)) {
        if (auto* label = child->GetComponent<engine::Text>()) {
            label->text = std::move(text);
        }
    }
}

void ShowChild(engine::Object& tile, std::string_view name, bool shown)
{
    if (engine::Object* child = tile.FindDeep(name)) {
        child->SetActive(shown);
    }
}

// A reference that is not set or whose object has gone is skipped, so callers need no check of
// their own.
void SetShown(const engine::WeakRef<engine::Object>& object, bool shown)
{
    if (engine::Object* target = object.Get()) {
        target->SetActive(shown);
    }
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

services::SettingsStore* Settings(engine::Engine& engine) { return engine.Service<services::SettingsStore>(); }

// The store's time cut to whole seconds, the form in which stamps are kept.
int WholeNow(const DataController& store) { return static_cast<int>(store.Now()); }

}  // namespace

// Makes the tab from its template under parent; the result is null, with a warning, when that
// fails. The place among the siblings is counted with the new tab included: with five children it
// goes to index 2 and leaves two after it, with three or fewer it goes to index 0.
engine::Object* UpgradeTabController::SpawnObject(engine::Engine& engine, std::string_view templateName,
                                                  engine::Object& parent)
{
    engine::Object* object = engine.Instantiate(templateName, &parent);
    if (!object) {
        LOG_WARNING << "No upgrade tab to build from \"" << templateName << "\"";
        return nullptr;
    }
    // In front of the tab area's content, behind its last two children.
    object->SetSiblingIndex(std::max(0, static_cast<int>(parent.ChildCount()) - 3));
    return object;
}

// Hiding means destroying the tab's object. A callback that may outlive the tab therefore has to
// reach it through a weak reference, as the ones in OnClickUpgrade and OnClickClaim do.
void UpgradeTabController::HidePanel()
{
    GetEngine().Destroy(GetObject());
}

// Takes a snapshot of the current chapter's items of this tab's kind, in the restaurant's own
// order. It is empty without a store or restaurant, so the callers' loops then do nothing. Levels
// and prices are copies: a list kept across a change to the store is stale.
std::vector<UpgradeTabController::Tile> UpgradeTabController::Tiles()
{
    std::vector<Tile> tiles;
    DataController* store = DataController::Instance(GetEngine());
    const RestaurantData* restaurant = store ? store->GetRestaurantById(store->currentChapter) : nullptr;
    if (!restaurant) {
        return tiles;
    }
    if (IsIngredientTab()) {
        for (const IngredientData& ingredient : restaurant->ingredients) {
            tiles.push_back({ingredient.id, store->GetIngredientName(ingredient.id),
                             store->IsIngredientUnlocked(ingredient.id, -1), store->GetIngredientLevel(ingredient.id),
                             store->GetIngredientUpgradeCost(ingredient.id)});
        }
    } else {
        for (const MachineData& machine : restaurant->machines) {
            tiles.push_back({machine.id, store->GetMachineName(machine.id), store->IsMachineUnlocked(machine.id, -1),
                             store->GetMachineLevel(machine.id), store->GetMachineUpgradeCost(machine.id)});
        }
    }
    return tiles;
}

// True when at least one item could be bought with gold right now: unlocked, affordable, below
// kMaxLevel and not on its way already. Nothing counts until the level given by kUnlockChapter and
// kUnlockLevel has a state of at least 1. The arrow in RefreshTile follows the same conditions, so
// the two have to change together.
bool UpgradeTabController::IsUpgradeAvailable()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || store->GetLevelState(kUnlockChapter, kUnlockLevel) < 1) {
        return false;
    }
    for (const Tile& tile : Tiles()) {
        const bool pending =
            IsIngredientTab() ? store->IsIngredientUpgrading(tile.id) : store->IsMachineUpgrading(tile.id);
        if (tile.unlocked && store->Gold() >= tile.price && tile.level <= kMaxLevel - 1 && !pending) {
            return true;
        }
    }
    return false;
}

// True when some delivery has run past its duration, not while one is merely under way. The
// comparison is strict and on the uncut time: with stamp 100 and duration 60 it is false at 160
// and true just after.
bool UpgradeTabController::DisplayUpgrading()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return false;
    }
    const double now = store->Now();
    for (const Tile& tile : Tiles()) {
        const bool ingredient = IsIngredientTab();
        if (!(ingredient ? store->IsIngredientUpgrading(tile.id) : store->IsMachineUpgrading(tile.id))) {
            continue;
        }
        const int stamp = ingredient ? store->GetIngredientTimeStamp(tile.id) : store->GetMachineTimeStamp(tile.id);
        const int duration =
            ingredient ? store->GetIngredientDeliveredTime(tile.id) : store->GetMachineDeliveredTime(tile.id);
        if (now - stamp > duration) {
            return true;
        }
    }
    return false;
}

// Makes one tile per item and lets RefreshTile fill it. The object's name, prefix plus id, is how
// RefreshTile and OpenBox find the tile again, so it must be set before RefreshTile is called.
// Existing tiles are not removed here; a second call would add another set.
void UpgradeTabController::Refresh()
{
    engine::Object* area = tileArea.Get();
    if (!area) {
        area = &GetObject();
    }
    // A tab is built once: switching tabs makes a fresh one.
    const std::vector<Tile> tiles = Tiles();
    const int count = static_cast<int>(tiles.size());
    // Rounded up: 7 tiles in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    // A tile list of its own is as tall as its rows and sits where the tiles go; else they are laid out
    // around the tab's middle.
    const bool list = tileArea.Get() != nullptr;
    if (auto* content = area->GetComponent<engine::RectTransform>(); list && content) {
        content->sizeDelta.y = static_cast<float>(rows) * kTileHeight;
    }
    const float left = list ? 0.0f : kTilesX;
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        engine::Object* object = GetEngine().Instantiate(tileTemplate, area);
        if (!object) {
            LOG_WARNING << "No upgrade tile to build from \"" << tileTemplate << "\"";
            return;
        }
        object->SetName(TilePrefix() + std::to_string(tile.id));
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            // Each row centred, the last one too.
            const int inRow = std::min(kColumns, count - row * kColumns);
            // Offsets are counted from the middle of the row and of the grid. A full row sits at
            // -240, 0 and 240 from left, a row of two at -120 and 120, a single tile at 0. Three
            // rows sit at 195, 0 and -195, the first one on top.
            rect->SetAnchoredPosition({left + (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kTileWidth,
                                       ((rows - 1) * 0.5f - static_cast<float>(row)) * kTileHeight});
        }
        if (auto* button = object->GetComponent<engine::Button>()) {
            const int id = tile.id;
            // The id is captured by value, because tile refers to a local list that is gone by the
            // time of a press.
            button->onClick.AddListener(*this, [this, id] { OnSelect(id); });
        }
        RefreshTile(tile);
    }
}

// Repaints one tile from the given snapshot, with the delivery state taken live from the store. It
// returns quietly when no such tile has been built. It can also start OpenBox, so it is more than
// a plain repaint.
void UpgradeTabController::RefreshTile(const Tile& tile)
{
    engine::Object* area = tileArea.Get();
    engine::Object* object = (area ? area : &GetObject())->FindDeep(TilePrefix() + std::to_string(tile.id));
    if (!object) {
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    SetChildText(*object, "Name", tile.name);
    services::SettingsStore* settings = Settings(GetEngine());
    const bool hasBox = object->FindDeep("MysteryBox") != nullptr;
    // Closed means unlocked, with a box in the template and no opened flag stored yet. Without a
    // settings store the box counts as open, so the item is shown at once.
    const bool boxClosed =
        tile.unlocked && hasBox && settings && settings->GetInt(kBoxOpenKey + std::to_string(tile.id), 0) == 0;
    // A tab that has come up opens the box of an item unlocked since it was last seen, once.
    if (boxClosed && m_started && m_openingBoxes.insert(tile.id).second) {
        // The insertion succeeds just the first time for an id, so the repaints that come while
        // the box is opening do not start the sequence again.
        StartSequence(OpenBox(tile.id));
    }
    const bool shown = tile.unlocked && !boxClosed;
    // A locked item shows the box as well, in place of its pips, price and picture.
    ShowChild(*object, "MysteryBox", !shown);
    ShowChild(*object, "Pips", shown);
    ShowChild(*object, "Price", shown);
    ShowChild(*object, "Picture", shown);
    ShowChild(*object, "FocusFrame", tile.id == selectedId);
    if (engine::Object* picture = object->FindDeep("Picture")) {
        if (auto* image = picture->GetComponent<engine::Image>()) {
            image->sprite = engine::Sprite::Emoji(LevelPicture(IsIngredientTab(), tile.level));
        }
    }
    const bool delivering = store && (IsIngredientTab() ? store->IsIngredientUpgrading(tile.id)
                                                        : store->IsMachineUpgrading(tile.id));
    std::string pips;
    for (int level = 0; level < kMaxLevel; ++level) {
        // The next level's pip blinks while it is being delivered.
        const bool blinkOn = delivering && level == tile.level && static_cast<int>(GetEngine().Time().Time()) % 2 == 0;
        // At level 1 with a delivery running, the first pip is on, the second is on in even
        // seconds and off in odd ones, and the rest stay off.
        pips += level < tile.level || blinkOn ? kPipOn : kPipOff;
    }
    SetChildText(*object, "Pips", pips);
    SetChildText(*object, "Price", tile.level >= kMaxLevel ? std::string("MAX") : "\U0001FA99 " + std::to_string(tile.price));
    // The dot waits until the time is strictly past, as the panel's dot does.
    const bool claimable = delivering && store &&
                           store->Now() - Read(tile.id).stamp > Read(tile.id).duration && tile.level < kMaxLevel;
    ShowChild(*object, "ClaimDot", claimable);
    // Arrow and dot exclude each other: the dot needs a running delivery, the arrow needs none.
    ShowChild(*object, "UpgradeArrow",
              !claimable && !delivering && tile.unlocked && store && tile.level < kMaxLevel &&
                  store->Gold() >= tile.price && store->GetLevelState(kUnlockChapter, kUnlockLevel) >= 1);
}

// Shows the opened box for kBoxOpenDelay, then stores the opened flag and repaints the tile. The
// flag has to be written before the repaint, or RefreshTile would still find the box closed and
// keep the item hidden.
engine::Sequence UpgradeTabController::OpenBox(int id)
{
    engine::Engine& engine = GetEngine();
    engine::Object* area = tileArea.Get();
    if (engine::Object* tile = (area ? area : &GetObject())->FindDeep(TilePrefix() + std::to_string(id))) {
        if (engine::Object* box = tile->FindDeep("MysteryBox")) {
            if (auto* image = box->GetComponent<engine::Image>()) {
                image->sprite = engine::Sprite::Emoji("🎉");
            }
        }
    }
    co_await engine::WaitSeconds(kBoxOpenDelay);
    if (services::SettingsStore* settings = Settings(engine)) {
        settings->SetInt(kBoxOpenKey + std::to_string(id), 1);
    }
    // A fresh snapshot, since the level or price may have changed during the wait.
    for (const Tile& tile : Tiles()) {
        if (tile.id == id) {
            RefreshTile(tile);
        }
    }
}

// --- Delivery rules ---

void UpgradeTabController::BeginDelivery(engine::Engine& engine, bool ingredient, int id)
{
    // Works from its arguments alone, without a tab, so the ruby cover's callback can still start
    // a delivery after the tab has gone. The level stays as it is; just the stamp and the
    // upgrading flag are set.
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return;
    }
    const int now = WholeNow(*store);
    if (ingredient) {
        // An item already on its way keeps its stamp; writing it again would restart the wait.
        if (store->IsIngredientUpgrading(id)) {
            return;
        }
        store->SetIngredientStage(id, store->GetIngredientLevel(id), now, true);
    } else {
        if (store->IsMachineUpgrading(id)) {
            return;
        }
        store->SetMachineStage(id, store->GetMachineLevel(id), now, true);
    }
    store->SaveData(true);
}

// One ruby, plus one for each full three minutes left, by integer division: 179 s costs 1, 180 s
// costs 2, and 600 s costs 600 / 60 / 3 + 1 = 4. Overdue time counts as 0 and so gives 1.
int UpgradeTabController::FinishCost(int remainingSeconds)
{
    return std::max(0, remainingSeconds) / 60 / 3 + 1;
}

// The level is clamped before it is used as an index, so 0 and 1 both give the first picture and a
// level past the top gives that of kMaxLevel. Both tables need an entry for each level up to
// kMaxLevel.
std::string UpgradeTabController::LevelPicture(bool ingredient, int level)
{
    static const char* const kMachine[] = {"🔧", "⚙️", "🚀"};
    static const char* const kIngredient[] = {"🥚", "🧀", "🥩"};
    const int index = std::clamp(level, 1, kMaxLevel) - 1;
    return ingredient ? kIngredient[index] : kMachine[index];
}

// Gathers the state of one item, so callers need not ask which kind of tab they are on. Without a
// store the default state comes back. The level is clamped to 1..kMaxLevel here, while the levels
// in Tiles are passed on as the store gives them.
UpgradeTabController::ItemState UpgradeTabController::Read(int id)
{
    ItemState state;
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return state;
    }
    if (IsIngredientTab()) {
        // Filled by position: both branches have to list level, stamp, upgrading flag, price,
        // experience and duration in this order.
        state = {store->GetIngredientLevel(id), store->GetIngredientTimeStamp(id), store->IsIngredientUpgrading(id),
                 store->GetIngredientUpgradeCost(id), store->GetIngredientRewardExp(id),
                 store->GetIngredientDeliveredTime(id)};
    } else {
        state = {store->GetMachineLevel(id), store->GetMachineTimeStamp(id), store->IsMachineUpgrading(id),
                 store->GetMachineUpgradeCost(id), store->GetMachineUpgradeExp(id), store->GetMachineDeliveredTime(id)};
    }
    state.level = std::clamp(state.level, 1, kMaxLevel);
    return state;
}

// Writes the stage but does not save; each caller follows it with SaveData. A stamp of 0 with
// upgrading set makes the elapsed time as large as the clock itself, which is how the finish
// buttons end a wait.
void UpgradeTabController::WriteStage(int id, int level, int stamp, bool upgrading)
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    if (IsIngredientTab()) {
        store->SetIngredientStage(id, level, stamp, upgrading);
    } else {
        store->SetMachineStage(id, level, stamp, upgrading);
    }
}

// Id 3 on the ingredient tab gives "speed_up_ingredient3". That the key exists, not its value,
// marks a delivery as already sped up. UpgradeItem deletes it, so the item's next delivery can be
// sped up again.
std::string UpgradeTabController::SpeedUpKey(int id) const
{
    return (IsIngredientTab() ? "speed_up_ingredient" : "speed_up_machine") + std::to_string(id);
}

// True while a delivery has whole seconds left. Together with IsDelivered it splits the running
// deliveries in two: with stamp 100 and duration 60, an item is delivering at 159 and delivered at
// 160. Both are false when nothing is running or the item is at kMaxLevel. A clock behind the
// stamp counts as no time elapsed.
bool UpgradeTabController::IsDelivering(int id)
{
    DataController* store = DataController::Instance(GetEngine());
    const ItemState state = Read(id);
    if (!store || !state.upgrading || state.level >= kMaxLevel) {
        return false;
    }
    const int elapsed = std::max(0, WholeNow(*store) - state.stamp);
    return state.duration - elapsed > 0;
}

bool UpgradeTabController::IsDelivered(int id)
{
    DataController* store = DataController::Instance(GetEngine());
    const ItemState state = Read(id);
    if (!store || !state.upgrading || state.level >= kMaxLevel) {
        return false;
    }
    // The claim view's rule: no time left in whole seconds.
    const int elapsed = std::max(0, WholeNow(*store) - state.stamp);
    return state.duration - elapsed <= 0;
}

// Whole seconds since the selected item's stamp, held at 0 when the clock reads earlier than the
// stamp. Once a finish button has set the stamp to 0, this is the whole clock value, so callers
// have to cope with results far above the duration.
int UpgradeTabController::CalculateTime()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || selectedId < 0) {
        return 0;
    }
    return std::max(0, static_cast<int>(store->Now() - Read(selectedId).stamp));
}

// Share of the wait that is over, from 0 to 1: 30 s of 120 s gives 0.25. A duration of 0 or less
// counts as done, which also keeps the division from being by zero.
float UpgradeTabController::PercentUpgrade()
{
    const ItemState state = Read(selectedId);
    if (state.duration <= 0) {
        return 1.0f;
    }
    return std::min(1.0f, static_cast<float>(CalculateTime()) / static_cast<float>(state.duration));
}

// First pass once the tab comes up: it settles whether videos can be offered, picks a selection,
// opens a due guide on the machine tab and starts the delivery loop. m_started is set before the
// first OnSelect, so the repaint that follows can already open mystery boxes.
void UpgradeTabController::Start()
{
    engine::Engine& engine = GetEngine();
    AdsController* ads = AdsController::Instance(engine);
    const auto* device = engine.Service<services::Device>();
    CanWatchAds = ads && ads->IsRewardVideoAdsReady() && ads->CanShowAds(kAdsPlacement) && device &&
                  device->IsInternetReachable();
    DataController* store = DataController::Instance(engine);
    services::SettingsStore* settings = Settings(engine);
    // While this is true, SetStageClickUpgrade does not offer the free finish. It is true from the
    // start on the ingredient tab, once the level given by kFreeFinishChapter and kFreeFinishLevel
    // has a state of at least 1, or when an earlier offer has been stored in the settings.
    isClickedFinishBtn = IsIngredientTab() ||
                         (store && store->GetLevelState(kFreeFinishChapter, kFreeFinishLevel) >= 1) ||
                         (settings && settings->GetInt(kClickedFinishKey, 0) == 1);
    m_started = true;
    // Selected when the tab comes up, not when it is built: the panel's dots read from a tab that never
    // shows.
    const std::vector<Tile> tiles = Tiles();
    // The recommended item first, else the first affordable unlocked one, else the first.
    const int recommended = !store ? -1
                            : IsIngredientTab() ? store->GetRecommendIngredientUpgradeId()
                                                : store->GetRecommendMachineUpgradeId();
    // A negative value means nothing is picked yet, so item ids must not be negative. The second
    // loop keeps its first match, because pick is no longer negative after it.
    int pick = -1;
    for (const Tile& tile : tiles) {
        if (tile.unlocked && tile.id == recommended) {
            pick = tile.id;
        }
    }
    for (const Tile& tile : tiles) {
        if (pick < 0 && tile.unlocked && store && tile.price <= store->Gold()) {
            pick = tile.id;
        }
    }
    // Reached when no unlocked item is recommended or affordable. The first item may be locked;
    // OnSelect accepts it all the same as long as nothing has been selected before.
    if (pick < 0 && !tiles.empty()) {
        pick = tiles.front().id;
    }
    if (pick >= 0) {
        OnSelect(pick);
    }
    if (!IsIngredientTab()) {
        OpenUpgradeGuides();
    }
    UpdateDisplayAdsBtn();
    StartSequence(DeliveryLoop());
}

// The machine has to be below level 2 and the next level in kGuideChapter exactly kGuideNextLevel.
// Gold must exceed the price: with a price of 100, 100 gold is not enough here, though
// OnClickUpgrade would accept it.
bool UpgradeTabController::IsGuideDue(const std::string& templateName, int id)
{
    DataController* store = DataController::Instance(GetEngine());
    return store && !templateName.empty() && store->GetMachineUpgradeCost(id) < store->Gold() &&
           store->GetNextLevel(kGuideChapter) == kGuideNextLevel && store->GetMachineLevel(id) < 2;
}

// Opens at most one guide. Bread goes first and passes on whether the plate guide is due too; both
// answers are worked out before a selection changes.
void UpgradeTabController::OpenUpgradeGuides()
{
    engine::Engine& engine = GetEngine();
    const bool bread = IsGuideDue(breadMachineUpgradeTemplate, kBreadId);
    const bool plate = IsGuideDue(plateMachineUpgradeTemplate, kPlateId);
    if (!bread && !plate) {
        return;
    }
    engine::Object* parent = engine.FindObject(kGuideParent);
    if (!parent) {
        LOG_WARNING << "No \"" << kGuideParent << "\" to open the upgrade guide under";
        return;
    }
    engine::Object* button = upgradeBtn.Get();
    // The guide is placed at the upgrade button, or at the tab itself when there is no button.
    const engine::Vec3 at = button ? button->Position() : GetObject().Position();
    if (bread) {
        OnSelect(kBreadId);
        BreadMachineUpgradeTutorial::Spawn(engine, breadMachineUpgradeTemplate, at, *parent, plate);
    } else {
        OnSelect(kPlateId);
        PlateUpgradeTutorial::Spawn(engine, plateMachineUpgradeTemplate, at, *parent);
    }
}

// Makes the guide from its template and hands it this tab as a MachineUpgradeController. If the
// copy has no guide panel or the tab is of another type, the copy is destroyed again so it does
// not stay behind. An empty template name means there is no guide, and nothing is logged.
void UpgradeTabController::OpenFreeFinishGuide(int id)
{
    engine::Engine& engine = GetEngine();
    if (deliveredTimeTutorial.empty()) {
        return;
    }
    engine::Object* parent = engine.FindObject(kGuideParent);
    engine::Object* copy = parent ? engine.Instantiate(deliveredTimeTutorial, parent) : nullptr;
    auto* guide = copy ? copy->GetComponentInChildren<DeliveredTimeTutorialPanel>(true) : nullptr;
    auto* tab = dynamic_cast<MachineUpgradeController*>(this);
    if (!guide || !tab) {
        LOG_WARNING << "No free-finish guide to open";
        if (copy) {
            engine.Destroy(*copy);
        }
        return;
    }
    guide->Init(*tab, id);
}

// Has no end of its own. Each round repaints the selected item's time and the tiles, so a delivery
// that runs out changes to the claim view without a press. The wait comes first, since the
// selection made in Start has already painted the tab.
engine::Sequence UpgradeTabController::DeliveryLoop()
{
    for (;;) {
        co_await engine::WaitSeconds(kDeliveryTick);
        UpdateDisplayDeliveredTime();
    }
}

// Moves the selection and repaints. A press on a locked tile gives a message and leaves the old
// selection in place.
void UpgradeTabController::OnSelect(int id)
{
    DataController* store = DataController::Instance(GetEngine());
    const bool unlocked =
        store && (IsIngredientTab() ? store->IsIngredientUnlocked(id, -1) : store->IsMachineUnlocked(id, -1));
    if (!unlocked && selectedId >= 0) {
        ShowLockedMessage();
        return;
    }
    selectedId = id;
    RefreshDetail();
}

void UpgradeTabController::ShowLockedMessage()
{
    engine::Engine& engine = GetEngine();
    const bool ingredient = IsIngredientTab();
    const std::string key = ingredient ? "unlock_ingredient_panel_message" : "unlock_machin_panel_message";
    const auto* localization = engine.Service<services::Localization>();
    // An absent key and an empty translation both fall through to the English text below.
    std::string text = localization && localization->HasKey(key) ? localization->Get(key) : std::string();
    if (text.empty()) {
        text = ingredient ? "Continue playing to unlock this ingredient" : "Continue playing to unlock this machine";
    }
    if (ItemMessagePanel* toast = engine.FindObjectOfType<ItemMessagePanel>(true)) {
        // Last among its siblings, and so drawn in front of them.
        toast->GetObject().SetAsLastSibling();
        toast->Show(text);
    }
}

// Repaints the tiles and then the detail view of the selected item; the actions come here after
// changing the store. Without a selection it does nothing, tiles included.
void UpgradeTabController::RefreshDetail()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || selectedId < 0) {
        return;
    }
    for (const Tile& tile : Tiles()) {
        RefreshTile(tile);
    }
    const int id = selectedId;
    const ItemState state = Read(id);
    const bool ingredient = IsIngredientTab();
    SetText(detailName, ingredient ? store->GetIngredientName(id) : store->GetMachineName(id));
    if (engine::Image* picture = detailPicture.Get()) {
        picture->sprite = engine::Sprite::Emoji(LevelPicture(ingredient, state.level));
    }
    const bool upgradable = state.level < kMaxLevel;
    engine::Object* button = upgradeBtn.Get();
    // This sees the visibility left by the previous refresh, as UpdateDisplayDeliveredTime sets it
    // further down.
    if (upgradable && button && button->ActiveInHierarchy()) {
        PulseButton(*button, "UpgradeBtn");
    }
    std::string figures;
    if (ingredient) {
        figures = "🪙 " + std::to_string(store->GetIngredientValue(id));
        if (upgradable) {
            figures += "  ➜  " + std::to_string(store->GetIngredientUpgradeValue(id));
        }
    } else {
        figures = "×" + std::to_string(store->GetMachineCount(id));
        if (upgradable) {
            figures += " ➜ ×" + std::to_string(store->GetNextLevelMachineCount(id));
        }
        // A work time of exactly 0 is taken as none, and the clock part is left out.
        if (store->GetMachineWorkTime(id, true) != 0.0f) {
            char work[64];
            std::snprintf(work, sizeof work, "   ⏱️ %.1fs", store->GetMachineWorkTime(id, true));
            figures += work;
            if (upgradable) {
                std::snprintf(work, sizeof work, " ➜ %.1fs", store->GetMachineNextLevelWorkTime(id));
                figures += work;
            }
        }
    }
    SetText(detailFigures, figures);
    SetText(rewardExp, upgradable ? "⭐ +" + std::to_string(state.exp) : std::string("MAX"));
    SetText(upgradePriceText, "\U0001FA99 " + std::to_string(state.price));
    if (engine::Text* price = upgradePriceText.Get()) {
        // Gold equal to the price keeps the dark colour, in line with OnClickUpgrade, which turns
        // to rubies when gold is strictly below it.
        price->color = store->Gold() < state.price ? engine::Color::Hex(0xD62828) : engine::Color::Hex(0x3D2C1E);
    }
    UpdateDisplayDeliveredTime();
    UpdateDisplayAdsBtn();
}

// Shows one of three views for the selected item: the purchase before a delivery, the progress
// while time is left, and the claim once it has run out. A locked item or one at kMaxLevel shows
// none of them. It runs from RefreshDetail and on each tick of DeliveryLoop.
void UpgradeTabController::UpdateDisplayDeliveredTime()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || selectedId < 0) {
        return;
    }
    const ItemState state = Read(selectedId);
    const bool unlocked = IsIngredientTab() ? store->IsIngredientUnlocked(selectedId, -1)
                                            : store->IsMachineUnlocked(selectedId, -1);
    if (state.level >= kMaxLevel || !unlocked) {
        SetShown(upgradeBeforeObject, false);
        SetShown(upgradingObject, false);
        SetShown(upgradeAfterObject, false);
    } else if (!state.upgrading) {
        SetShown(upgradeBeforeObject, true);
        SetShown(upgradingObject, false);
        SetShown(upgradeAfterObject, false);
        SetText(deliveredTimeTotalText, "🚚 " + ToolHelper::GetTextTime(state.duration, false));
    } else {
        SetShown(upgradeBeforeObject, false);
        deliveredTimeTotal = state.duration;
        // Goes below 0 once the delivery is overdue. The text is clamped to 0 for that reason, and
        // FinishCost clamps for itself.
        deliveredTime = state.duration - CalculateTime();
        const float fraction = PercentUpgrade();
        if (engine::Object* bar = progressMask.Get()) {
            if (auto* rect = bar->GetComponent<engine::RectTransform>()) {
                // Width and position change together so that, with a centred pivot, the bar's left
                // edge stays put. At a fraction of 0.25 the bar is a quarter of kBarWidth wide and
                // its centre lies 0.375 of kBarWidth to the left.
                rect->sizeDelta = {fraction * kBarWidth, rect->sizeDelta.y};
                rect->SetAnchoredPosition({(fraction - 1.0f) * kBarWidth * 0.5f, rect->AnchoredPosition().y});
            }
        }
        SetText(deliveredTimeText, "🚚 " + ToolHelper::GetTextTime(std::max(0, deliveredTime), false));
        SetText(finishCostText, "💎 " + std::to_string(FinishCost(deliveredTime)));
        SetShown(upgradingObject, deliveredTime > 0);
        SetShown(upgradeAfterObject, deliveredTime <= 0);
        if (deliveredTime <= 0) {
            // Repeated on each tick while a finished delivery is selected, so the panel's icon
            // follows without a press.
            UpdateNotiIcon();
        }
    }
    for (const Tile& tile : Tiles()) {
        RefreshTile(tile);
    }
}

// Offers the video when Start found one ready and the selected item's delivery has not been sped
// up yet. CanWatchAds is not worked out again here. The finish button moves aside to
// kFinishXWithVideo while the video button is shown and returns to 0 when it is not.
void UpgradeTabController::UpdateDisplayAdsBtn()
{
    services::SettingsStore* settings = Settings(GetEngine());
    const bool shown = CanWatchAds && selectedId >= 0 && !(settings && settings->HasKey(SpeedUpKey(selectedId)));
    SetShown(speedUpBtn, shown);
    if (engine::Object* finish = finishBtn.Get()) {
        if (auto* rect = finish->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({shown ? kFinishXWithVideo : 0.0f, rect->AnchoredPosition().y});
        }
    }
}

// The panel is looked up on each call rather than kept; without one in the scene nothing happens.
void UpgradeTabController::UpdateNotiIcon()
{
    if (auto* panel = GetEngine().FindObjectOfType<DetailPanelController>(true)) {
        panel->UpdateNotiIcon();
    }
}

// --- Actions ---

void UpgradeTabController::OnClickUpgrade()
{
    // Takes the payment and starts the delivery; the level does not change until the claim. Enough
    // gold is taken at once. Otherwise UpgradeWithRubyPanel deals with the payment, and the
    // delivery starts from its callback.
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || selectedId < 0) {
        return;
    }
    const ItemState state = Read(selectedId);
    // One purchase per delivery: a press on a stale button buys nothing.
    if (state.upgrading || state.level >= kMaxLevel) {
        RefreshDetail();
        return;
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx("reward");
    }
    if (engine::Object* button = upgradeBtn.Get()) {
        PulseButton(*button, "UpgradeBtn");
    }
    const std::string source = IsIngredientTab() ? "upgrade.ingredient" : "upgrade.machine";
    if (store->Gold() < state.price) {
        auto* cover = engine.FindObjectOfType<UpgradeWithRubyPanel>(true);
        if (!cover) {
            LOG_WARNING << "No ruby cover in the scene; the upgrade waits for gold";
            return;
        }
        // Weak, because the tab can be destroyed while the cover is open. The id, the kind and the
        // engine are captured separately, since a tab that has gone can no longer be asked for
        // them.
        engine::WeakRef<UpgradeTabController> self(this);
        const int id = selectedId;
        const bool ingredient = IsIngredientTab();
        engine::Engine* running = &engine;
        // The cover has taken the rubies by now: the delivery starts even when the tab has gone meanwhile.
        cover->Init(state.price, [self, id, ingredient, running] {
            if (UpgradeTabController* tab = self.Get()) {
                // The selection may have moved while the cover was open, so the item that was paid
                // for is put back first.
                tab->selectedId = id;
                tab->SetStageClickUpgrade();
                return;
            }
            BeginDelivery(*running, ingredient, id);
        }, source);
        return;
    }
    // Has to come before SetStageClickUpgrade, which saves through BeginDelivery; taken
    // afterwards, the gold would be missing from that save.
    store->SetGold(store->Gold() - state.price);
    SetStageClickUpgrade();
    FirebaseServiceController::TrackingSpendGold(engine, source, state.price);
}

// The common last step of both ways to pay: it starts the delivery and repaints. The price is not
// checked here, so callers must have settled it before.
void UpgradeTabController::SetStageClickUpgrade()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || selectedId < 0) {
        return;
    }
    const ItemState state = Read(selectedId);
    BeginDelivery(engine, IsIngredientTab(), selectedId);
    // The first delivery bought for a machine at level 2 or above swaps the paid finish button for
    // the free one. The setting is stored when the offer is made, not when it is used, so a tab
    // built later does not offer it again.
    if (!isClickedFinishBtn && state.level >= 2) {
        isClickedFinishBtn = true;
        if (services::SettingsStore* settings = Settings(engine)) {
            settings->SetInt(kClickedFinishKey, 1);
        }
        SetShown(freeFinishBtn, true);
        SetShown(finishBtn, false);
        if (!IsIngredientTab()) {
            OpenFreeFinishGuide(selectedId);
        }
    }
    RefreshDetail();
}

// Ends the wait for rubies without raising the level. The stamp of 0 makes the delivery count as
// run out, as long as the clock reads at least the duration, and the player still has to claim it.
void UpgradeTabController::OnClickFinishBtn()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || selectedId < 0 || !IsDelivering(selectedId)) {
        return;
    }
    const ItemState state = Read(selectedId);
    // The time left at the tap, not as last shown.
    const int remaining = state.duration - CalculateTime();
    const int cost = FinishCost(remaining);
    if (store->Ruby() < cost) {
        if (auto* need = engine.FindObjectOfType<NeedRubyPanel>(true)) {
            // The panel gets the shortfall, not the cost: a cost of 4 with 1 ruby in hand asks for
            // 3. Nothing is spent.
            need->Init(cost - store->Ruby());
        }
        return;
    }
    store->SetRuby(store->Ruby() - cost);
    WriteStage(selectedId, state.level, 0, true);
    store->SaveData(false);
    FirebaseServiceController::TrackingSpendRuby(engine, "finish.delivered", cost);
    RefreshDetail();
}

void UpgradeTabController::OnClickSpeedUpBtn()
{
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads || selectedId < 0) {
        return;
    }
    // Kept from the press, since the selection may change while the video runs.
    const int id = selectedId;
    // The video may end after the tab is gone; the halving then is dropped with it.
    ads->ShowVideoReward(*this, [this, id] {
        selectedId = id;
        OnEarnReward();
    }, [] {});
}

// Checks everything again after the video, because the delivery may have run out or been finished
// while it played. In that case nothing is written.
void UpgradeTabController::OnEarnReward()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    services::SettingsStore* settings = Settings(engine);
    if (!store || selectedId < 0 || !IsDelivering(selectedId) || (settings && settings->HasKey(SpeedUpKey(selectedId)))) {
        return;
    }
    if (AdsController* ads = AdsController::Instance(engine)) {
        ads->OnWatchAdsCompleted(kAdsPlacement);
    }
    if (settings) {
        // Written before RefreshDetail, which hides the video button when it finds this key.
        settings->SetInt(SpeedUpKey(selectedId), 1);
    }
    const ItemState state = Read(selectedId);
    const int remaining = state.duration - CalculateTime();
    // Moving the stamp back by half of what is left halves the wait, with the duration unchanged.
    // With a duration of 600 and 200 elapsed, 400 are left; the stamp moves back 200, so 200
    // remain. An odd rest rounds in favour of waiting: of 5 s, 2 are taken off.
    WriteStage(selectedId, state.level, state.stamp - remaining / 2, true);
    store->SaveData(false);
    RefreshDetail();
}

// Ends the wait with the same stamp of 0 as the paid finish, but at no cost, and then puts the
// paid button back in its place.
void UpgradeTabController::OnClickFreeFinishBtn()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || selectedId < 0 || !IsDelivering(selectedId)) {
        return;
    }
    WriteStage(selectedId, Read(selectedId).level, 0, true);
    store->SaveData(false);
    SetShown(freeFinishBtn, false);
    SetShown(finishBtn, true);
    RefreshDetail();
}

// Hands a finished delivery to the box; the level rises in UpgradeItem, called back when the box
// has played out. If the tab is destroyed before that, the callback does nothing and the stored
// delivery is left as it was.
void UpgradeTabController::OnClickClaim()
{
    engine::Engine& engine = GetEngine();
    if (selectedId < 0 || !IsDelivered(selectedId)) {
        return;
    }
    auto* box = engine.FindObjectOfType<ItemDeliveredPanelController>(true);
    if (!box) {
        LOG_WARNING << "No delivered-item box in the scene; the delivery waits";
        return;
    }
    // An open box belongs to a claim still in progress, and another Init would replace that
    // claim's callback.
    if (box->IsOpen()) {
        return;
    }
    const ItemState state = Read(selectedId);
    engine::Image* picture = detailPicture.Get();
    const engine::Vec3 target = picture ? picture->GetObject().Position() : GetObject().Position();
    engine::WeakRef<UpgradeTabController> self(this);
    const int id = selectedId;
    // Shows the level being claimed, one above the present one. IsDelivered has ruled out
    // kMaxLevel, so the sum stays within the range.
    box->Init(LevelPicture(IsIngredientTab(), state.level + 1), target, [self, id] {
        if (UpgradeTabController* tab = self.Get()) {
            tab->selectedId = id;
            tab->UpgradeItem();
        }
    });
}

// Completes the claim. IsDelivered is asked again because the box took time to play, and a
// delivery already claimed fails that check: WriteStage clears the upgrading flag.
void UpgradeTabController::UpgradeItem()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store || selectedId < 0 || !IsDelivered(selectedId)) {
        return;
    }
    const int id = selectedId;
    // Taken before WriteStage, so the experience and price used below belong to the level being
    // left and not to the new one.
    const ItemState state = Read(id);
    if (auto* menu = engine.FindObjectOfType<MainMenuController>()) {
        const engine::Text* exp = rewardExp.Get();
        const engine::Vec3 from = exp ? exp->GetObject().Position() : GetObject().Position();
        menu->IncreaseExp(from.x, from.y, from.z, state.exp);
    }
    store->SetExperience(store->Experience() + state.exp);
    WriteStage(id, state.level + 1, 0, false);
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        // Read again after the write, so the message carries the new level next to the price of
        // the upgrade just finished.
        const int level = Read(id).level;
        bus->SendMessage(Message(IsIngredientTab() ? PanlarkMessageType::OnUpgradeIngredient
                                                   : PanlarkMessageType::OnUpgradeMachine,
                                 {level, state.price}));
    }
    store->SaveData(true);
    UpdateNotiIcon();
    if (services::SettingsStore* settings = Settings(engine)) {
        settings->DeleteKey(SpeedUpKey(id));
    }
    StartSequence(DelayUpgrade());
}

// The store is already up to date here; just the sound and the full repaint wait, for
// kClaimEffectDelay on the machine tab and 0 seconds on the ingredient tab. A tick of DeliveryLoop
// may repaint the tiles sooner.
engine::Sequence UpgradeTabController::DelayUpgrade()
{
    co_await engine::WaitSeconds(IsIngredientTab() ? 0.0 : kClaimEffectDelay);
    if (AudioController* audio = AudioController::Instance(GetEngine())) {
        audio->PlaySfx("upgrade");
    }
    RefreshDetail();
}

}  // namespace game
