#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/ItemsData.h"
#include "game/data/RestaurantData.h"
#include "game/data/SaveFile.h"
#include "game/data/StoreEconomy.h"
#include "game/data/StoreQueries.h"
#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The event-restaurant store: the progress of the two weekly event restaurants (stage
// counts, machine and ingredient levels) in a record of its own, written to
// "event_data.dat". It is reset when a week has passed since an event's start stamp.
// Currencies, items and energy stay in the progress store.
//
// The first store to start becomes the instance and survives scene loads; a later copy
// stays passive.
class EventDataController : public engine::Component, public StoreQueries {
public:
    static constexpr std::string_view EVENT_TIME_STAMP = "event_time_stamp";
    static constexpr std::string_view EVENT_TIME_STAMP_2 = "event_time_stamp_2";
    static constexpr std::string_view kRewardProgressKeyPrefix = "event_res_reward_progress_";
    static constexpr std::string_view kSaveFileName = "event_data.dat";
    static constexpr int kFirstEventChapter = 51;
    static constexpr int kSecondEventChapter = 52;
    static constexpr float kWeekSeconds = 604800.0f;

    // Null until the first store has started, and once it is gone.
    static EventDataController* Instance(engine::Engine& engine);

    int currentChapter = -1;
    DataChangeEvent onDataChange;  // present like the progress store's, never raised
    GameData gameData;
    std::vector<RestaurantData> eventRestaurantDatas;
    ItemsData itemsData;  // stays empty: the event record holds no item states
    std::string dataPath;

    // Reads the event restaurants and "event_data.dat"; a missing or unreadable file
    // starts a new event record. Never throws.
    void LoadData();
    // Both reward progress values back to -1 and a new event record, written at once.
    void ResetData();
    // A new week of one event: its reward progress back to -1 and its level, machine and ingredient
    // states new; the other event keeps its progress. Written at once; a record not read yet is read first.
    void ResetEvent(int chapter);
    // Writes "event_data.dat"; no SaveTime, no cloud push. False when the write failed.
    bool SaveData();

    // The record's SetMachineState, then SaveData.
    void SetMachineLevel(int machineId, int level, int timeStamp, bool isUpgraing);

    // Whether exactly this segment progress was paid last for the event restaurant.
    // (Hides the regular store's reward flag: event rewards live in the settings.)
    bool HasRestaurantRewarded(int chapterId, int _progress) const;
    // Stores the progress under the settings key; no save file is written.
    void SetRestaurantRewarded(int chapterId, int progress);

    void OnApplicationQuit() override;

protected:
    void Start() override;

    // StoreQueries accessors and the hooks where the event store differs.
    GameData& Record() override { return gameData; }
    const GameData& Record() const override { return gameData; }
    const std::vector<RestaurantData>& Restaurants() const override { return eventRestaurantDatas; }
    int CurrentChapter() const override { return currentChapter; }
    // No tier factor on event work times and dish values.
    int DifficultyTier() const override { return 0; }
    engine::Engine& StoreEngine() const override;
    void SaveRecord(bool /*postData*/) override { SaveData(); }
    std::optional<int> LevelKeyRequirement(int chapter, int levelId) override;
    // Callers ask only about configured event restaurants; an unknown one has no levels.
    int LevelCountOfUnknownRestaurant() const override { return 0; }
    // A stage won in an event level is written at once.
    void AfterLevelStateChanged() override { SaveData(); }

private:
    // Moves a due start stamp forward by whole weeks; true when the store must reset.
    bool AdvanceStamp(std::string_view key, float now);
    std::vector<RestaurantData> ReadEventRestaurants() const;
    GameData BuildNewRecord() const;
    double Now() const;

    SaveFile m_saveFile{kSaveFileName};
    bool m_passive = false;
};

}  // namespace game
