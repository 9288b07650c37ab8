/*
 * Runs a level from its opening to its verdict, keeping the counters by which it is judged. Start
 * copies the level rules and fills the display, then GameLoop awaits GameStart, alternates
 * GamePlay with continue offers, and finishes in GameEnd. Kitchen and customer events change the
 * counters from outside, and GamePlay reads them once a frame to decide whether play goes on.
 * Offers answer through `waiting` and `itemUsed`: the first wakes the loop, the second tells it
 * whether an item was taken. GamePlay leaves time stopped, so whatever follows it must set the
 * time scale back.
 */
#include "game/play/GameController.h"

#include <algorithm>
#include <cmath>

#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/EventDataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/data/PlayerClassifyController.h"
#include "game/kitchen/Machine.h"
#include "game/play/GameControllerParts.h"
#include "game/play/ToppanelController.h"
#include "game/retention/AchivementController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/BackEnd.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Continue items offered when play ends without a verdict.
constexpr int kAddCustomersItem = 100100;
constexpr int kAddSecondsItem = 100200;
constexpr int kSecondChanceItem = 100300;

// Waits of the phases, in seconds.
constexpr double kStartWait = 0.5;
constexpr double kGoalsPopupWait = 3.0;
// Scaled time, so this wait and the next must be over before GamePlay stops the clock.
constexpr double kLastCustomerWait = 1.0;
constexpr double kCloseWait = 0.35;
// Waited in real time, as the clock stands still while an offer is open.
constexpr double kOfferPollInterval = 0.1;
constexpr double kSecondsLevelEndWait = 4.0;
constexpr double kResultWait = 0.25;

// Gauge pulse: it grows back from 1.25 over the first 0.1 s and settles at 0.2 s.
constexpr float kGaugePulseEnd = 0.1f;
constexpr float kGaugeSettleEnd = 0.2f;
// Multiplies the square root of the elapsed seconds. The product reaches 1 after about 0.09 s,
// just inside the 0.1 s growth phase, so the gauge arrives before that phase ends.
constexpr float kGaugeSpeed = 3.34f;
constexpr float kGaugePulseScale = 1.25f;

// Gold of a won level besides the coins: per heart and per dish.
constexpr int kGoldPerHeart = 10;
constexpr int kGoldPerDish = 5;

// The clamp matters to the gauge, whose factor runs slightly past 1.
float Lerp(float from, float to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * t;
}

// Takes an index from 0 while types count from 1, hence the `+ 1` in the log. The pointer refers
// into the table and holds as long as the table is not changed.
const engine::Sprite* SpriteAt(const std::vector<engine::Sprite>& table, int index, std::string_view what)
{
    if (index < 0 || index >= static_cast<int>(table.size())) {
        LOG_WARNING << "No " << what << " icon for type " << index + 1 << "; the icon keeps its look";
        return nullptr;
    }
    return &table[static_cast<std::size_t>(index)];
}

// Without a message bus the message is dropped silently.
void Send(engine::Engine& engine, PanlarkMessageType type, std::vector<MessageValue> values = {})
{
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(Message(type, std::move(values)));
    }
}

}  // namespace

// --- Lookups and rules ---

GameController* GameController::Find(engine::Engine& engine)
{
    GameController* flow = engine.FindObjectOfType<GameController>();
    if (!flow) {
        LOG_DEBUG << "No level flow in the loaded scenes; the report is dropped";
    }
    return flow;
}

// From Start on this is the level's own copy, so a later change in the catalogue does not alter
// the rules in mid-play. The result can be null before that.
const LevelData* GameController::Rules()
{
    if (m_hasLevel) {
        return &levelData;
    }
    // Before the start step (or in a kitchen rig) the catalogue's level rules.
    LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    if (!catalogue || !catalogue->currentLevel) {
        return nullptr;
    }
    return &*catalogue->currentLevel;
}

// GamePlay fills the cached value for as long as its frame loop runs; at other times the store is
// asked on each call.
int GameController::StageCount()
{
    if (m_playStageCount) {
        return *m_playStageCount;
    }
    const LevelData* level = Rules();
    if (!level) {
        return 0;
    }
    engine::Engine& engine = GetEngine();
    // Event levels keep their stage counts in the event store.
    StoreQueries* store = nullptr;
    if (level->chapter >= EventDataController::kFirstEventChapter) {
        store = EventDataController::Instance(engine);
    } else {
        store = DataController::Instance(engine);
    }
    return store ? store->GetLevelState(level->chapter, level->id) : 0;
}

int GameController::ObjectiveType()
{
    const LevelData* level = Rules();
    return level ? level->ObjectiveType(StageCount()) : 0;
}

int GameController::Objective()
{
    const LevelData* level = Rules();
    return level ? level->Objective(StageCount()) : 0;
}

int GameController::LimitType()
{
    const LevelData* level = Rules();
    return level ? level->LimitType(StageCount()) : 0;
}

int GameController::Limit()
{
    const LevelData* level = Rules();
    return level ? level->Limit(StageCount()) : 0;
}

int GameController::ConditionType()
{
    const LevelData* level = Rules();
    if (!level) {
        LOG_WARNING << "No current level in the catalogue; " << GetObject().Path() << " reads no condition";
        return kConditionNone;
    }
    return level->ConditionType(StageCount());
}

std::string GameController::LevelTag()
{
    const LevelData* level = Rules();
    const int chapter = level ? level->chapter : 0;
    const int id = level ? level->id : 0;
    return std::to_string(chapter) + "_" + std::to_string(id) + "_" + std::to_string(StageCount());
}

// Picks the counter that matches the objective, so gauge, verdict and lose panel all measure the
// same thing.
int GameController::ObjectiveCounter()
{
    switch (ObjectiveType()) {
    case kObjectiveGold:
        return totalGold;
    case kObjectiveHeart:
        return totalHeart;
    case kObjectiveDish:
        return static_cast<int>(servedFoods.size());
    default:
        return 0;
    }
}

// True while play may go on. With a limit of 10 customers and a bonus of 3, 12 served still passes
// and 13 does not. A level without a known limit type has no end by limit.
bool GameController::CheckGameLimit()
{
    switch (LimitType()) {
    case kLimitCustomers:
        return totalServerCustomer < Limit() + bonusCustomer;
    case kLimitSeconds:
        return !(playTime >= static_cast<float>(Limit() + bonusTime));
    default:
        return true;
    }
}

// True while the condition is kept. A single burned dish, thrown dish or unserved customer is
// enough to break the matching one.
bool GameController::CheckGameCondition()
{
    switch (ConditionType()) {
    case kConditionNoBurn:
        return burnedFoods.empty();
    case kConditionNoThrow:
        return throwFoods.empty();
    case kConditionNoUnserved:
        return totalUnservedCustomer == 0;
    default:
        return true;
    }
}

// Without a level both sides are 0 and the objective counts as met.
bool GameController::CheckObjective()
{
    return ObjectiveCounter() >= Objective();
}

// Waves repeat only in levels limited by time, and only once the previous run has ended. A level
// limited by customers gets its one wave from GameStart, plus any added by a continue.
bool GameController::CanSpawnNewWave()
{
    return !level_parts::IsSpawnerWorking(GetEngine()) && LimitType() == kLimitSeconds && CheckGameLimit();
}

// The played seconds are cut to whole ones: with a limit of 60 and 12.7 s played, 48 is shown.
// Time stops at 0, whereas the customer count is not clamped.
int GameController::RemainingLimit()
{
    switch (LimitType()) {
    case kLimitCustomers:
        return Limit() + bonusCustomer - totalServerCustomer;
    case kLimitSeconds:
        return std::max(0, Limit() + bonusTime - static_cast<int>(playTime));
    default:
        return 0;
    }
}

void GameController::DisplayGameLimit()
{
    if (engine::Text* label = limitText.Get()) {
        label->text = std::to_string(RemainingLimit());
    }
}

// In a gold level the combo gold is already part of `totalGold`, so it is not added again.
// Otherwise, with 15 combo gold, 4 hearts give 15 + 40 = 55 and 4 dishes give 15 + 20 = 35.
int GameController::GetGoldsReward()
{
    switch (ObjectiveType()) {
    case kObjectiveGold:
        return totalGold;
    case kObjectiveHeart:
        return comboGold + kGoldPerHeart * totalHeart;
    case kObjectiveDish:
        return comboGold + kGoldPerDish * static_cast<int>(servedFoods.size());
    default:
        return 0;
    }
}

// --- Gauge ---

void GameController::UpdateObjectiveGain()
{
    UpdateObjectiveGain(ObjectiveCounter(), Objective());
}

// Takes the objective from the catalogue's current level; without one it is 0 and the gauge shows
// full.
void GameController::UpdateObjectiveGain(int value)
{
    int objective = 0;
    LevelDataController* catalogue = LevelDataController::Instance(GetEngine());
    if (catalogue && catalogue->currentLevel) {
        objective = catalogue->currentLevel->Objective(StageCount());
    }
    UpdateObjectiveGain(value, objective);
}

// Starts a pulse that AnimateGauge plays out over the next frames. The fill starts from what the
// gauge shows now, so a gain arriving in mid-pulse carries on without a jump. The target may
// exceed 1 here and is capped when drawn.
void GameController::UpdateObjectiveGain(int value, int objective)
{
    tmpGain = objectiveGain;
    objectiveGain = value;
    const engine::Image* gauge = objectiveProgress.Get();
    currentFillAmount = gauge ? gauge->fillAmount : 0.0f;
    // An objective of 0 or less is met from the start: the gauge shows full rather than dividing by it.
    targetFillAmount = objective > 0 ? static_cast<float>(value) / static_cast<float>(objective) : 1.0f;
    timeStamp = static_cast<float>(GetEngine().Time().Time());
    if (AudioController* audio = AudioController::Instance(GetEngine()); audio && !objectiveUpdateAudio.empty()) {
        audio->PlaySfx(objectiveUpdateAudio);
    }
}

// Called every frame; does nothing outside the 0.2 s after the last gain. Going from 2 to 6 of 10,
// at 0.0225 s the factor is 0.15 * 3.34, about 0.5: the fill is near 0.4, the label reads 4/10 and
// the scale is about 1.125.
void GameController::AnimateGauge()
{
    const float t = static_cast<float>(GetEngine().Time().Time()) - timeStamp;
    if (t < 0.0f || t >= kGaugeSettleEnd) {
        return;
    }
    const int objective = Objective();
    const float target = std::min(targetFillAmount, 1.0f);
    engine::Image* gauge = objectiveProgress.Get();
    engine::Text* label = objectiveProgressText.Get();
    if (t < kGaugePulseEnd) {
        const float f = std::sqrt(t) * kGaugeSpeed;
        if (gauge) {
            gauge->fillAmount = Lerp(currentFillAmount, target, f);
        }
        if (label) {
            const int shown = static_cast<int>(Lerp(static_cast<float>(tmpGain), static_cast<float>(objectiveGain), f));
            label->text = std::to_string(shown) + "/" + std::to_string(objective);
        }
        currentScale = Lerp(kGaugePulseScale, 1.0f, f);
    } else {
        // The second phase writes the exact end values, even if no frame fell late enough in the
        // first phase to reach them.
        if (gauge) {
            gauge->fillAmount = target;
        }
        if (label) {
            label->text = std::to_string(objectiveGain) + "/" + std::to_string(objective);
        }
        currentScale = 1.0f;
    }
    GetObject().SetLocalScale({currentScale, currentScale, 1.0f});
}

// --- Counters ---

void GameController::IncreaseGold(int value, bool isCombo)
{
    totalGold += value;
    // Combo gold is counted in both sums: the total serves gold levels, the separate one the
    // reward of heart and dish levels.
    if (isCombo) {
        comboGold += value;
    }
    if (ObjectiveType() == kObjectiveGold) {
        UpdateObjectiveGain();
    }
}

void GameController::OnFoodBurned(int foodId)
{
    burnedFoods.push_back(foodId);
}

void GameController::OnPlayerThrowFood(int foodId)
{
    throwFoods.push_back(foodId);
}

void GameController::OnFoodServed(int foodId)
{
    // Dishes are recorded whatever the objective is; only the gauge update depends on it. The
    // combo rises for every dish.
    servedFoods.push_back(foodId);
    if (ObjectiveType() == kObjectiveDish) {
        UpdateObjectiveGain();
    }
    level_parts::RaiseCombo(GetEngine());
}

void GameController::OnCustomerGiveHeart()
{
    ++totalHeart;
    Send(GetEngine(), PanlarkMessageType::OnHeartReceived);
    if (ObjectiveType() == kObjectiveHeart) {
        UpdateObjectiveGain();
    }
}

void GameController::OnCustomerServed()
{
    // This count uses up a customer limit, and GameEnd also waits for as many departures.
    ++totalServerCustomer;
}

void GameController::OnCustomerUnserved()
{
    ++totalUnservedCustomer;
}

void GameController::OnCustomerLeave()
{
    // GameEnd waits for this count to catch up with the served customers before it gives the
    // verdict.
    ++totalCustomerVisited;
}

// --- Continue effects ---

void GameController::OnClickAddSeconds(int seconds)
{
    // Ends the wait in GameLoop; the raised `itemUsed` then tells it to play on instead of going
    // to the verdict.
    waiting = false;
    bonusTime += seconds;
    ++itemUsed;
    activeItems.push_back(kAddSecondsItem);
}

void GameController::OnClickAddCustomer(int customers)
{
    waiting = false;
    ++itemUsed;
    bonusCustomer += customers;
    // The limit is raised by the same number that is asked of the spawner, so the added customers
    // can count towards it.
    level_parts::SpawnAdditionWave(GetEngine(), customers);
    activeItems.push_back(kAddCustomersItem);
}

// Clears every record a condition is judged by. If one stayed, GamePlay would end again at its
// first check.
void GameController::OnClickSecondChance()
{
    Machine::SecondChanceAll(GetEngine());
    burnedFoods.clear();
    throwFoods.clear();
    totalUnservedCustomer = 0;
    waiting = false;
    ++itemUsed;
}

void GameController::OnPlayerCancelItemPanel()
{
    // `itemUsed` stays as it was, which GameLoop takes as a refusal.
    waiting = false;
}

// --- Start step ---

void GameController::Start()
{
    // With `runsLevel` off, the component still answers rule lookups and counts, but starts no
    // loop and draws nothing.
    if (!runsLevel) {
        return;
    }
    engine::Engine& engine = GetEngine();
    if (UIController* panels = UIController::Instance(engine)) {
        panels->ClearStack();
    }
    if (AudioController* audio = AudioController::Instance(engine); audio && !backgroundMusic.empty()) {
        audio->PlayMusic(backgroundMusic, true);
    }
    if (LevelDataController* catalogue = LevelDataController::Instance(engine); catalogue && catalogue->currentLevel) {
        levelData = *catalogue->currentLevel;
    } else {
        LOG_WARNING << "No current level in the catalogue; " << GetObject().Path() << " plays a neutral level";
    }
    // Set even when no level was found: Rules then returns the default `levelData` instead of
    // asking the catalogue. FillHud below already reads through it.
    m_hasLevel = true;
    FillHud();
    if (auto* top = engine.FindObjectOfType<ToppanelController>()) {
        closeIcon = top->CloseIcon();
    } else {
        LOG_WARNING << "No top panel in the level scene; the close sign is not shown";
    }
    ReportLevelStart();
    // A tutorial holds the loop back until ManualStartGameLoop is called, and the back key is
    // blocked until then.
    if (isTut) {
        if (UIController* panels = UIController::Instance(engine)) {
            panels->SetCanBack(false);
        }
    } else {
        StartGameLoop();
    }
    ShowCheatButton();
}

// Shows the starting values before play begins. Types count from 1 and the sprite tables from 0,
// so each lookup subtracts 1.
void GameController::FillHud()
{
    const int objectiveType = ObjectiveType();
    const int conditionType = ConditionType();
    if (engine::Image* icon = objectiveIcon.Get()) {
        if (const engine::Sprite* sprite = SpriteAt(objectiveSprites, objectiveType - 1, "objective")) {
            icon->sprite = *sprite;
        }
    }
    if (engine::Image* gauge = objectiveProgress.Get()) {
        gauge->fillAmount = 0.0f;
    }
    if (engine::Text* label = objectiveProgressText.Get()) {
        label->text = "0/" + std::to_string(Objective());
    }
    if (engine::Image* icon = limitIcon.Get()) {
        if (const engine::Sprite* sprite = SpriteAt(limitSprites, LimitType() - 1, "limit")) {
            icon->sprite = *sprite;
        }
    }
    if (engine::Text* label = limitText.Get()) {
        label->text = std::to_string(Limit());
    }
    // The condition icon is switched on only for a level that has a condition.
    if (engine::Image* icon = conditionIcon.Get(); icon && conditionType > 0) {
        icon->GetObject().SetActive(true);
        if (const engine::Sprite* sprite = SpriteAt(conditionSprites, conditionType - 1, "condition")) {
            icon->sprite = *sprite;
        }
    }
}

void GameController::ShowCheatButton()
{
    engine::Button* button = btnCheat.Get();
    if (!button) {
        return;
    }
    const DataController* store = DataController::Instance(GetEngine());
    button->GetObject().SetActive(store && store->CheckDeviceId());
}

// Undoes the back-key block of a tutorial that is left before its loop started; otherwise the
// block would outlive this scene. Once the loop has started, ManualStartGameLoop has already
// lifted it.
void GameController::OnDestroy()
{
    if (runsLevel && isTut && !m_loopStarted) {
        if (UIController* panels = UIController::Instance(GetEngine())) {
            panels->SetCanBack(true);
        }
    }
}

void GameController::ManualStartGameLoop()
{
    if (UIController* panels = UIController::Instance(GetEngine())) {
        panels->SetCanBack(true);
    }
    StartGameLoop();
}

void GameController::StartGameLoop()
{
    // The loop runs once per level: a second start would play the level twice over.
    if (m_loopStarted) {
        LOG_WARNING << "The game loop of " << GetObject().Path() << " already runs; the start is ignored";
        return;
    }
    m_loopStarted = true;
    StartSequence(GameLoop());
}

// --- Phases ---

engine::Sequence GameController::GameLoop()
{
    co_await GameStart();
    while (true) {
        if (itemUsed >= kMaxContinues + 1) {
            break;
        }
        co_await GamePlay();
        // No further offer follows when the allowed continues are used up, the level is won or the
        // cheat was used. Time is set running again here because GamePlay stopped it.
        if (itemUsed == kMaxContinues || ((CheckObjective() && CheckGameCondition()) || isCheat)) {
            GetEngine().Time().SetTimeScale(1.0f);
            break;
        }
        // Waiting is set before the offer opens: an offer that answers at once (it cannot open, say)
        // must not be overwritten, or the level would wait for ever.
        const int usedBefore = itemUsed;
        waiting = true;
        if (OpenContinueOffer() == 0) {
            waiting = false;
        }
        // Polls until an answer clears the flag. Scaled waits would not advance here, with the
        // time scale at 0.
        while (waiting) {
            co_await engine::WaitRealSeconds(kOfferPollInterval);
        }
        GetEngine().Time().SetTimeScale(1.0f);
        // An unchanged count means the offer was refused or never opened. Otherwise the loop
        // returns to GamePlay with the counters kept and the limit or condition eased.
        if (itemUsed == usedBefore) {
            break;
        }
    }
    co_await GameEnd();
}

// Play has ended for one of two reasons, and the item fits the reason: a broken condition calls
// for a second chance, a used-up limit for more seconds or customers. The shop closes only in the
// second case. Returns 0 when no offer opened.
int GameController::OpenContinueOffer()
{
    int item = kSecondChanceItem;
    if (CheckGameCondition()) {
        PlayCloseShop();
        item = LimitType() == kLimitSeconds ? kAddSecondsItem : kAddCustomersItem;
    }
    m_offeredItem = item;
    if (!level_parts::OpenContinueOffer(*this, item)) {
        // Without an offer panel nobody could answer: the level goes to its verdict.
        LOG_WARNING << "No continue offer in the level scene; item " << item << " is not offered";
        return 0;
    }
    return item;
}

engine::Sequence GameController::GameStart()
{
    co_await engine::WaitSeconds(kStartWait);
    if (level_parts::HasGoalsPopup(GetEngine())) {
        co_await engine::WaitSeconds(kGoalsPopupWait);
    }
    // Sent after the opening waits and before the first wave, so listeners hear of the start
    // before customers are asked for.
    Send(GetEngine(), PanlarkMessageType::OnGameStart, {ObjectiveType(), LimitType(), ConditionType()});
    playTime = 0.0f;
    level_parts::SpawnWave(GetEngine());
}

// One stretch of play, entered again after each accepted continue. `playTime` is not reset here,
// so added seconds extend the time already played.
engine::Sequence GameController::GamePlay()
{
    isPlaying = true;
    co_await engine::NextFrame{};
    bool limitLeft = true;
    bool waveShort = false;
    {
        // Nothing records the level while it plays: the rules read every frame keep its stage count.
        struct ForgetStageCount {
            // The destructor clears the cached count however the block is left, including when the
            // suspended coroutine is destroyed. A value left behind would hide later changes in
            // the store.
            std::optional<int>& cached;
            ~ForgetStageCount() { cached.reset(); }
        } forget{m_playStageCount};
        m_playStageCount = StageCount();
        while (true) {
            // Level time stands still while the pudding is active, so a time limit does not run
            // down.
            if (!isPuddingActive) {
                playTime += GetEngine().Time().DeltaTime();
            }
            if (CanSpawnNewWave()) {
                level_parts::SpawnWave(GetEngine());
            }
            DisplayGameLimit();
            limitLeft = CheckGameLimit();
            // A wave smaller than its customer limit can never use the limit up: once nobody more comes
            // and every customer's departure is counted, play ends as if it had.
            waveShort = limitLeft && LimitType() == kLimitCustomers && level_parts::IsWavePlayedOut(GetEngine());
            if (limitLeft && !waveShort && CheckGameCondition()) {
                co_await engine::NextFrame{};
                continue;
            }
            break;
        }
    }
    // The last customer's coins, dish and heart are still in the air: they land before the verdict.
    if (LimitType() == kLimitCustomers && (!limitLeft || waveShort)) {
        co_await engine::WaitSeconds(kLastCustomerWait);
    }
    isPlaying = false;
    co_await engine::WaitSeconds(kCloseWait);
    // Freezes the scene for the offer. GameLoop sets the scale back to 1 on both of its ways on.
    GetEngine().Time().SetTimeScale(0.0f);
}

engine::Sequence GameController::GameEnd()
{
    // Set before anything else, because from here on the pause panel must stay shut.
    m_gameEnded = true;
    engine::Engine& engine = GetEngine();
    PlayCloseShop();
    level_parts::StopSpawn(engine);
    if (LevelDataController* catalogue = LevelDataController::Instance(engine)) {
        // The chosen items must be copied before ConsumeItems; the list later goes to the
        // achievements together with the continues used.
        activeItems.insert(activeItems.end(), catalogue->items.begin(), catalogue->items.end());
        catalogue->ConsumeItems();
    }
    Send(engine, PanlarkMessageType::OnGameEnd);

    if (LimitType() == kLimitSeconds) {
        co_await engine::WaitRealSeconds(kSecondsLevelEndWait);
    } else {
        // Served customers may still be on their way out, and the verdict waits for the last of
        // them. With 10 served and 8 gone, two more OnCustomerLeave calls release it.
        while (totalCustomerVisited < totalServerCustomer) {
            co_await engine::NextFrame{};
        }
    }

    // The cheat overrides a broken condition but not the objective, which OnClickCompleteLevel
    // fills in itself.
    const bool won = (CheckGameCondition() || isCheat) && CheckObjective();
    m_won = won;
    if (!isEvent) {
        if (PlayerClassifyController* classify = PlayerClassifyController::Instance(GetEngine())) {
            classify->SaveGameResult(won, itemUsed > 0);
        }
    }
    co_await engine::WaitRealSeconds(kResultWait);
    GetEngine().Time().SetTimeScale(1.0f);
    // The cache is empty by now, so this reads the store.
    const int stageCount = StageCount();
    m_resultShown = true;
    if (won) {
        ShowWin(stageCount);
    } else {
        ShowLose();
    }
    TrackingFirstWinStage(LevelTag(), won);
}

// The stage count passed in is the one before this win, so the panel and the reported level use it
// plus 1: with 2 stored, stage 3 is shown.
void GameController::ShowWin(int stageCount)
{
    engine::Engine& engine = GetEngine();
    const int xp = levelData.GetRewardExperience(stageCount);
    const int gold = GetGoldsReward();
    if (DataController* store = DataController::Instance(engine)) {
        store->IncreaseOneEnergy();
    }
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    int currentStage = stageCount;
    if (catalogue && catalogue->currentLevel) {
        if (StoreQueries* store = catalogue->currentLevel->chapter >= EventDataController::kFirstEventChapter
                                      ? static_cast<StoreQueries*>(EventDataController::Instance(engine))
                                      : static_cast<StoreQueries*>(DataController::Instance(engine))) {
            currentStage = store->GetLevelState(catalogue->currentLevel->chapter, catalogue->currentLevel->id);
        }
    }
    Send(engine, PanlarkMessageType::OnWinGame,
         {currentStage, static_cast<int>(burnedFoods.size()), static_cast<int>(throwFoods.size()),
          totalUnservedCustomer});
    if (isEvent) {
        level_parts::InitEventWinPanel(*this);
    } else {
        if (AchivementController* achievements = AchivementController::Instance(engine)) {
            achievements->CheckAchivementWinAllChapter(levelData.chapter);
            achievements->OnWinUseItems(activeItems);
            achievements->AddAchivementProgress(AchivementID::Achivement_2, 1);
        }
        level_parts::InitWinPanel(*this, stageCount + 1, gold, xp, comboGold);
        // Leaves the win in the catalogue: the level, the gold and a cleared credit mark. This
        // happens for regular levels, not for event levels.
        if (catalogue) {
            catalogue->lastestPassedLevel = catalogue->currentLevel;
            // A new win is the menu's to credit, whatever it credited before in this launch.
            catalogue->lastestPassedCredited = false;
            catalogue->collectedGold = gold;
        } else {
            LOG_ERROR << "No level catalogue; the win of level " << LevelTag() << " cannot be credited";
        }
    }
    if (services::BackEnd* backEnd = engine.Service<services::BackEnd>()) {
        backEnd->SetUserProperty("Level", std::to_string(levelData.id) + "." + std::to_string(stageCount + 1));
        backEnd->SetUserProperty("Store", std::to_string(levelData.chapter));
    }
    FirebaseServiceController::TrackingEarnGold(engine, "win.level", totalGold);
    if (AudioController* audio = AudioController::Instance(engine); audio && !winAudio.empty()) {
        audio->PlaySfx(winAudio);
    }
}

void GameController::ShowLose()
{
    engine::Engine& engine = GetEngine();
    if (!isEvent) {
        if (AchivementController* achievements = AchivementController::Instance(engine)) {
            achievements->AddAchivementProgress(AchivementID::Achivement_2, 0);
        }
    }
    if (isEvent) {
        level_parts::InitEventLosePanel(*this);
    } else {
        // The panel gets the progress as text, such as "7/10", whether the condition was broken,
        // and the condition's index counted from 0.
        const std::string progress = std::to_string(ObjectiveCounter()) + "/" + std::to_string(Objective());
        level_parts::InitLosePanel(*this, ObjectiveType(), progress, !CheckGameCondition(), ConditionType() - 1);
    }
    if (AudioController* audio = AudioController::Instance(engine); audio && !loseAudio.empty()) {
        audio->PlaySfx(loseAudio);
    }
}

// Called for the offer after a used-up limit and again in GameEnd, so the animation may play twice
// in one level. A missing sign or state costs only the animation.
void GameController::PlayCloseShop()
{
    engine::Image* sign = closeIcon.Get();
    engine::Animator* animator = sign ? sign->GetObject().GetComponent<engine::Animator>() : nullptr;
    if (!animator || !animator->HasState(kCloseShopState)) {
        LOG_WARNING << "The close sign has no \"" << kCloseShopState << "\" state; the shop closes unseen";
        return;
    }
    animator->Play(kCloseShopState);
}

// --- Buttons, back key, automatic pause ---

void GameController::OnClickPause()
{
    OpenPausePanel();
}

void GameController::OpenPausePanel()
{
    // The result is on its way: pausing now would let the player play on behind the result.
    if (m_gameEnded) {
        LOG_INFO << "The level has ended; the pause panel stays closed";
        return;
    }
    level_parts::InitPausePanel(*this);
}

// Does not end the level itself: it moves the counters to where the next checks in GamePlay find
// them. With a limit of 60 s and no bonus, `playTime` becomes 61 and CheckGameLimit fails on the
// next frame.
void GameController::OnClickCompleteLevel()
{
    isCheat = true;
    const int objective = Objective();
    switch (ObjectiveType()) {
    case kObjectiveGold:
        totalGold = objective;
        break;
    case kObjectiveHeart:
        totalHeart = objective;
        break;
    case kObjectiveDish:
        // Adds a full objective's worth of entries to those already there, so the count reaches it
        // from any starting point.
        for (int i = 0; i < objective; ++i) {
            servedFoods.push_back(1);
        }
        break;
    default:
        break;
    }
    switch (LimitType()) {
    case kLimitCustomers:
        totalServerCustomer = Limit();
        totalCustomerVisited = Limit();
        break;
    case kLimitSeconds:
        playTime = static_cast<float>(Limit() + 1);
        break;
    default:
        break;
    }
}

// Panels come from two places: shared ones are looked up in UIController's register, the pause,
// win and lose panels are fields of this scene. The result may be an empty reference.
engine::WeakRef<UIView> GameController::CurrentUIView(UIType uiType)
{
    UIController* panels = UIController::Instance(GetEngine());
    switch (uiType) {
    case UIType::ItemMessagePanel:
    case UIType::EventWinPanel:
    case UIType::EventLosePanel:
    case UIType::WatchOrBuyItemPanel:
    case UIType::BuyItemPanel:
    case UIType::BuyRubyPanel:
        return panels ? engine::WeakRef<UIView>(panels->Registered(uiType)) : engine::WeakRef<UIView>();
    case UIType::PauseGamePanel:
        return pausePanel;
    case UIType::WinGamePanel:
        return winPanel;
    case UIType::LoseGamePanel:
        return losePanel;
    default:
        return {};
    }
}

void GameController::OnHidePanel()
{
    UIController* panels = UIController::Instance(GetEngine());
    if (!panels) {
        LOG_WARNING << "No panel stack; the back key does nothing in " << GetObject().Path();
        return;
    }
    // The order in which panels answer the back key is left to UIController; this scene supplies
    // only its panels and what to do when none is open, which is to pause.
    UIController::BackKeyScene scene;
    scene.onEmptyStack = [this] { OpenPausePanel(); };
    scene.scenePanel = [this](UIType kind) { return CurrentUIView(kind); };
    panels->OnBackKey(UIController::BackKeyColumn::Level, scene);
}

// The argument is ignored, so going to the background and coming back are treated alike. A time
// scale of 0 means that a pause or an offer already holds the level, and a second call then
// changes nothing.
void GameController::OnApplicationPause(bool /*paused*/)
{
    if (!runsLevel || !IsActiveAndEnabled()) {
        return;
    }
    engine::Clock& clock = GetEngine().Time();
    if (clock.TimeScale() == 0.0f || isShowAds || m_gameEnded) {
        return;
    }
    clock.SetTimeScale(0.0f);
    OpenPausePanel();
}

// The gauge is advanced before the back key is read, and both go on while time is stopped, as long
// as Update is called.
void GameController::Update()
{
    if (!runsLevel) {
        return;
    }
    AnimateGauge();
    if (GetEngine().GetInput().BackKeyReleasedThisFrame()) {
        OnHidePanel();
    }
}

}  // namespace game
