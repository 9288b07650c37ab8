#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/StoreEconomy.h"
#include "game/retention/Quest.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace services {
class Files;
}

namespace game {

// The daily quests: every definition with its file, the current set (one quest of each tier) and the set-up that
// draws a new set when the last one is 12 hours old or incomplete. Quests open once level 14 of restaurant 1 has a
// stage; the set-up runs once per run. Counts reach the files at a claim, a draw or a refresh, and also when the
// game pauses or quits, at every scene change and when the controller goes.
//
// The first controller to start is the instance and survives scene loads.
class QuestController : public engine::Component {
public:
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 14;
    static constexpr std::string_view SAVE_FOLDER = "/GameEvent/Quests/";
    static constexpr std::string_view QUEST_TIMESTAMP = "quest_timestamp";
    static constexpr std::string_view REWARD_STATE = "quest_reward_state";
    static constexpr double kQuestPeriod = 43200.0;
    static constexpr double kLoadDelay = 0.25;
    static constexpr double kVideoRewardDelay = 0.1;
    static constexpr int kTierCount = 3;
    static constexpr std::array<std::string_view, kTierCount> kAdsPlacements{"quest_ads_1", "quest_ads_2",
                                                                             "quest_ads_3"};

    static QuestController* Instance(engine::Engine& engine);
    static bool IsQuestUnlocked(engine::Engine& engine);

    // Every definition, in a fixed order (editor data).
    std::vector<std::unique_ptr<Quest>> registerQuests;
    // A set was drawn this run and the player has not opened the quests since.
    bool newQuestActived = false;

    // Starts the set-up once quests are unlocked, once per run.
    void InitiateQuest();
    bool IsInitiated() const { return m_initiated; }
    // The set-up has rebuilt the current set.
    bool IsReady() const { return m_ready; }

    // --- The current set ---
    int ActiveCount() const { return static_cast<int>(m_active.size()); }
    // Null for a position outside the set.
    Quest* ActiveQuest(int index) const;
    bool HasClaimableQuest() const;
    bool HasUncompletedQuest() const;
    int ClaimedCount() const;

    // Marks a complete, unclaimed quest claimed and writes its file; false (nothing changed) otherwise. The
    // caller pays the gold.
    bool ClaimQuest(int index);
    // Whether RenewQuest(index) would find another quest of the same tier.
    bool HasReplacement(int index);
    // Replaces the quest at `index` by another of its tier; false, with nothing changed, when there is none.
    bool RenewQuest(int index);
    // The video refresh of a row: the video's reward lands here, so it is not lost when the panel closes.
    // Counts the view on `placement` and renews the quest 0.1 s after the reward.
    void RenewQuestWithVideo(int index, std::string placement);

    // The final gift of the current set: 1 once taken.
    int ClaimState() const;
    void SetClaimState(int value);
    // The draw stamp: seconds since 2000-01-01 UTC.
    double QuestTimeStamp() const;

    // Raised when the current set or one of its quests changes (set-up, claim, refresh).
    DataChangeEvent& onQuestsChanged() { return m_onQuestsChanged; }

    // Writes every quest file, once the files have been read this run.
    void SaveToJson();
    void LoadFromJson();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    engine::Sequence IESetUp();
    engine::Sequence DelayShowReward(int index, std::string placement);
    // One quest of each tier among those that qualify; a tier without any stays empty.
    std::vector<std::size_t> DrawQuests();
    // The qualifying quests of a tier, but for those with the id of `excluded`.
    std::vector<std::size_t> Candidates(int tier, const Quest* excluded);
    void RebuildActive();
    const services::Files* Files() const;

    std::vector<std::size_t> m_active;
    DataChangeEvent m_onQuestsChanged;
    bool m_initiated = false;
    bool m_loaded = false;
    bool m_ready = false;
    const void* m_sceneKey = nullptr;  // the active scene's identity, never dereferenced
    std::string m_sceneName;
    engine::WeakRef<engine::Object> m_sceneMarker;
    bool m_sceneMarked = false;
};

}  // namespace game
