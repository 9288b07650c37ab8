/*
 * Turns game events into achievement progress. Most hooks translate their event into an
 * achievement id and pass it to AddAchivementProgress, which finds the saved entry through
 * GetAchivementData and Progress in the data store; CheckAchivementWinAllChapter changes its entry
 * directly. The configured table is kept apart from that progress and supplies the targets and
 * rewards, with idDone of the saved entry choosing the tier. LoadDefaultAchievement has to run
 * before the table is of use: until then targets and rewards read 0 and no notification is raised.
 */
#include "game/retention/AchivementController.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "game/core/LongLivedInstance.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace game {
namespace {

using ID = AchivementID;

struct FoodAchivementEntry {
    int foodId;
    ID achivement;
};

// The dish groups: a served dish of a group advances its achievement and the count of all listed dishes.
constexpr std::array<FoodAchivementEntry, 24> kFoodAchivements{{
    {1100, ID::Achivement_1}, {1105, ID::Achivement_1}, {1115, ID::Achivement_1},  {1130, ID::Achivement_1},
    {1165, ID::Achivement_1}, {1000, ID::Achivement_3}, {2106, ID::Achivement_4},  {2113, ID::Achivement_4},
    {2114, ID::Achivement_4}, {2121, ID::Achivement_4}, {2000, ID::Achivement_5},  {2231, ID::Achivement_6},
    {2263, ID::Achivement_6}, {2300, ID::Achivement_7}, {3100, ID::Achivement_8},  {3111, ID::Achivement_8},
    {3112, ID::Achivement_8}, {3125, ID::Achivement_8}, {3126, ID::Achivement_8},  {3216, ID::Achivement_9},
    {3233, ID::Achivement_9}, {3251, ID::Achivement_9}, {3000, ID::Achivement_10}, {3300, ID::Achivement_10},
}};
constexpr ID kServedDishesAchivement = ID::Achivement_0;

// Links a usable item to the achievement that its use in a won level advances.
struct ItemAchivement {
    int itemId;
    ID achivement;
};

// Boosters and continues whose use in a won level counts.
constexpr std::array<ItemAchivement, 5> kItemAchivements{{
    {100000, ID::Achivement_12},
    {110000, ID::Achivement_13},
    {120000, ID::Achivement_14},
    {100100, ID::Achivement_20},
    {100200, ID::Achivement_21},
}};

// Ordered by combo length, starting at kFirstComboAchivement: combo 3 is index 0 and combo 5 is
// index 2. Inserting an id in the middle would shift the combos after it.
constexpr std::array<ID, 3> kComboAchivements{ID::Achivement_17, ID::Achivement_18, ID::Achivement_19};
constexpr int kFirstComboAchivement = 3;

// A table is usable when it is an object whose "Achivement" is a list.
std::optional<AchivementDataDefaults> ReadTable(const std::optional<std::string>& text, std::string_view what)
{
    // An absent text gives no table and no log line here; the caller reports the fallback.
    if (!text) {
        return std::nullopt;
    }
    const std::optional<json::Json> parsed = json::Parse(*text, what);
    // The order matters: the key may only be indexed once the value is known to be an object that
    // contains it.
    if (!parsed || !parsed->is_object() || !parsed->contains("Achivement") || !(*parsed)["Achivement"].is_array()) {
        LOG_WARNING << "The " << what << " is not an achievement table";
        return std::nullopt;
    }
    AchivementDataDefaults table;
    table.ReadJson(*parsed);
    return table;
}

// The configured value of tier `tier`, or 0 with a log line when the table has no such entry.
int TierValue(const std::vector<int>& values, int tier, const std::string& id, const char* what)
{
    // An entry with all tiers claimed ends up here: with three values, tier 3 is out of range and
    // yields 0.
    if (tier < 0 || tier >= static_cast<int>(values.size())) {
        LOG_WARNING << "Achievement " << id << " has no " << what << " for tier " << tier << "; 0 is used";
        return 0;
    }
    return values[static_cast<std::size_t>(tier)];
}

}  // namespace

AchivementController* AchivementController::Instance(engine::Engine& engine)
{
    return engine.Instance<AchivementController>();
}

void AchivementController::Start()
{
    ClaimLongLivedInstance(*this, "achievement service");
}

void AchivementController::LoadDefaultAchievement()
{
    using Source = FirebaseServiceController::ConfigSource;
    engine::Engine& engine = GetEngine();
    std::optional<AchivementDataDefaults> table =
        ReadTable(FirebaseServiceController::GetAchivement(engine, Source::Remote), "achievement configuration");
    // Absent text, broken JSON and a wrong shape all arrive as an empty optional, so one check
    // covers every reason to fall back.
    if (!table) {
        LOG_WARNING << "Reading the built-in achievement table instead";
        table = ReadTable(FirebaseServiceController::GetAchivement(engine, Source::BuiltIn),
                          "built-in achievement configuration");
    }
    if (!table) {
        LOG_ERROR << "No achievement table could be read; achievements stay empty";
        // An empty table replaces whatever was loaded before, and it gives the move below a value
        // to take.
        table.emplace();
    }
    m_achivementDataDefaults = std::move(*table);
}

// Takes only the ids from the configured table; the value and the claimed tiers start from their
// member defaults of 0. Called before the table is loaded, it returns an empty list.
AchivementDatas AchivementController::GetDefaultAchievement() const
{
    AchivementDatas datas;
    datas.ListAchivementData.reserve(m_achivementDataDefaults.Achivement.size());
    for (const AchivementDataDefault& entry : m_achivementDataDefaults.Achivement) {
        datas.ListAchivementData.emplace_back(entry.id);
    }
    return datas;
}

// The returned pointer refers to the store's own record, so changes through it are changes to the
// player's progress. The store is looked up on each call and the pointer is not kept.
AchivementDatas* AchivementController::Progress()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        LOG_WARNING << "No progress store runs; the achievement change is dropped";
        return nullptr;
    }
    return &store->GetAchievementData();
}

// Asks the store directly instead of through Progress, which is not const and logs when the store
// is missing.
int AchivementController::GetAchivementCount() const
{
    DataController* store = DataController::Instance(GetEngine());
    return store ? static_cast<int>(store->GetAchievementData().ListAchivementData.size()) : 0;
}

// The pointer goes into the saved vector, and a later call that appends another id may reallocate
// it. Use the entry before looking up a different one, as OnServeFood does by making two separate
// calls.
AchivementData* AchivementController::GetAchivementData(AchivementID id)
{
    AchivementDatas* progress = Progress();
    if (!progress) {
        return nullptr;
    }
    const std::string name = AchivementIDName(id);
    std::vector<AchivementData>& list = progress->ListAchivementData;
    // Entries are matched by name, not position, so the saved order may differ from the configured
    // order.
    auto it = std::find_if(list.begin(), list.end(), [&](const AchivementData& entry) { return entry.id == name; });
    if (it != list.end()) {
        return &*it;
    }
    LOG_INFO << "No saved progress for " << name << "; a new entry starts at 0";
    list.emplace_back(name);
    return &list.back();
}

const AchivementDataDefault* AchivementController::GetAchivementDataDefault(AchivementID id) const
{
    const std::string name = AchivementIDName(id);
    for (const AchivementDataDefault& entry : m_achivementDataDefaults.Achivement) {
        if (entry.id == name) {
            return &entry;
        }
    }
    return nullptr;
}

// A read can change the record: an id without a saved entry gets one at 0, which is why this is
// not const.
int AchivementController::GetCurrentAchivementValue(AchivementID id)
{
    const AchivementData* entry = GetAchivementData(id);
    return entry ? entry->CurrentValue : 0;
}

int AchivementController::GetAchivementReward(AchivementID id)
{
    const AchivementData* entry = GetAchivementData(id);
    const AchivementDataDefault* config = GetAchivementDataDefault(id);
    if (!entry || !config) {
        LOG_WARNING << "Achievement " << AchivementIDName(id) << " is not configured; its reward reads 0";
        return 0;
    }
    // idDone counts the claimed tiers, so it is also the index of the next one: after one claim,
    // Reward[1] is read.
    return TierValue(config->Reward, entry->idDone, config->id, "reward");
}

int AchivementController::GetAchivementTarget(AchivementID id)
{
    const AchivementData* entry = GetAchivementData(id);
    const AchivementDataDefault* config = GetAchivementDataDefault(id);
    if (!entry || !config) {
        LOG_WARNING << "Achievement " << AchivementIDName(id) << " is not configured; its target reads 0";
        return 0;
    }
    return TierValue(config->Target, entry->idDone, config->id, "target");
}

// Only CurrentValue moves here. It is not capped at a target, and idDone is left alone, so
// progress beyond one tier already counts towards the next.
void AchivementController::AddAchivementProgress(AchivementID id, int count)
{
    AchivementData* entry = GetAchivementData(id);
    if (!entry) {
        return;
    }
    if (id == AchivementID::Achivement_2 && count == 0) {
        entry->CurrentValue = 0;  // a lost level ends the winning streak
        return;
    }
    entry->CurrentValue += count;
}

void AchivementController::OnWinUseItems(const std::vector<int>& itemIds)
{
    // Walking the table instead of the used items makes duplicates harmless: two uses of 100000 in
    // the list still add 1.
    for (const ItemAchivement& item : kItemAchivements) {
        if (std::find(itemIds.begin(), itemIds.end(), item.itemId) != itemIds.end()) {
            AddAchivementProgress(item.achivement, 1);
        }
    }
}

// CurrentValue is the number of full rounds counted so far. A further round counts when every
// level has reached at least one stage more than that, and one call adds at most one round.
void AchivementController::CheckAchivementWinAllChapter(int ResID)
{
    if (ResID < kFirstRoundRestaurant || ResID > kLastRoundRestaurant) {
        return;
    }
    // Restaurant 2 gives "Achivement_24". The name is parsed back to an id, and a name that is not
    // a known id ends in the return below.
    const std::optional<AchivementID> id =
        ParseAchivementID("Achivement_" + std::to_string(ResID + kRoundAchivementOffset));
    DataController* store = DataController::Instance(GetEngine());
    AchivementData* entry = id ? GetAchivementData(*id) : nullptr;
    // With all three tiers claimed there is nothing left to count towards, so the value stays as
    // it is.
    if (!store || !entry || entry->idDone > AchivementData::kTierCount - 1) {
        return;
    }
    const RestaurantData* restaurant = store->GetRestaurantById(ResID);
    if (!restaurant) {
        LOG_WARNING << "Restaurant " << ResID << " is not configured; its rounds of stages are not counted";
        return;
    }
    // The rounds are read as they stand: the stage this very win earns is credited by the menu afterwards.
    const int levelCount = restaurant->TotalLevels();
    for (int level = 1; level <= levelCount; ++level) {
        // With 1 round counted, every level needs state 2 or more; a single level still at 1 ends
        // the check without a change.
        if (store->GetLevelState(ResID, level) < entry->CurrentValue + 1) {
            return;
        }
    }
    entry->CurrentValue += 1;
}

void AchivementController::OnDoCombo(int combo)
{
    // The index is kept signed so that combo 2 gives -1 and is refused before the cast. Combo 6
    // gives 3, just past the table, and is ignored as well.
    const int index = combo - kFirstComboAchivement;
    if (index < 0 || index >= static_cast<int>(kComboAchivements.size())) {
        return;
    }
    AddAchivementProgress(kComboAchivements[static_cast<std::size_t>(index)], 1);
}

// Dish 2113 adds 1 to Achivement_4 and 1 to the served-dish total, whereas a dish outside the
// table leaves both untouched.
void AchivementController::OnServeFood(int foodId)
{
    const std::optional<AchivementID> group = FoodAchivement(foodId);
    if (!group) {
        return;
    }
    AddAchivementProgress(*group, 1);
    AddAchivementProgress(kServedDishesAchivement, 1);
}

void AchivementController::OnCustomerServed()
{
    AddAchivementProgress(AchivementID::Achivement_15, 1);
}

// Counts the calls and not the coins: a gain of 500 adds 1, the same as a gain of 5.
void AchivementController::OnEarnCoin(int /*amount*/)
{
    AddAchivementProgress(AchivementID::Achivement_16, 1);
}

void AchivementController::OnCollectLike()
{
    AddAchivementProgress(AchivementID::Achivement_22, 1);
}

// Reads the saved list directly, so unlike the target and reward getters it never appends an
// entry.
bool AchivementController::CheckAchivementNotification()
{
    const AchivementDatas* progress = Progress();
    if (!progress) {
        return false;
    }
    const std::vector<AchivementData>& list = progress->ListAchivementData;
    const std::size_t count = std::min(list.size(), m_achivementDataDefaults.Achivement.size());
    for (std::size_t i = 0; i < count; ++i) {
        const AchivementData& entry = list[i];
        if (entry.idDone > AchivementData::kTierCount - 1) {
            continue;
        }
        const std::optional<AchivementID> id = ParseAchivementID(entry.id);
        const AchivementDataDefault* config = id ? GetAchivementDataDefault(*id) : nullptr;
        // The size check also keeps the index below in range when an entry has fewer targets than
        // tiers.
        if (!config || entry.idDone >= static_cast<int>(config->Target.size())) {
            continue;  // nothing to claim without a configured target
        }
        // With targets 10, 50 and 100 and one tier claimed, a value of 50 is enough. One claimable
        // tier answers the question, so the search stops there.
        if (entry.CurrentValue >= config->Target[static_cast<std::size_t>(entry.idDone)]) {
            return true;
        }
    }
    return false;
}

std::optional<AchivementID> AchivementController::FoodAchivement(int foodId)
{
    for (const FoodAchivementEntry& entry : kFoodAchivements) {
        if (entry.foodId == foodId) {
            return entry.achivement;
        }
    }
    return std::nullopt;
}

}  // namespace game
