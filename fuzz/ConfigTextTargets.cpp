// The configuration texts, as a remote value or a built-in file: each is read as its record, the record is
// written and read again (it must read back to itself), and its lookups are asked about every id it holds
// and levels and stages just outside their range.
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/FuzzWorld.h"
#include "game/data/ConfigLookup.h"
#include "game/data/DataController.h"
#include "game/data/DeviceIdData.h"
#include "game/data/ExtraJobData.h"
#include "game/data/GameData.h"
#include "game/data/ItemsData.h"
#include "game/data/JsonFields.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/RestaurantData.h"
#include "game/data/VersionApp.h"
#include "game/retention/AchivementController.h"
#include "game/retention/AchivementID.h"
#include "platform/engine/Random.h"
#include "platform/services/FakeBackEnd.h"

namespace fuzz {

namespace {

// Levels and stage counts a record is asked about: its range and one step beyond each end.
constexpr int kFirstProbe = -1;
// The probe loops include this value, so with kFirstProbe they ask about -1, 0, 1, 2, 3 and 4.
constexpr int kLastProbe = 4;

// Gives the compact JSON text of a record. ReadChecked and LevelConfig compare these texts instead
// of the records, so a field that WriteJson leaves out is not compared.
template <typename Record>
std::string Written(const Record& record)
{
    game::json::Json object = game::json::Json::object();
    record.WriteJson(object);
    // An indent of -1 puts everything on one line. The replace handler turns invalid UTF-8 into
    // the replacement character; the default handler would throw on a fuzzed string holding such
    // bytes.
    return object.dump(-1, ' ', false, game::json::Json::error_handler_t::replace);
}

// The record of `text`, checked to survive writing and reading again.
template <typename Record>
std::optional<Record> ReadChecked(std::string_view text)
{
    // A refused text is an ordinary outcome, not a broken property: the caller gets nullopt and
    // ends its run there.
    std::optional<Record> record = Record::FromJson(text, "fuzz input");
    if (!record) {
        return std::nullopt;
    }
    // The comparison starts from this first written text, not from the input, so spacing in the
    // input cannot count as a difference. Reading it back must succeed and writing that result
    // must give the same bytes.
    const std::string written = Written(*record);
    const std::optional<Record> again = Record::FromJson(written, "fuzz input written again");
    Require(again.has_value(), "a configuration record, once written, is refused on reading");
    Require(Written(*again) == written, "a configuration record reads back differently from what was written");
    return record;
}

// The text as the remote value of `key`, for the readers inside the long-lived services.
void SetRemote(FuzzWorld& world, const std::string& key, std::string_view text)
{
    // The pointer is null in a world made with the local back end, so callers must pass the world
    // that Get() returns by default. The value stays set for later inputs until it is replaced.
    world.FakeBackEnd()->SetActiveValue(key, std::string(text));
}

}  // namespace

void RestaurantConfig(std::string_view text)
{
    const std::optional<game::RestaurantData> record = ReadChecked<game::RestaurantData>(text);
    if (!record) {
        return;
    }
    // The lookups' results are dropped on purpose: what is tested here is that they return at all
    // for whatever numbers and lists the text held.
    record->TotalLevels();
    for (int level = kFirstProbe; level <= kLastProbe; ++level) {
        // The ids come from the record itself, so each lookup is asked about an id that is listed,
        // with only the level going out of range. An id listed twice is simply asked about twice.
        for (const game::MachineData& machine : record->machines) {
            record->GetMachineName(machine.id);
            record->GetWorkTime(machine.id, level);
            record->GetNextLevelWorkTime(machine.id, level);
            record->GetMachineCount(machine.id, level);
            record->GetNextLevelMachineCount(machine.id, level);
            record->GetMachineUpgradeCost(machine.id, level);
            record->GetMachineUpgradeExp(machine.id, level);
            record->GetMachineDeliveredTime(machine.id, level);
        }
        for (const game::IngredientData& ingredient : record->ingredients) {
            record->GetIngredientName(ingredient.id);
            record->GetCurrentIngredientValue(ingredient.id, level);
            record->GetUpgradeIngredientValue(ingredient.id, level);
            record->GetIngredientUpgradeCost(ingredient.id, level);
            record->GetIngredientUpgradeExp(ingredient.id, level);
            record->GetIngredientDeliveredTime(ingredient.id, level);
        }
        // Ignores the id it is given, so every machine and ingredient is reported at the level of
        // this round.
        const auto atLevel = [level](int) { return level; };
        record->GetRecommendUpgradeId(atLevel, atLevel);
    }
    for (const game::FoodRecipe& food : record->foods) {
        record->GetFood(food.foodId);
    }

    // A new save over this restaurant, as the store builds one.
    FuzzWorld& world = FuzzWorld::Get();
    // The fuzzed restaurant is the only one in the list, while the items come from the store's
    // loaded configuration.
    const std::vector<game::RestaurantData> restaurants{*record};
    game::GameData save(world.Store().itemsData, restaurants, {}, 0.0, {});
    // Merges the same configuration into the save just built from it, which runs the update path
    // as well as the constructor. The save is a local object, so the store's live record needs no
    // restoring afterwards.
    save.UpdateGameData(world.Store().itemsData, restaurants, {}, {});
}

void LevelConfig(std::string_view text)
{
    // Record::FromJson is the path with the quick reader; ReadRecord below reads the same text
    // without it.
    const std::optional<game::LevelData> record = ReadChecked<game::LevelData>(text);
    // Level texts of the usual shape take a quick reader: it must read every text as the general one does.
    const std::optional<game::LevelData> general = game::config::ReadRecord<game::LevelData>(text, "fuzz input");
    // Both readers must accept or both refuse. This also makes it valid to dereference the general
    // result further down, where only the first one has been tested for a value.
    Require(record.has_value() == general.has_value(), "the quick level reader and the general one disagree");
    if (!record) {
        return;
    }
    // Agreeing on acceptance is not enough: a quick reader that skipped or misread a field would
    // show up here as a different written text.
    Require(Written(*record) == Written(*general), "the quick level reader reads another record");
    for (int stage = kFirstProbe; stage <= kLastProbe; ++stage) {
        record->ObjectiveType(stage);
        record->Objective(stage);
        record->LimitType(stage);
        record->Limit(stage);
        record->ConditionType(stage);
        record->GetRewardExperience(stage);
        record->GetCurrentWave(stage);
        record->GetFoodSpawnPercent(stage);
        record->GetCustomerSpeed(stage);
        record->GetCustomerAppearInterval(stage);
        // Asks for the tiers -1, 0 and 1 at each stage, so the two arguments go out of range both
        // separately and together.
        for (int tier = -1; tier <= 1; ++tier) {
            record->GetCustomerWaitTime(stage, tier);
        }
        record->IsKeyGranted(stage);
        record->IsJustGrantKey(stage);
    }
    // Waves have their own upper bound, and the loop includes kWaveVariants itself.
    for (int wave = kFirstProbe; wave <= game::LevelData::kWaveVariants; ++wave) {
        record->GetWave(wave);
    }
}

void ItemConfig(std::string_view text)
{
    const std::optional<game::ItemsData> record = ReadChecked<game::ItemsData>(text);
    if (!record) {
        return;
    }
    // Created anew with the same argument for each input, so a failing input draws the same
    // numbers when it is replayed.
    engine::Random random(1);
    for (int stages = 0; stages <= 3; ++stages) {
        // Answers the same stage count whatever it is asked about, so unlocking is tried with 0,
        // 1, 2 and 3 stages in turn.
        const auto stageCount = [stages](int, int) { return stages; };
        for (const game::ItemData& item : record->items) {
            record->GetItemName(item.id);
            record->GetItemCost(item.id);
            record->IsItemUnlock(item.id, stageCount);
        }
        // Also runs when the item list is empty or nothing is unlocked, since it stands outside
        // the item loop. The generator carries on from round to round.
        record->GetRandomItemId(stageCount, random);
    }
    record->GetAllItemIds();

    // The item states of a new save and of a merged one.
    const std::vector<game::RestaurantData> none;
    // Passing no restaurants leaves the item list as the only fuzzed part that shapes this save.
    game::GameData save(*record, none, {}, 0.0, {});
    save.UpdateGameData(*record, none, {}, {});
}

void DeviceIdConfig(std::string_view text)
{
    const std::optional<game::DeviceIdData> record = ReadChecked<game::DeviceIdData>(text);
    if (!record) {
        return;
    }
    for (const std::string& id : record->deviceId) {
        // The two sides must differ: a listed id such as "abc" has to be recognised, while an
        // empty entry in the list has to be refused.
        Require(id.empty() != record->CheckDeviceId(id), "a listed device id is not recognised");
    }
    // Asked separately because the loop reaches the empty id only when the list happens to contain
    // one.
    Require(!record->CheckDeviceId(""), "an empty device id is recognised");
}

void ExtraJobConfig(std::string_view text)
{
    const std::optional<game::ExtraJobData> record = ReadChecked<game::ExtraJobData>(text);
    if (!record) {
        return;
    }
    // Asks only about pairs of chapter and id that the record lists; chapters without a job are
    // not tried.
    for (const game::ExtraJob& job : record->ExtraJobs) {
        record->IsExtraJob(job.chapter, job.id);
        record->GetExtraJobId(job.chapter);
        record->GetRewardExtraJob(job.chapter, job.id);
    }
}

void VersionConfig(std::string_view text)
{
    const std::optional<game::VersionApp> record = ReadChecked<game::VersionApp>(text);
    if (!record) {
        return;
    }
    // Either string may be any text the configuration held. Both orders against the game's own
    // version only have to return; the one required property is that a version never counts as
    // newer than itself.
    for (const std::string& published : {record->androidVersion, record->iosVersion}) {
        game::DataController::IsNewerVersion(GAME_VERSION, published);
        game::DataController::IsNewerVersion(published, GAME_VERSION);
        Require(!game::DataController::IsNewerVersion(published, published), "a version is newer than itself");
    }
}

void AchievementConfig(std::string_view text)
{
    FuzzWorld& world = FuzzWorld::Get();
    // The value must be set before LoadDefaultAchievement, which builds the table the calls below
    // work on.
    SetRemote(world, "achivement_datas", text);
    game::AchivementController& achievements = world.Achievements();
    achievements.LoadDefaultAchievement();
    // The live record meets the new table as a loaded save does.
    game::GameData& record = world.Store().gameData;
    // This changes the store shared by all inputs of the process, which is why the start record is
    // put back at the end.
    record.achivementDatas = achievements.GetDefaultAchievement();
    for (int value = 0; value < game::kAchivementIDCount; ++value) {
        // Values that map to no id are skipped, so the controller is asked only about valid ones.
        if (const std::optional<game::AchivementID> id = game::AchivementIDFromValue(value)) {
            achievements.GetAchivementDataDefault(*id);
            achievements.GetCurrentAchivementValue(*id);
            achievements.GetAchivementReward(*id);
            achievements.GetAchivementTarget(*id);
            // Reward and target are asked for again after this large step, because progress may
            // have moved the achievement on to another stage.
            achievements.AddAchivementProgress(*id, 1000);
            achievements.GetAchivementReward(*id);
            achievements.GetAchivementTarget(*id);
        }
    }
    achievements.CheckAchivementNotification();
    achievements.GetAchivementCount();
    // `record` is a reference, so this assignment restores the store's own record in place. The
    // table is then reloaded without this input's text, and the analytics are cleared last so that
    // whatever the reload recorded goes too.
    record = world.StartRecord();
    SetRemote(world, "achivement_datas", "");
    achievements.LoadDefaultAchievement();
    world.ClearAnalytics();
}

void PlayerClassifyConfig(std::string_view text)
{
    FuzzWorld& world = FuzzWorld::Get();
    SetRemote(world, "player_classify_data", text);
    game::PlayerClassifyController& classify = world.Classify();
    // Reads the value set just above, so the getters that follow answer from this input.
    classify.LoadData();
    classify.GetPlayerClassifyLevel();
    classify.GetAdsSettings();
    classify.GetAdsFullCondition();
    // Tries 5 amounts with 4 key counts, 20 pairs in all, against the thresholds just loaded,
    // including the pair where both are zero.
    for (const float spent : {0.0f, 0.01f, 1.0f, 6.0f, 25.0f}) {
        for (const int keys : {0, 15, 30, 100}) {
            game::PlayerClassifyController::ClassifyLevel(spent, keys, classify.playerClassifyData());
        }
    }
    SetRemote(world, "player_classify_data", "");
    world.ClearAnalytics();
}

}  // namespace fuzz
