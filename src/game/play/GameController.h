#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/UIType.h"
#include "game/data/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Trackable.h"
#include "platform/engine/graphics/Sprite.h"

namespace engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace engine

namespace game {

class EndGameItemPanel;
class UIView;

// The level flow of a level scene: it reads the level's rules (one objective, one limit, at most one
// condition), fills the heads-up display, runs the phases start, play, continue offer and end as one
// sequence, keeps every counter the verdict is judged on, shows the result panel and hands a won
// level to the catalogue. It also owns the level's back key and automatic pause.
//
// Everything in a level scene finds it by searching the scene (Find) at each use and keeps no
// pointer. Scene references are weak: a panel or widget that is missing (not built yet) is skipped
// with a log line, so the level always plays.
class GameController : public engine::Component {
public:
    // Objective types (LevelData.ObjectiveType).
    static constexpr int kObjectiveGold = 1;
    static constexpr int kObjectiveHeart = 2;
    static constexpr int kObjectiveDish = 3;
    // Limit types (LevelData.LimitType).
    static constexpr int kLimitSeconds = 1;
    static constexpr int kLimitCustomers = 2;
    // Condition types of a level (LevelData.ConditionType).
    static constexpr int kConditionNone = 0;
    static constexpr int kConditionNoBurn = 1;
    static constexpr int kConditionNoThrow = 2;
    static constexpr int kConditionNoUnserved = 3;
    // A level takes at most this many continues.
    static constexpr int kMaxContinues = 3;
    // The close sign's animator state played when the shop closes.
    static constexpr std::string_view kCloseShopState = "CloseShop";
    // Settings-store key prefix of the losses counted before a stage's first win.
    static constexpr std::string_view kFirstWinKey = "tracking_first_win_stage";
    // Settings-store strings of the event log: its address (none by default: nothing is posted) and
    // the application id its records carry.
    static constexpr std::string_view kEventLogAddressKey = "event_log_url";
    static constexpr std::string_view kEventLogAppIdKey = "event_log_app_id";

    // Set by the level scene: the flow runs the level (start step, phases, back key, automatic
    // pause). A flow without it only counts, as kitchen rigs use it.
    bool runsLevel = false;

    // --- Scene fields (set by the level scene) ---
    std::string winAudio;
    std::string loseAudio;
    std::string backgroundMusic;
    std::string objectiveUpdateAudio;
    // A regular scene's pause, win and lose panels are PausePanelController, WinPanelController and
    // LosePanelController; an event scene's win and lose panels are EventWinPanelController and
    // EventLosePanel. Held as panels, the flow casts to the kind it initialises.
    engine::WeakRef<UIView> pausePanel;
    engine::WeakRef<UIView> winPanel;
    engine::WeakRef<UIView> losePanel;
    engine::WeakRef<EndGameItemPanel> itemPanel;
    engine::WeakRef<engine::Image> objectiveIcon;
    engine::WeakRef<engine::Image> objectiveProgress;
    engine::WeakRef<engine::Image> limitIcon;
    engine::WeakRef<engine::Image> conditionIcon;
    engine::WeakRef<engine::Text> objectiveProgressText;
    engine::WeakRef<engine::Text> limitText;
    engine::WeakRef<engine::Button> btnCheat;
    std::vector<engine::Sprite> objectiveSprites;
    std::vector<engine::Sprite> limitSprites;
    std::vector<engine::Sprite> conditionSprites;
    // The close sign of the top panel, taken from ToppanelController at start.
    engine::WeakRef<engine::Image> closeIcon;

    // --- Gauge animation ---
    float currentFillAmount = 0.0f;
    float targetFillAmount = 0.0f;
    float currentScale = 1.0f;
    float timeStamp = -1000.0f;  // long ago: no animation before the first change
    int tmpGain = 0;
    int objectiveGain = 0;

    // --- Counters ---
    std::vector<int> servedFoods;
    std::vector<int> throwFoods;
    std::vector<int> burnedFoods;
    int totalUnservedCustomer = 0;
    // Customers who have begun to leave, served or not (the customer limit counts these).
    int totalServerCustomer = 0;
    // Leaving customers who have reached the exit.
    int totalCustomerVisited = 0;
    int totalGold = 0;
    int comboGold = 0;
    int totalHeart = 0;
    int bonusCustomer = 0;
    int bonusTime = 0;
    int itemUsed = 0;
    float playTime = 0.0f;
    LevelData levelData;
    bool waiting = false;
    bool isShowAds = false;
    std::vector<int> activeItems;
    bool isCheat = false;
    bool isPuddingActive = false;
    bool isTut = false;
    bool isEvent = false;
    // The play phase is running; read by the customers and the trash bin.
    bool isPlaying = false;

    // The scene's level flow, or null (log line) when the scene has none.
    static GameController* Find(engine::Engine& engine);
    // Posts an event-log record `LevelTracking` {device fields, name, value} when an event-log
    // address is set; the caller checks reachability. The body is never logged.
    static void PostLevelTracking(engine::Engine& engine, const std::string& name, const std::string& value);

    // --- Phases ---
    engine::Sequence GameLoop();
    engine::Sequence GameStart();
    engine::Sequence GamePlay();
    engine::Sequence GameEnd();
    // Tutorial scenes start the level themselves after their introduction.
    void ManualStartGameLoop();
    // True once the end phase has begun; the back key and an application pause then open nothing.
    bool HasGameEnded() const { return m_gameEnded; }

    // --- Rules ---
    // The stored stage count of the current level (event store for event chapters).
    int StageCount();
    int ObjectiveType();
    int Objective();
    int LimitType();
    int Limit();
    // The condition type of the level at its stored stage; 0 (log line) when no level is loaded.
    int ConditionType();
    // "chapter_id_stage", naming a stage in the level-start and first-win reports.
    std::string LevelTag();
    // The counter the objective is judged on.
    int ObjectiveCounter();
    bool CheckGameLimit();
    // True while the current level's condition holds by the lists above.
    bool CheckGameCondition();
    bool CheckObjective();
    bool CanSpawnNewWave();
    void DisplayGameLimit();
    // What DisplayGameLimit writes.
    int RemainingLimit();
    int GetGoldsReward();
    void UpdateObjectiveGain();
    void UpdateObjectiveGain(int value);
    // The verdict of the end phase, once it is taken.
    bool IsWon() const { return m_won; }
    // The result panel has been asked for: the level is over.
    bool IsResultShown() const { return m_resultShown; }
    // The continue item of the last offer (100100, 100200, 100300), 0 before any.
    int OfferedItem() const { return m_offeredItem; }

    // --- Counters ---
    void IncreaseGold(int value, bool isCombo);
    void OnFoodBurned(int foodId);
    void OnPlayerThrowFood(int foodId);
    void OnFoodServed(int foodId);
    void OnCustomerGiveHeart();
    void OnCustomerServed();
    void OnCustomerUnserved();
    void OnCustomerLeave();

    // --- Continue effects (the continue offer ends with exactly one) ---
    void OnClickAddSeconds(int seconds);
    void OnClickAddCustomer(int customers);
    void OnClickSecondChance();
    void OnPlayerCancelItemPanel();

    // --- Buttons and keys ---
    void OnClickPause();
    void OnClickCompleteLevel();
    // The back key: the panel stack's level column, the pause panel on an empty stack.
    void OnHidePanel();
    // The panel of a panel kind for the back key; empty for kinds the level does not close.
    engine::WeakRef<UIView> CurrentUIView(UIType uiType);
    bool IsShowAds() const { return isShowAds; }
    void IsShowAds(bool value) { isShowAds = value; }

    void OnApplicationPause(bool paused) override;

protected:
    void Start() override;
    void Update() override;
    // A tutorial scene left before its last step gives the back key back.
    void OnDestroy() override;

private:
    // The level's rules: the record taken at start, before that the catalogue's current level.
    const LevelData* Rules();
    void UpdateObjectiveGain(int value, int objective);
    void StartGameLoop();
    // Opens the continue offer; the item offered, 0 when the scene has no offer panel.
    int OpenContinueOffer();
    void FillHud();
    void ShowCheatButton();
    void OpenPausePanel();
    void ShowWin(int stageCount);
    void ShowLose();
    void PlayCloseShop();
    void ReportLevelStart();
    void TrackingFirstWinStage(const std::string& levelName, bool isWin);
    void AnimateGauge();

    bool m_hasLevel = false;
    std::optional<int> m_playStageCount;  // set while the play loop runs
    bool m_loopStarted = false;
    bool m_gameEnded = false;
    bool m_won = false;
    bool m_resultShown = false;
    int m_offeredItem = 0;
};

}  // namespace game
