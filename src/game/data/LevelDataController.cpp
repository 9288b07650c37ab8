/*
 * Finds the record for a requested level, keeps the level being played and holds the list of
 * active booster ids. Requests end in ReadLevel, which tries the remote text, then the built-in
 * copy, then a neutral record, so callers receive a level in any case. Ordinary levels asked for
 * through GetLevelData are cached, while event levels and the current level are read anew.
 * ReadBuiltInLevels fills a second cache of parsed built-in levels that ReadLevel can use instead
 * of parsing again. The booster suggestion depends on currentLevel, so a level has to be set
 * first.
 */
#include "game/data/LevelDataController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/ItemType.h"
#include "game/data/ItemsData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Files.h"

namespace game {

namespace {

// These two have to agree with the numbering of objectiveType and conditionType in LevelData.
constexpr int kObjectiveGold = 1;
constexpr int kConditionNoBurn = 1;

}  // namespace

LevelDataController* LevelDataController::Instance(engine::Engine& engine)
{
    return engine.Instance<LevelDataController>();
}

void LevelDataController::Start()
{
    // Only the instance that wins the claim goes on; a later one marks itself passive and returns
    // before touching its state.
    if (!GetEngine().ClaimInstance(*this)) {
        m_passive = true;
        LOG_INFO << "A level catalogue is already live; " << GetObject().Name() << " stays passive";
        return;
    }
    currentLevel.reset();
    lastestPassedLevel.reset();
    lastestPassedCredited = false;
    m_levelsData.clear();
    m_builtInLevels.clear();
    GetObject().DontDestroyOnLoad();
}

LevelData LevelDataController::ReadLevel(int chapter, int levelId, bool isEvent)
{
    const std::string key = LevelData::TextKey(chapter, levelId);
    // Chosen once, so the remote attempt and the built-in attempt below ask the same kind of
    // source.
    const auto getter =
        isEvent ? &FirebaseServiceController::GetEventLevelData : &FirebaseServiceController::GetLevelData;
    engine::Engine& engine = GetEngine();

    std::optional<LevelData> level;
    // The parsed copy counts only while no remote text exists for the key, as remote text takes
    // precedence. Event levels are excluded because this cache is filled from the ordinary levels
    // folder.
    if (auto kept = m_builtInLevels.find(key);
        !isEvent && kept != m_builtInLevels.end() && !FirebaseServiceController::HasRemoteText(engine, key)) {
        // Copied, so the cached record stays intact for later requests.
        level = kept->second;
    } else if (std::optional<std::string> text =
                   getter(engine, key, FirebaseServiceController::ConfigSource::Remote)) {
        level = LevelData::FromJson(*text, key);
    }
    // Reached when there was no text and also when FromJson refused it for breaking a rule.
    if (!level) {
        LOG_WARNING << "Level text " << key << " could not be read; trying the built-in copy";
        if (std::optional<std::string> text = getter(engine, key, FirebaseServiceController::ConfigSource::BuiltIn)) {
            level = LevelData::FromJson(*text, key);
        }
    }
    if (!level) {
        LOG_ERROR << "No readable level " << key << "; using a neutral record";
        // Carries the field defaults and the requested ids. It does not go through Problems(), and
        // its waves are empty.
        LevelData neutral;
        neutral.chapter = chapter;
        neutral.id = levelId;
        return neutral;
    }
    // The key names the level: a text that says otherwise would never be found in the cache again.
    if (level->chapter != chapter || level->id != levelId) {
        LOG_WARNING << "Level text " << key << " names level " << level->chapter << "_" << level->id
                    << "; it is used as " << key;
        // GetLevelData searches by these two fields, so without the correction each request would
        // miss and add another copy.
        level->chapter = chapter;
        level->id = levelId;
    }
    return std::move(*level);
}

// Bypasses the m_levelsData cache, so the level's text is looked up again each time.
void LevelDataController::LoadLevel(int chapter, int levelId)
{
    currentLevel = ReadLevel(chapter, levelId, false);
}

// False means that no store took the chapter; currentLevel is set even then, so the level can
// still be played.
bool LevelDataController::SetCurrentLevel(int chapter, int levelId)
{
    engine::Engine& engine = GetEngine();
    lastestPassedCredited = false;
    // Chapters from kFirstEventChapter upward belong to events, which have their own texts and
    // their own store.
    if (chapter >= EventDataController::kFirstEventChapter) {
        currentLevel = GetEventLevelData(chapter, levelId);
        if (EventDataController* events = EventDataController::Instance(engine)) {
            events->currentChapter = chapter;
            return true;
        }
    } else {
        LoadLevel(chapter, levelId);
        if (DataController* store = DataController::Instance(engine)) {
            store->currentChapter = chapter;
            return true;
        }
    }
    LOG_ERROR << "No store for restaurant " << chapter << "; level " << chapter << "-" << levelId
              << " plays without a current restaurant";
    return false;
}

// The reference points into m_levelsData, which Start() empties, so copy the record to keep it
// longer. A neutral record is cached like any other, so a level that could not be read is not
// tried again here.
const LevelData& LevelDataController::GetLevelData(int chapter, int levelId)
{
    auto it = std::find_if(m_levelsData.begin(), m_levelsData.end(), [chapter, levelId](const LevelData& level) {
        return level.chapter == chapter && level.id == levelId;
    });
    if (it != m_levelsData.end()) {
        return *it;
    }
    m_levelsData.push_back(ReadLevel(chapter, levelId, false));
    return m_levelsData.back();
}

LevelData LevelDataController::GetEventLevelData(int chapter, int levelId)
{
    return ReadLevel(chapter, levelId, true);
}

// Files that cannot be read or break a rule are left out, so the result may be shorter than the
// folder.
std::vector<LevelData> LevelDataController::ReadLevelFolder(const services::Files& files, std::string_view folder)
{
    std::vector<LevelData> levels;
    for (const auto& [name, text] : files.LoadResourceFolder(folder)) {
        const std::string source = std::string(folder) + "/" + name;
        if (std::optional<LevelData> level = LevelData::FromJson(text, source)) {
            levels.push_back(std::move(*level));
        } else {
            LOG_ERROR << "Built-in level " << source << " is skipped";
        }
    }
    return levels;
}

// Walks the folder as ReadLevelFolder does, but also keeps each parsed level under its file name,
// which ReadLevel looks up by TextKey.
std::vector<LevelData> LevelDataController::ReadBuiltInLevels(const services::Files& files)
{
    // Cleared first, since emplace would leave an older entry with the same name in place.
    m_builtInLevels.clear();
    std::vector<LevelData> levels;
    for (const auto& [name, text] : files.LoadResourceFolder(kLevelsFolder)) {
        const std::string source = std::string(kLevelsFolder) + "/" + name;
        if (std::optional<LevelData> level = LevelData::FromJson(text, source)) {
            // The copy has to be made before the next line moves the record away.
            m_builtInLevels.emplace(name, *level);
            levels.push_back(std::move(*level));
        } else {
            LOG_ERROR << "Built-in level " << source << " is skipped";
        }
    }
    return levels;
}

// Lists the levels without filling m_builtInLevels; ReadBuiltInLevels is the one that does.
std::vector<LevelData> LevelDataController::LoadAllLevels() const
{
    const services::Files* files = GetEngine().Service<services::Files>();
    if (!files) {
        LOG_ERROR << "No file service: no built-in levels to list";
        return {};
    }
    return ReadLevelFolder(*files, kLevelsFolder);
}

std::vector<LevelData> LevelDataController::LoadAllEventsLevels() const
{
    const services::Files* files = GetEngine().Service<services::Files>();
    if (!files) {
        LOG_ERROR << "No file service: no built-in event levels to list";
        return {};
    }
    return ReadLevelFolder(*files, kEventLevelsFolder);
}

// Does not check for duplicates, so an id added twice is listed twice.
void LevelDataController::AddItem(int id)
{
    items.push_back(id);
}

// Removes the first match only: after two AddItem(3) calls, one RemoveItem(3) leaves
// CheckItemActive(3) true. An unknown id is ignored.
void LevelDataController::RemoveItem(int id)
{
    if (auto it = std::find(items.begin(), items.end(), id); it != items.end()) {
        items.erase(it);
    }
}

bool LevelDataController::CheckItemActive(int id) const
{
    return std::find(items.begin(), items.end(), id) != items.end();
}

void LevelDataController::ConsumeItems()
{
    items.clear();
}

// Supplies the store's items and level states to the overload below, which does the choosing. 0
// means no suggestion.
int LevelDataController::GetRecommendItemId()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        LOG_WARNING << "No progress store to judge the suggested booster; none is suggested";
        return 0;
    }
    return GetRecommendItemId(store->itemsData,
                              [store](int chapter, int levelId) { return store->GetLevelState(chapter, levelId); });
}

int LevelDataController::GetRecommendItemId(const ItemsData& itemsData,
                                            const config::StageCountLookup& stageCount) const
{
    // Tested before use, as both the level and the lookup are needed on the next line.
    if (!currentLevel || !stageCount) {
        return 0;
    }
    const int stages = stageCount(currentLevel->chapter, currentLevel->id);
    // Gold comes first, so a gold level with the no-burn condition suggests Double_Coin. If that
    // is still locked, the check below can suggest Anti_OverCook instead.
    if (currentLevel->ObjectiveType(stages) == kObjectiveGold &&
        itemsData.IsItemUnlock(ToId(ItemType::Double_Coin), stageCount)) {
        return ToId(ItemType::Double_Coin);
    }
    if (currentLevel->ConditionType(stages) == kConditionNoBurn &&
        itemsData.IsItemUnlock(ToId(ItemType::Anti_OverCook), stageCount)) {
        return ToId(ItemType::Anti_OverCook);
    }
    return 0;
}

}  // namespace game
