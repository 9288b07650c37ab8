/*
 * Runs the daily quest set from draw to claim. InitiateQuest starts IESetUp, which reads the quest
 * files, keeps the set or draws a new one over several frames, and then has RebuildActive list the
 * active quests and subscribe the unclaimed ones to the bus. The set is m_active, positions in
 * registerQuests, so that list must keep its order and size while the controller lives. ClaimQuest
 * and RenewQuest change the set's quests and raise the change event. SaveToJson stays idle until
 * LoadFromJson has run, since the scene, pause, quit and destroy hooks can call it earlier.
 */
#include "game/retention/QuestController.h"

#include <algorithm>

#include "game/core/LongLivedInstance.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/monetisation/AdsController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Files.h"
#include "platform/services/SettingsStore.h"

namespace game {

QuestController* QuestController::Instance(engine::Engine& engine)
{
    return engine.Instance<QuestController>();
}

bool QuestController::IsQuestUnlocked(engine::Engine& engine)
{
    DataController* store = DataController::Instance(engine);
    return store && store->GetLevelState(kUnlockChapter, kUnlockLevel) > 0;
}

void QuestController::Start()
{
    ClaimLongLivedInstance(*this, "quest service");
}

void QuestController::InitiateQuest()
{
    if (m_initiated || !IsQuestUnlocked(GetEngine())) {
        return;
    }
    // Set just once the unlock check has passed, so a call made too early, or without the store,
    // leaves a later one free to start; setting it before the sequence keeps a second call from
    // starting another.
    m_initiated = true;
    StartSequence(IESetUp());
}

const services::Files* QuestController::Files() const
{
    return GetEngine().Service<services::Files>();
}

void QuestController::LoadFromJson()
{
    const services::Files* files = Files();
    if (!files) {
        LOG_WARNING << "No files service; the quests keep the state they have";
        return;
    }
    for (const auto& quest : registerQuests) {
        quest->LoadFromJson(*files);
    }
    // Set even when single files were missing or unreadable: those quests keep the state in
    // memory, and the next save writes it.
    m_loaded = true;
}

void QuestController::SaveToJson()
{
    const services::Files* files = Files();
    // Before the files are read, writing would put fresh definitions over the saved progress.
    if (!files || !m_loaded) {
        return;
    }
    for (const auto& quest : registerQuests) {
        quest->SaveToJson(*files);
    }
}

engine::Sequence QuestController::IESetUp()
{
    engine::Engine& engine = GetEngine();
    // The saved flags decide, so a restart keeps a running set and a lost file never adds a quest.
    LoadFromJson();
    const auto activated = std::count_if(registerQuests.begin(), registerQuests.end(),
                                         [](const auto& quest) { return quest->isActivated; });
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    const double now = store ? store->Now() : 0.0;
    const double stamp = settings ? settings->GetFloat(QUEST_TIMESTAMP, 0.0f) : 0.0;
    // The age must exceed the period: 43200 seconds computed here keep the set, 43201 replace it.
    // A set short of a tier has fewer than three active quests, so it is drawn anew on the next
    // run whatever its age.
    if (activated != kTierCount || now - stamp > kQuestPeriod) {
        newQuestActived = true;
        SetClaimState(0);
        if (AdsController* ads = AdsController::Instance(engine)) {
            for (std::string_view placement : kAdsPlacements) {
                ads->ResetAdsCount(placement);
            }
        }
        if (settings) {
            settings->SetFloat(QUEST_TIMESTAMP, static_cast<float>(now));
        }
        const std::vector<std::size_t> drawn = DrawQuests();
        LOG_INFO << "Daily quests: a new set of " << drawn.size() << " is drawn";
        // One file a frame, old set first.
        for (std::size_t i = 0; i < registerQuests.size(); ++i) {
            if (const services::Files* files = Files()) {
                registerQuests[i]->Deactive(MessageManager::Instance(engine), *files);
            }
            co_await engine::NextFrame{};
        }
        // Runs after the whole clearing pass: a drawn quest can also be in the old set, and
        // Deactive would otherwise wipe its activation. The index and the files service are
        // checked anew after each frame.
        for (std::size_t index : drawn) {
            if (const services::Files* files = Files(); files && index < registerQuests.size()) {
                registerQuests[index]->Active(*files);
            }
            co_await engine::NextFrame{};
        }
    }
    co_await engine::WaitSeconds(kLoadDelay);
    RebuildActive();
    // Set after the rebuild and before the event, so listeners find IsReady true and the set
    // filled.
    m_ready = true;
    m_onQuestsChanged.Raise();
}

void QuestController::RebuildActive()
{
    MessageManager* bus = MessageManager::Instance(GetEngine());
    m_active.clear();
    for (std::size_t i = 0; i < registerQuests.size(); ++i) {
        Quest& quest = *registerQuests[i];
        if (!quest.isActivated) {
            continue;
        }
        // A claimed quest stays in the set, so ClaimedCount still finds it after a restart, but it
        // is not subscribed here. The order is that of registerQuests, not of the tiers.
        m_active.push_back(i);
        if (!quest.isClaimed && bus) {
            quest.Register(*bus, *this);
        }
    }
    if (!bus) {
        LOG_WARNING << "No message bus; the daily quests count nothing this run";
    }
}

std::vector<std::size_t> QuestController::Candidates(int tier, const Quest* excluded)
{
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < registerQuests.size(); ++i) {
        Quest& quest = *registerQuests[i];
        // Compares ids, not addresses, so another definition with the same id is left out too.
        const bool same = excluded && quest.id == excluded->id;
        if (quest.tier == tier && !same && quest.MeetUnlockRequirement(GetEngine())) {
            candidates.push_back(i);
        }
    }
    return candidates;
}

std::vector<std::size_t> QuestController::DrawQuests()
{
    std::vector<std::size_t> drawn;
    for (int tier = 1; tier <= kTierCount; ++tier) {
        std::vector<std::size_t> candidates = Candidates(tier, nullptr);
        // Two definitions with one id count as one quest: a tier draws none of the ids already drawn.
        std::erase_if(candidates, [&](std::size_t i) {
            return std::any_of(drawn.begin(), drawn.end(),
                               [&](std::size_t d) { return registerQuests[d]->id == registerQuests[i]->id; });
        });
        if (candidates.empty()) {
            LOG_WARNING << "No daily quest of tier " << tier << " can be drawn; the set goes without one";
            continue;
        }
        // The pick is used as an index straight away, so Range has to leave out its upper bound:
        // with candidates 2, 5 and 9 it gives 0 to 2, and a pick of 1 draws position 5.
        const int pick = GetEngine().Rand().Range(0, static_cast<int>(candidates.size()));
        drawn.push_back(candidates[static_cast<std::size_t>(pick)]);
    }
    return drawn;
}

Quest* QuestController::ActiveQuest(int index) const
{
    if (index < 0 || index >= ActiveCount() || m_active[static_cast<std::size_t>(index)] >= registerQuests.size()) {
        return nullptr;
    }
    return registerQuests[m_active[static_cast<std::size_t>(index)]].get();
}

bool QuestController::HasClaimableQuest() const
{
    for (int i = 0; i < ActiveCount(); ++i) {
        const Quest* quest = ActiveQuest(i);
        if (quest && quest->IsCompleted() && !quest->isClaimed) {
            return true;
        }
    }
    return false;
}

bool QuestController::HasUncompletedQuest() const
{
    for (int i = 0; i < ActiveCount(); ++i) {
        const Quest* quest = ActiveQuest(i);
        if (quest && !quest->IsCompleted() && !quest->isClaimed) {
            return true;
        }
    }
    return false;
}

int QuestController::ClaimedCount() const
{
    int claimed = 0;
    for (int i = 0; i < ActiveCount(); ++i) {
        const Quest* quest = ActiveQuest(i);
        // The threshold comes from the definition, not the file: a quest claimed at 10 whose
        // threshold is now 15 is no longer counted.
        claimed += quest && quest->IsCompleted() && quest->isClaimed ? 1 : 0;
    }
    return claimed;
}

bool QuestController::ClaimQuest(int index)
{
    Quest* quest = ActiveQuest(index);
    if (!quest || quest->isClaimed || !quest->IsCompleted()) {
        LOG_WARNING << "Quest " << index << " of the set cannot be claimed; nothing is paid";
        return false;
    }
    // Marked before the event is raised, so a listener that claims again is refused. A failed
    // write does not undo the claim; the result is still true.
    quest->isClaimed = true;
    if (const services::Files* files = Files()) {
        quest->SaveToJson(*files);
    }
    m_onQuestsChanged.Raise();
    return true;
}

bool QuestController::HasReplacement(int index)
{
    const Quest* old = ActiveQuest(index);
    return old && !Candidates(old->tier, old).empty();
}

bool QuestController::RenewQuest(int index)
{
    Quest* old = ActiveQuest(index);
    if (!old) {
        LOG_WARNING << "No quest at " << index << " of the set to replace";
        return false;
    }
    const std::vector<std::size_t> candidates = Candidates(old->tier, old);
    const services::Files* files = Files();
    // Both conditions are tested before the old quest is touched, which is what leaves the set
    // unchanged on failure.
    if (candidates.empty() || !files) {
        LOG_INFO << "No other quest of tier " << old->tier << " to replace quest " << old->id << " with";
        return false;
    }
    const std::size_t next =
        candidates[static_cast<std::size_t>(GetEngine().Rand().Range(0, static_cast<int>(candidates.size())))];
    MessageManager* bus = MessageManager::Instance(GetEngine());
    old->Deactive(bus, *files);
    Quest& quest = *registerQuests[next];
    // Active does not clear the count, so leftover progress has to go first.
    quest.Reset();
    quest.Active(*files);
    if (bus) {
        quest.Register(*bus, *this);
    }
    // Takes over the position: replacing index 1 of {0, 4, 8} by 6 gives {0, 6, 8}. After a
    // restart RebuildActive lists the set in registerQuests order again.
    m_active[static_cast<std::size_t>(index)] = next;
    m_onQuestsChanged.Raise();
    return true;
}

void QuestController::RenewQuestWithVideo(int index, std::string placement)
{
    AdsController* ads = AdsController::Instance(GetEngine());
    if (!ads) {
        return;
    }
    // The callback copies index and placement, as it can run after this call has returned.
    ads->ShowVideoReward(
        *this, [this, index, placement] { StartSequence(DelayShowReward(index, placement)); }, [] {});
}

engine::Sequence QuestController::DelayShowReward(int index, std::string placement)
{
    co_await engine::WaitSeconds(kVideoRewardDelay);
    RenewQuest(index);
    if (AdsController* ads = AdsController::Instance(GetEngine())) {
        ads->OnWatchAdsCompleted(placement);
    }
}

int QuestController::ClaimState() const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    // Any stored value other than 1 reads as 0.
    return settings && settings->GetInt(REWARD_STATE, 0) == 1 ? 1 : 0;
}

void QuestController::SetClaimState(int value)
{
    if (auto* settings = GetEngine().Service<services::SettingsStore>()) {
        settings->SetInt(REWARD_STATE, value);
    }
}

double QuestController::QuestTimeStamp() const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    return settings ? settings->GetFloat(QUEST_TIMESTAMP, 0.0f) : 0.0;
}

void QuestController::Update()
{
    const engine::Scene* active = GetEngine().Scenes().ActiveScene();
    // A new scene may take the old one's address: its name or its first root object tells them apart.
    const std::string name = active ? active->Name() : std::string();
    // A scene without root objects has no marker to watch; m_sceneMarked keeps that case from
    // looking like a change on every frame. If the marked object is destroyed within a scene, one
    // extra save follows and a new marker is taken.
    if (active == m_sceneKey && name == m_sceneName && (!m_sceneMarked || m_sceneMarker.Get())) {
        return;
    }
    m_sceneKey = active;
    m_sceneName = name;
    m_sceneMarker = active && !active->RootObjects().empty() ? active->RootObjects().front().get() : nullptr;
    m_sceneMarked = m_sceneMarker.Get() != nullptr;
    // A level's counts reach the files before the next scene, in case the game is killed there.
    SaveToJson();
}

void QuestController::OnApplicationPause(bool paused)
{
    if (paused) {
        SaveToJson();
    }
}

void QuestController::OnApplicationQuit()
{
    SaveToJson();
}

void QuestController::OnDestroy()
{
    SaveToJson();
    MessageManager* bus = MessageManager::Instance(GetEngine());
    // Without a bus UnRegister still clears the quest's flag.
    for (const auto& quest : registerQuests) {
        if (quest->IsRegistered()) {
            quest->UnRegister(bus);
        }
    }
}

}  // namespace game
