#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/ConfigLookup.h"
#include "game/data/LevelData.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}
namespace services {
class Files;
}

namespace game {

struct ItemsData;

// The level catalogue and the only hand-over between the menu and a level: the level about to be
// played and the boosters chosen for it go in; the level just won and the gold collected come out.
// It caches the regular level records read through GetLevelData; LoadLevel and GetEventLevelData
// read afresh each time. The first catalogue to start becomes the instance and survives scene
// loads; a later copy stays passive.
//
// Level texts come from remote configuration; a remote text that cannot be read as a level falls
// back to the built-in copy, and a level with neither reads as a neutral record of that chapter and
// id (with a log line), so callers always get a record.
class LevelDataController : public engine::Component {
public:
    static constexpr std::string_view kLevelsFolder = "LevelsData";
    static constexpr std::string_view kEventLevelsFolder = "Events/LevelsData";

    // Null until the first catalogue has started, and once it is gone.
    static LevelDataController* Instance(engine::Engine& engine);

    std::optional<LevelData> currentLevel;
    std::optional<LevelData> lastestPassedLevel;
    // Set by the menu when it has raised and paid lastestPassedLevel, so a reload of the menu pays
    // nothing more; the next level start clears it.
    bool lastestPassedCredited = false;
    int collectedGold = 0;
    // Boosters chosen for the next level, in choice order; duplicates allowed.
    std::vector<int> items;

    // currentLevel = a fresh record of the level (no cache).
    void LoadLevel(int chapter, int levelId);
    // The one way a level is handed to its scene, whoever starts it (the menu, the first run, a level
    // scene opened on its own, the bot): currentLevel = a fresh record of it (from the event texts for
    // an event chapter), and its restaurant becomes the current one of its store (the event store's for
    // an event chapter, else the progress store's), which the kitchen reads its unlocks from. False,
    // with a log line, when that store is missing; the record is set all the same.
    bool SetCurrentLevel(int chapter, int levelId);
    // The cached record; read and cached on a miss. The reference stays valid while the catalogue lives.
    const LevelData& GetLevelData(int chapter, int levelId);
    // A fresh record of the event level (no cache).
    LevelData GetEventLevelData(int chapter, int levelId);
    // Every built-in level text of "LevelsData" / "Events/LevelsData", in the resource store's order.
    std::vector<LevelData> LoadAllLevels() const;
    std::vector<LevelData> LoadAllEventsLevels() const;
    // The same without a catalogue, for the stores: unreadable texts are skipped with a log line.
    static std::vector<LevelData> ReadLevelFolder(const services::Files& files, std::string_view folder);
    // ReadLevelFolder of "LevelsData" for a store's load, kept so that reading a level without a remote text
    // of its own takes its record from here instead of parsing its text again.
    std::vector<LevelData> ReadBuiltInLevels(const services::Files& files);

    void AddItem(int id);
    // Removes the first occurrence.
    void RemoveItem(int id);
    bool CheckItemActive(int id) const;
    void ConsumeItems();

    // The booster to suggest for currentLevel: 110000 for a gold objective when unlocked, else 100000
    // for a no-burn condition when unlocked, else 0. Reads the progress store's items and stage counts.
    int GetRecommendItemId();
    // The same over a given item list and stage counts.
    int GetRecommendItemId(const ItemsData& itemsData, const config::StageCountLookup& stageCount) const;

protected:
    void Start() override;

private:
    // Remote text first, then the built-in copy, then a neutral record.
    LevelData ReadLevel(int chapter, int levelId, bool isEvent);

    bool m_passive = false;
    // The built-in records of the last ReadBuiltInLevels, by level text key.
    std::unordered_map<std::string, LevelData> m_builtInLevels;
    // A deque keeps references handed out by GetLevelData valid as the cache grows.
    std::deque<LevelData> m_levelsData;
};

}  // namespace game
