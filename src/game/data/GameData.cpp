/*
 * Holds a player's progress as one record and converts it to and from JSON text. A record is made
 * from the configuration for a new player, or read with FromJsonText; UpdateGameData then fits its
 * state lists to the current configuration while keeping saved progress. The per-id methods search
 * those lists one by one: getters return a fallback for an unknown id, while the level, machine
 * and ingredient setters append a state for it. The experience level is not stored but worked out
 * from xp on each call. Finished games go into a short list of result codes, from which the player
 * tier is derived.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "game/data/ItemsData.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerClassifyController.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

// A reward array longer than this would come from a broken caller, not a restaurant.
constexpr int kMaxRewardChapter = 1000;

int ClampInt(int value, int lo, int hi)
{
    // std::clamp is undefined when lo is greater than hi, so callers must pass ordered bounds.
    return std::clamp(value, lo, hi);
}

}  // namespace

// --- ItemState -------------------------------------------------------------

void ItemState::ReadJson(const json::Json& j)
{
    json::Read(j, "id", id);
    json::Read(j, "quantity", quantity);
    json::Read(j, "hasClaimFree", hasClaimFree);
}

void ItemState::WriteJson(json::Json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "quantity", quantity);
    json::Write(j, "hasClaimFree", hasClaimFree);
}

// --- MachineState and IngredientState -------------------------------------

UpgradeState::UpgradeState(int stateId, int stateLevel, int stateTimeStamp, bool upgrading)
    : id(stateId), isUpgrading(upgrading)
{
    // Goes through the setters so that a level or time stamp given by the configuration or a
    // caller gets the same limits as a later change.
    SetLevel(stateLevel);
    SetTimeStamp(stateTimeStamp);
}

void UpgradeState::SetLevel(int value)
{
    level = ClampInt(value, kMinLevel, kMaxLevel);
}

void UpgradeState::SetTimeStamp(int value)
{
    // A negative stamp becomes 0, the same value that a state without a running upgrade starts
    // with.
    timeStamp = std::max(0, value);
}

void UpgradeState::ReadJson(const json::Json& j)
{
    json::Read(j, "id", id);
    json::Read(j, "level", level);
    json::Read(j, "timeStamp", timeStamp);
    json::Read(j, "isUpgrading", isUpgrading);
    // The reads above write straight into the fields, past the setters. Passing each field back
    // through its own setter brings a value from an edited or damaged save into range.
    SetLevel(level);
    SetTimeStamp(timeStamp);
}

void UpgradeState::WriteJson(json::Json& j) const
{
    json::Write(j, "id", id);
    json::Write(j, "level", level);
    json::Write(j, "timeStamp", timeStamp);
    json::Write(j, "isUpgrading", isUpgrading);
}

// --- LevelState ------------------------------------------------------------

void LevelState::SetLevel(int value)
{
    // A stage outside 0..kMaxStage is moved to the nearer bound, not refused.
    level = ClampInt(value, 0, kMaxStage);
}

void LevelState::ReadJson(const json::Json& j)
{
    json::Read(j, "chapterId", chapterId);
    json::Read(j, "id", id);
    json::Read(j, "level", level);
    // Same step as in UpgradeState: the raw value just read is put through the setter to bring it
    // into range.
    SetLevel(level);
}

void LevelState::WriteJson(json::Json& j) const
{
    json::Write(j, "chapterId", chapterId);
    json::Write(j, "id", id);
    json::Write(j, "level", level);
}

// --- GameData: creation and merge ------------------------------------------

namespace {

// Builds the machine list a new player would have, in configuration order: configured start level,
// time stamp 0, no upgrade running. The constructor uses it as it is, and UpdateGameData lays the
// saved states over it. Ids are not checked for repeats, so a machine listed by two restaurants
// gets two entries.
std::vector<MachineState> MachineCandidates(const std::vector<RestaurantData>& restaurantDatas)
{
    std::vector<MachineState> result;
    for (const RestaurantData& restaurant : restaurantDatas) {
        for (const MachineData& machine : restaurant.machines) {
            result.emplace_back(machine.id, machine.level, 0, false);
        }
    }
    return result;
}

// Ingredient counterpart of MachineCandidates, used in the same two places.
std::vector<IngredientState> IngredientCandidates(const std::vector<RestaurantData>& restaurantDatas)
{
    std::vector<IngredientState> result;
    for (const RestaurantData& restaurant : restaurantDatas) {
        for (const IngredientData& ingredient : restaurant.ingredients) {
            result.emplace_back(ingredient.id, ingredient.level, 0, false);
        }
    }
    return result;
}

// One number for a level's (chapter, id) pair.
std::uint64_t LevelKey(int chapter, int levelId)
{
    // The chapter fills the upper 32 bits and the level id the lower 32, so two different pairs
    // cannot share a key: chapter 2, level 3 gives 2 * 2^32 + 3 = 8589934595. The casts to 32 bits
    // unsigned come first because a negative level id would otherwise be sign-extended and
    // overwrite the chapter half.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(chapter)) << 32) |
           static_cast<std::uint32_t>(levelId);
}

// Puts the last saved state of each candidate's id in the candidate's place.
template <typename State>
void TakeSavedStates(std::vector<State>& candidates, const std::vector<State>& saved)
{
    // The candidates decide order and length; a saved state whose id no candidate has is left
    // behind. The inner loop has no break on purpose of the rule above: with a repeated id the
    // later saved state overwrites the earlier one.
    for (State& candidate : candidates) {
        for (const State& state : saved) {
            if (state.id == candidate.id) {
                candidate = state;
            }
        }
    }
}

}  // namespace

// Makes the record of a new player. Every configured item, machine, ingredient and level gets its
// state here, so later lookups by a configured id find one.
GameData::GameData(const ItemsData& itemsData, const std::vector<RestaurantData>& restaurantDatas,
                   const std::vector<LevelData>& levelDatas, double now, AchivementDatas defaultAchievements)
    : m_loadedOrMade(true)
{
    // The result list starts at full length with empty slots, which lets SaveGameResult shift it
    // without growing it.
    gameResultRecords.assign(kResultCount, kEmptyResult);
    keyBoxChapter = 1;
    energy = kMaxEnergy;
    IceCreamTimeDuration = 1;  // the first ice cream of a new player is ready at once
    // Both timers count from the moment of creation; left at zero they would look as if they had
    // been running for a very long time.
    energyTimeStamp = now;
    IceCreamTimeStamp = now;

    for (const ItemData& item : itemsData.items) {
        itemStates.emplace_back(item.id);
    }
    machineStates = MachineCandidates(restaurantDatas);
    ingredientStates = IngredientCandidates(restaurantDatas);
    for (const LevelData& level : levelDatas) {
        levelStates.emplace_back(level.chapter, level.id);
    }
    // The parameter was taken by value, so its content can be moved instead of copied a second
    // time.
    achivementDatas = std::move(defaultAchievements);
}

// Fits a loaded record to the current configuration. Items, machines, ingredients and levels are
// rebuilt only when the saved list is shorter than the configured one; the level cleaning and the
// achievement merge run on every call.
void GameData::UpdateGameData(const ItemsData& itemsData, const std::vector<RestaurantData>& restaurantDatas,
                              const std::vector<LevelData>& levelDatas, const AchivementDatas& defaultAchievements)
{
    // Items: only a record that lacks some configured item is rebuilt, so a longer
    // saved list (an item withdrawn from the configuration) stays as it is.
    if (itemStates.size() < itemsData.items.size()) {
        std::vector<ItemState> fresh;
        fresh.reserve(itemsData.items.size());
        for (const ItemData& item : itemsData.items) {
            fresh.emplace_back(item.id);
        }
        // Must run before the move below, since it reads the old itemStates. Items new to the
        // configuration keep their fresh state.
        TakeSavedStates(fresh, itemStates);
        itemStates = std::move(fresh);
    }

    std::vector<MachineState> machines = MachineCandidates(restaurantDatas);
    // The test compares counts, not ids. With 10 saved and 12 configured machines the list becomes
    // the 12 configured ones, with saved states put in where ids match; with 12 saved and 12
    // configured the saved list stays untouched.
    if (machineStates.size() < machines.size()) {
        TakeSavedStates(machines, machineStates);
        machineStates = std::move(machines);
    }
    std::vector<IngredientState> ingredients = IngredientCandidates(restaurantDatas);
    if (ingredientStates.size() < ingredients.size()) {
        TakeSavedStates(ingredients, ingredientStates);
        ingredientStates = std::move(ingredients);
    }

    // Levels: drop chapter-0 states and repeats first; they come from old broken saves. The
    // record may come from outside with any number of states, so the check is one pass.
    std::vector<LevelState> kept;
    kept.reserve(levelStates.size());
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(levelStates.size());
    for (const LevelState& state : levelStates) {
        // insert().second is true only the first time a key is seen, so the first state of a
        // repeated level is the one kept. The chapter test comes first, so chapter-0 states never
        // enter the set.
        if (state.chapterId != 0 && seen.insert(LevelKey(state.chapterId, state.id)).second) {
            kept.push_back(state);
        }
    }
    levelStates = std::move(kept);
    if (levelStates.size() < levelDatas.size()) {
        // After the cleaning each level has one saved state at most.
        std::unordered_map<std::uint64_t, const LevelState*> saved;
        saved.reserve(levelStates.size());
        for (const LevelState& state : levelStates) {
            // The map holds pointers into levelStates, so that vector must not change until the
            // new list is complete.
            saved.emplace(LevelKey(state.chapterId, state.id), &state);
        }
        std::vector<LevelState> fresh;
        fresh.reserve(levelDatas.size());
        for (const LevelData& level : levelDatas) {
            const auto it = saved.find(LevelKey(level.chapter, level.id));
            // A saved level is copied with its progress; one without a saved state starts new.
            // Saved levels that the configuration no longer lists are not carried over in this
            // rebuild.
            fresh.push_back(it != saved.end() ? *it->second : LevelState(level.chapter, level.id));
        }
        // Replacing the vector ends the life of the states the map points to; the map must not be
        // used after this line.
        levelStates = std::move(fresh);
    }

    // Achievements, always: the configured list decides which entries exist.
    AchivementDatas merged = defaultAchievements;
    // A saved entry replaces the default one as a whole, not field by field. Saved entries with an
    // id that is not configured disappear, and configured ones without a saved entry keep their
    // defaults.
    for (AchivementData& entry : merged.ListAchivementData) {
        for (const AchivementData& saved : achivementDatas.ListAchivementData) {
            if (saved.id == entry.id) {
                entry = saved;
            }
        }
    }
    achivementDatas = std::move(merged);
}

// --- Experience --------------------------------------------------------------

int GameData::StepCost(int step)
{
    // Steps count from 0, and step n is the xp needed to go from level n + 1 to the next. Steps 0
    // to 8 follow the first tier; step 9 costs exactly BASE_LEVEL_TIER2, and step 11 costs that
    // plus two increases. A negative step costs the same as step 0.
    if (step < 9) {
        return BASE_LEVEL_TIER1 + BASE_LEVEL_INCREASE_TIER1 * std::max(0, step);
    }
    return BASE_LEVEL_TIER2 + BASE_LEVEL_INCREASE_TIER2 * (step - 9);
}

// Adds up step costs until the sum passes xp. Reaching a sum exactly counts as the level gained:
// with xp equal to StepCost(0) the first comparison fails and the result is 2. The loop ends only
// because the step costs add up beyond xp, so the cost constants must stay positive.
int GameData::Level() const
{
    // Wider than int, because the running sum goes past xp and could overflow when xp is near the
    // int limit.
    long long reached = 0;
    int level = 1;
    while (true) {
        reached += StepCost(level - 1);
        if (xp < reached) {
            return level;
        }
        ++level;
    }
}

int GameData::GetLevelUpExperience() const
{
    // The full cost of the current level's step, not what is still missing from it.
    return StepCost(Level() - 1);
}

// Returns the xp already earned inside the current level, despite the name: xp minus the cost of
// the steps completed so far. It stays below GetLevelUpExperience, so the two together give the
// progress within a level.
int GameData::GetLevelRemainExperience() const
{
    const int level = Level();
    long long before = 0;
    // At level 3 this adds steps 0 and 1; at level 1 it does not run and the whole xp is returned.
    for (int step = 0; step <= level - 2; ++step) {
        before += StepCost(step);
    }
    return static_cast<int>(xp - before);
}

// --- Level states ------------------------------------------------------------

int GameData::GetLevelState(int chapter, int levelId)
{
    for (const LevelState& state : levelStates) {
        if (state.chapterId == chapter && state.id == levelId) {
            return state.level;
        }
    }
    // A read can therefore change the record: an unknown level is added and will be saved. This
    // may also move the vector's storage, so references into levelStates must not be held across a
    // call.
    levelStates.emplace_back(chapter, levelId);
    return 0;
}

void GameData::SetLevelState(int chapter, int levelId, int value)
{
    // Searches from the back, while GetLevelState searches from the front; both reach the same
    // state as long as a level occurs once.
    for (auto it = levelStates.rbegin(); it != levelStates.rend(); ++it) {
        if (it->chapterId == chapter && it->id == levelId) {
            it->SetLevel(value);
            return;
        }
    }
    LOG_WARNING << "Cant find this level state. Init a new one";
    LevelState state(chapter, levelId);
    // Set through SetLevel so that a new state gets the same stage limits as an existing one.
    state.SetLevel(value);
    levelStates.push_back(state);
}

// --- Machine and ingredient states -------------------------------------------

namespace {

// Lookup for the getters; null when the id is unknown. The pointer is valid only until the vector
// is changed.
template <typename State>
const State* FirstWithId(const std::vector<State>& states, int id)
{
    auto it = std::find_if(states.begin(), states.end(), [id](const State& s) { return s.id == id; });
    return it == states.end() ? nullptr : &*it;
}

// Lookup for the setters. It takes the last match, in line with TakeSavedStates, where the last
// saved state of an id wins.
template <typename State>
State* LastWithId(std::vector<State>& states, int id)
{
    auto it = std::find_if(states.rbegin(), states.rend(), [id](const State& s) { return s.id == id; });
    return it == states.rend() ? nullptr : &*it;
}

}  // namespace

int GameData::GetMachineState(int machineId) const
{
    const MachineState* state = FirstWithId(machineStates, machineId);
    // An id without a state reads as the lowest level, not as an error, so a machine missing from
    // the record is still usable.
    return state ? state->level : MachineState::kMinLevel;
}

int GameData::GetMachineTimeStamp(int machineId) const
{
    const MachineState* state = FirstWithId(machineStates, machineId);
    return state ? state->timeStamp : 0;
}

bool GameData::IsMachineUpgrading(int machineId) const
{
    const MachineState* state = FirstWithId(machineStates, machineId);
    return state && state->isUpgrading;
}

void GameData::SetMachineState(int machineId, int level, int timeStamp, bool isUpgrading)
{
    // Level, time stamp and upgrade flag are always replaced together; a caller changing one of
    // them has to pass the current values of the others.
    if (MachineState* state = LastWithId(machineStates, machineId)) {
        state->SetLevel(level);
        state->SetTimeStamp(timeStamp);
        state->SetIsUpgrading(isUpgrading);
        return;
    }
    LOG_ERROR << "Cant find this machine, init a new one";
    // The constructor applies the same limits as the setters above, so both paths store the same
    // values.
    machineStates.emplace_back(machineId, level, timeStamp, isUpgrading);
}

int GameData::GetIngredientLevel(int ingredientId) const
{
    const IngredientState* state = FirstWithId(ingredientStates, ingredientId);
    // Unknown ingredients read as the lowest level, with time stamp 0 and no upgrade running, just
    // as for machines.
    return state ? state->level : IngredientState::kMinLevel;
}

int GameData::GetIngredientTimeStamp(int ingredientId) const
{
    const IngredientState* state = FirstWithId(ingredientStates, ingredientId);
    return state ? state->timeStamp : 0;
}

bool GameData::IsIngredientUpgrading(int ingredientId) const
{
    const IngredientState* state = FirstWithId(ingredientStates, ingredientId);
    return state && state->isUpgrading;
}

void GameData::SetIngredientState(int ingredientId, int level, int timeStamp, bool isUpgrading)
{
    // Works like SetMachineState: change the last match, or append a state when there is none.
    if (IngredientState* state = LastWithId(ingredientStates, ingredientId)) {
        state->SetLevel(level);
        state->SetTimeStamp(timeStamp);
        state->SetIsUpgrading(isUpgrading);
        return;
    }
    LOG_WARNING << "Cant find this ingredient. init a new one";
    ingredientStates.emplace_back(ingredientId, level, timeStamp, isUpgrading);
}

// --- Items -------------------------------------------------------------------

void GameData::AddItem(int itemId, int amount)
{
    for (ItemState& state : itemStates) {
        if (state.id == itemId) {
            // Only the first state with this id receives the amount, the same one GetItemQuantity
            // reads.
            state.quantity += amount;
            return;
        }
    }
    itemStates.emplace_back(itemId, amount);
}

int GameData::GetItemQuantity(int itemId) const
{
    const ItemState* state = FirstWithId(itemStates, itemId);
    return state ? state->quantity : 0;
}

void GameData::UseItem(int itemId, int amount)
{
    for (ItemState& state : itemStates) {
        if (state.id == itemId) {
            // Stops at zero: using 5 of 2 leaves 0, and the caller is not told about the
            // shortfall, so it has to check GetItemQuantity first. An unknown id changes nothing.
            state.quantity = std::max(0, state.quantity - amount);
        }
    }
}

bool GameData::HasClaimFree(int itemId) const
{
    const ItemState* state = FirstWithId(itemStates, itemId);
    // An item without a state counts as already claimed. ClaimFree could not record a claim for
    // it, so answering false would offer the free item again and again.
    return state == nullptr || state->hasClaimFree;
}

void GameData::ClaimFree(int itemId)
{
    for (ItemState& state : itemStates) {
        if (state.id == itemId) {
            state.SetHasClaimFree(true);
        }
    }
}

// --- Results and tier --------------------------------------------------------

void GameData::SaveGameResult(bool isWin, bool isUseItem, int currentChapter)
{
    // Games in the first chapter are not recorded and so have no influence on the tier.
    if (currentChapter <= 1) {
        return;
    }
    // A list that is too short is not padded but started afresh with empty slots, dropping what it
    // held.
    if (gameResultRecords.size() < static_cast<std::size_t>(kResultCount)) {
        gameResultRecords.assign(kResultCount, kEmptyResult);
    }
    if (gameResultRecords.size() > static_cast<std::size_t>(kResultCount)) {
        // A longer list can only come from outside; the tier reads the newest five.
        gameResultRecords.erase(gameResultRecords.begin(), gameResultRecords.end() - kResultCount);
    }
    // Moves the oldest result to the back, where the new code overwrites it: [a, b, c, d, e]
    // becomes [b, c, d, e, a] and then [b, c, d, e, new].
    std::rotate(gameResultRecords.begin(), gameResultRecords.begin() + 1, gameResultRecords.end());
    int code = isWin ? kResultWon : kResultLost;
    if (isUseItem) {
        code = isWin ? kResultWonAfterContinue : kResultLostAfterContinue;
    }
    gameResultRecords.back() = code;
    // Has to follow the store above, so that the new tier takes the game just finished into
    // account.
    m_playerTier = PlayerClassifyController::UpdatePlayerTier(m_playerTier, gameResultRecords);
}

// Works the tier out from the stored results alone and does not read m_playerTier. The literals 4,
// 1 and 0 are compared with the codes SaveGameResult stores, so a change to the kResult constants
// must be carried over here.
int GameData::GetPlayerTier() const
{
    // The newest five; a short list reads as empty slots in front.
    std::vector<int> last(kResultCount, kEmptyResult);
    const std::size_t n = std::min(gameResultRecords.size(), last.size());
    // Copies to the end of the buffer so the newest result stays last: two stored results give
    // three empty slots followed by those two.
    std::copy(gameResultRecords.end() - static_cast<std::ptrdiff_t>(n), gameResultRecords.end(),
              last.end() - static_cast<std::ptrdiff_t>(n));
    // Tier 1 needs all five slots at 4 or above, so a single lower code among them rules it out.
    if (std::all_of(last.begin(), last.end(), [](int r) { return r >= 4; })) {
        return 1;
    }
    // Either run at the end of the list is enough for -1: [4, 4, 1, 1, 1] and [4, 0, 0, 0, 0] both
    // give it, while [4, 4, 0, 0, 0] gives 0.
    const bool lastThreeContinued = std::all_of(last.end() - 3, last.end(), [](int r) { return r == 1; });
    const bool lastFourLost = std::all_of(last.end() - 4, last.end(), [](int r) { return r == 0; });
    return lastThreeContinued || lastFourLost ? -1 : 0;
}

// --- Restaurant rewards ------------------------------------------------------

bool GameData::HasRestaurantRewarded(int chapterId) const
{
    // Chapter n is stored at index n - 1. Chapter 0 needs its own test, since it would pass the
    // size check and then index before the start. Chapters beyond the array have had no reward
    // yet.
    if (chapterId < 1 || restaurantRewardRecords.size() < static_cast<std::size_t>(chapterId)) {
        return false;
    }
    return restaurantRewardRecords[static_cast<std::size_t>(chapterId - 1)] == 1;
}

void GameData::SetRestaurantRewarded(int chapterId)
{
    // The limit keeps one wrong chapter number from growing the array, and with it every later
    // save, to a huge size.
    if (chapterId < 1 || chapterId > kMaxRewardChapter) {
        LOG_WARNING << "Restaurant reward for chapter " << chapterId << " is outside 1.." << kMaxRewardChapter
                    << "; nothing recorded";
        return;
    }
    if (restaurantRewardRecords.size() < static_cast<std::size_t>(chapterId)) {
        // Chapters skipped by the growth are filled with 0, meaning not rewarded: marking chapter
        // 4 in an array of two adds 0 and then 1.
        restaurantRewardRecords.resize(static_cast<std::size_t>(chapterId), 0);
    }
    restaurantRewardRecords[static_cast<std::size_t>(chapterId - 1)] = 1;
}

// --- JSON form ---------------------------------------------------------------

void GameData::ReadJson(const json::Json& j)
{
    // Set here and in the creating constructor, but not part of the JSON; it tells a filled record
    // from a merely default-constructed one.
    m_loadedOrMade = true;
    json::Read(j, "xp", xp);
    json::Read(j, "gold", gold);
    json::Read(j, "ruby", ruby);
    json::Read(j, "energy", energy);
    json::Read(j, "energyTimeStamp", energyTimeStamp);
    json::Read(j, "unlimitedEnergyTimeStamp", unlimitedEnergyTimeStamp);
    json::Read(j, "IceCreamTimeStamp", IceCreamTimeStamp);
    json::Read(j, "videoRewardTimeStamp", videoRewardTimeStamp);
    json::Read(j, "unlimitedEnergyTime", unlimitedEnergyTime);
    json::Read(j, "IceCreamTimeDuration", IceCreamTimeDuration);
    json::Read(j, "videoRewardDuration", videoRewardDuration);
    // The length is not checked here, because SaveGameResult and GetPlayerTier each cope with a
    // list of another length.
    json::Read(j, "gameResultRecords", gameResultRecords);
    json::Read(j, "restaurantRewardRecords", restaurantRewardRecords);
    json::Read(j, "itemStates", itemStates);
    json::Read(j, "machineStates", machineStates);
    json::Read(j, "ingredientStates", ingredientStates);
    json::Read(j, "levelStates", levelStates);
    json::Read(j, "achivementDatas", achivementDatas);
    json::Read(j, "completedTutorials", completedTutorials);
    json::Read(j, "IceCreamLevel", IceCreamLevel);
    json::Read(j, "userID", userID);
    json::Read(j, "SaveTime", SaveTime);
    json::Read(j, "RemoveAds", RemoveAds);
    json::Read(j, "hasClaimLoginReward", hasClaimLoginReward);
    json::Read(j, "canShowRemoveAds", canShowRemoveAds);
    json::Read(j, "keyBoxChapter", keyBoxChapter);
    json::Read(j, "subscribed", subscribed);

    // The file and the cloud record come from outside: keep what the setters would keep.
    energy = ClampInt(energy, 0, kMaxEnergy);
    // Only negative stamps are corrected; one that lies in the future is kept as read.
    energyTimeStamp = std::max(0.0, energyTimeStamp);
    unlimitedEnergyTimeStamp = std::max(0.0, unlimitedEnergyTimeStamp);
    IceCreamTimeStamp = std::max(0.0, IceCreamTimeStamp);
    videoRewardTimeStamp = std::max(0.0, videoRewardTimeStamp);
    unlimitedEnergyTime = std::max(0, unlimitedEnergyTime);
    IceCreamTimeDuration = std::max(0, IceCreamTimeDuration);
    videoRewardDuration = std::max(0, videoRewardDuration);
}

void GameData::WriteJson(json::Json& j) const
{
    // The keys must match those in ReadJson letter for letter, odd spellings included, or the
    // value is lost on the next load. Renaming one also cuts off existing saves. m_playerTier is
    // not written; GetPlayerTier needs only gameResultRecords.
    json::Write(j, "xp", xp);
    json::Write(j, "gold", gold);
    json::Write(j, "ruby", ruby);
    json::Write(j, "energy", energy);
    json::Write(j, "energyTimeStamp", energyTimeStamp);
    json::Write(j, "unlimitedEnergyTimeStamp", unlimitedEnergyTimeStamp);
    json::Write(j, "IceCreamTimeStamp", IceCreamTimeStamp);
    json::Write(j, "videoRewardTimeStamp", videoRewardTimeStamp);
    json::Write(j, "unlimitedEnergyTime", unlimitedEnergyTime);
    json::Write(j, "IceCreamTimeDuration", IceCreamTimeDuration);
    json::Write(j, "videoRewardDuration", videoRewardDuration);
    json::Write(j, "gameResultRecords", gameResultRecords);
    json::Write(j, "restaurantRewardRecords", restaurantRewardRecords);
    json::Write(j, "itemStates", itemStates);
    json::Write(j, "machineStates", machineStates);
    json::Write(j, "ingredientStates", ingredientStates);
    json::Write(j, "levelStates", levelStates);
    json::Write(j, "achivementDatas", achivementDatas);
    json::Write(j, "completedTutorials", completedTutorials);
    json::Write(j, "IceCreamLevel", IceCreamLevel);
    json::Write(j, "userID", userID);
    json::Write(j, "SaveTime", SaveTime);
    json::Write(j, "RemoveAds", RemoveAds);
    json::Write(j, "hasClaimLoginReward", hasClaimLoginReward);
    json::Write(j, "canShowRemoveAds", canShowRemoveAds);
    json::Write(j, "keyBoxChapter", keyBoxChapter);
    json::Write(j, "subscribed", subscribed);
}

std::string GameData::ToJsonText() const
{
    json::Json j = json::Json::object();
    WriteJson(j);
    // A user id from outside may hold broken UTF-8; replace it rather than fail the save.
    return j.dump(-1, ' ', false, json::Json::error_handler_t::replace);
}

// Throws std::runtime_error for text that is not a JSON object, so callers must be ready to catch
// it. The returned record is not yet matched with the configuration; that is the work of
// UpdateGameData.
GameData GameData::FromJsonText(std::string_view text)
{
    // The last argument turns off the parser's own exceptions; broken text then gives a discarded
    // value, which the next test turns into this method's error.
    json::Json parsed = json::Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        throw std::runtime_error("the save text is not JSON");
    }
    // Text such as "[]" or "3" is valid JSON but has no named fields to read, so it is refused as
    // well.
    if (!parsed.is_object()) {
        throw std::runtime_error("the save text is not a JSON object");
    }
    GameData record;
    record.ReadJson(parsed);
    return record;
}

}  // namespace game
