#include "game/menu/MainMenuController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "game/account/DatabaseController.h"
#include "game/core/AudioController.h"
#include "game/core/ItemMessagePanel.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/QuitPanelController.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelStartScene.h"
#include "game/menu/LevelUpPanelController.h"
#include "game/menu/MenuPopups.h"
#include "game/data/GameData.h"
#include "game/data/ItemData.h"
#include "game/data/RestaurantData.h"
#include "game/monetisation/StarterPackController.h"
#include "game/play/RewardProp.h"
#include "platform/engine/ui/Image.h"
#include "platform/services/SettingsStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"
#include "platform/services/SecureStore.h"

namespace game {
namespace {

constexpr const char* kRowLabel = "Label";
constexpr const char* kRowStars = "Stars";
// Filled stars; the ones not won yet in the button's shade, so the three slots always show.
constexpr const char* kStarOn = "<color=#FFD166>\u2605</color>";
constexpr const char* kStarOff = "<color=#1D6F65>\u2605</color>";
constexpr int kMaxStars = 3;
constexpr int kFirstRestaurantGuide = 202;
constexpr int kIceCreamTruckGuide = 102000;
constexpr std::pair<int, std::string_view> kBoosterPopups[] = {
    {100000, "popup_anti_overcooked"},
    {110000, "popup_double_coin"},
    {120000, "popup_instant_cook"},
    {130000, "popup_auto_serve"},
};

std::string Stars(int stageCount)
{
    std::string stars;
    for (int star = 0; star < kMaxStars; ++star) {
        stars += star < stageCount ? kStarOn : kStarOff;
    }
    return stars;
}

void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

void MainMenuController::SetPopups(std::unique_ptr<MenuPopups> popups)
{
    m_popups = std::move(popups);
}

void MainMenuController::Start()
{
    engine::Engine& engine = GetEngine();
    if (!m_popups) {
        m_popups = std::make_unique<SceneMenuPopups>(engine);
    }
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    if (store && store->CanAuthenFirbase() && settings && settings->GetInt(kLoginType, 0) == 1) {
        store->SetCanAuthenFirbase(false);
        m_popups->PassiveSocialLogin();
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->ClearStack();
    } else {
        LOG_WARNING << "The main menu found no panel registry; the back key does nothing";
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlayMusic(menuMusic, true);
    }
    if (!store) {
        LOG_WARNING << "The main menu found no progress store; it shows no levels";
    }
    if (store && store->GetLevelState(kNewPlayerChapter, kNewPlayerLevel) == 0) {
        StartSequence(DelayBlockLayer(kNewPlayerBlockSeconds));
    }
    CreditPassedLevel();
    BuildLevelList();
    RefreshEnergy();
    StartSequence(IEStart());
}

void MainMenuController::Update()
{
    if (GetEngine().GetInput().BackKeyReleasedThisFrame()) {
        OnHidePanel();
    }
    UpdateCounters();
}

void MainMenuController::OnDestroy()
{
    if (DataController* store = DataController::Instance(GetEngine())) {
        store->onDataChange().Remove(*this);
    }
}

// --- Start sequence ---

void MainMenuController::CreditPassedLevel()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue || !store || !catalogue->lastestPassedLevel || catalogue->lastestPassedCredited) {
        return;
    }
    // Marked before anything is paid, so no later load of the menu pays this win again.
    catalogue->lastestPassedCredited = true;
    const LevelData level = *catalogue->lastestPassedLevel;
    m_crediting = true;
    if (level.chapter > kLastRegularChapter) {
        // An event level's progress belongs to the event store.
        catalogue->collectedGold = 0;
        m_credit = Credit{level, 0, 0, 0, 0, store->Level()};
        return;
    }
    store->SetLevelState(level.chapter, level.id, store->GetLevelState(level.chapter, level.id) + 1);
    Credit credit;
    credit.level = level;
    credit.stageCount = store->GetLevelState(level.chapter, level.id);
    credit.gold = catalogue->collectedGold;
    credit.rubies = credit.stageCount;
    // The experience the win panel showed: one entry per stage won.
    const std::size_t entry = static_cast<std::size_t>(std::clamp(credit.stageCount - 1, 0, 2));
    credit.experience = entry < level.experiences.size() ? level.experiences[entry] : 0;
    credit.playerLevelBefore = store->Level();
    catalogue->collectedGold = 0;
    store->SetRuby(store->Ruby() + credit.rubies);
    store->SetExperience(store->Experience() + credit.experience);
    store->SetGold(store->Gold() + credit.gold);
    store->SaveData(true);
    if (credit.rubies > 0) {
        FirebaseServiceController::TrackingEarnRuby(engine, std::string(kEarnRubySource), credit.rubies);
    }
    m_credit = credit;
}

bool MainMenuController::IsInputBlocked() const
{
    const engine::Object* layer = blockLayer.Get();
    return layer && layer->ActiveSelf();
}

engine::Sequence MainMenuController::DelayBlockLayer(double delay)
{
    if (engine::Object* layer = blockLayer.Get()) {
        layer->SetActive(true);
    }
    co_await engine::WaitRealSeconds(delay);
    if (engine::Object* layer = blockLayer.Get()) {
        layer->SetActive(false);
    }
}

engine::Sequence MainMenuController::IEStart()
{
    co_await engine::WaitRealSeconds(kCreditDelay);
    engine::Engine& engine = GetEngine();
    isRewarding = false;
    engine.Time().SetTimeScale(1.0f);
    FillHud();
    if (DataController* store = DataController::Instance(engine)) {
        store->onDataChange().Add(*this, [this] { OnDataChange(); });
    }
    if (auto* settings = engine.Service<services::SettingsStore>();
        settings && !settings->HasKey(FIRSRT_RUN_TIMESTAMP_HASH)) {
        if (DataController* store = DataController::Instance(engine)) {
            settings->SetFloat(FIRSRT_RUN_TIMESTAMP_HASH, static_cast<float>(store->Now()));
        }
    }
    StartSequence(CollectLevelRewards());
}

void MainMenuController::FillHud()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    // A credit already paid shows the amounts from before it; its fly-ins count them up.
    const int pendingGold = m_credit ? m_credit->gold : 0;
    const int pendingRubies = m_credit ? m_credit->rubies : 0;
    const int pendingExperience = m_credit ? m_credit->experience : 0;
    isLockUpdateData = m_credit.has_value();
    const int experience = std::max(0, store->Experience() - pendingExperience);
    int step = 0;
    int gathered = experience;
    while (gathered >= GameData::StepCost(step)) {
        gathered -= GameData::StepCost(step);
        ++step;
    }
    const int needed = GameData::StepCost(step);
    tmpGold = store->Gold() - pendingGold;
    tmpExp = gathered;
    SetText(goldText, std::to_string(tmpGold));
    SetText(rubyText, std::to_string(store->Ruby() - pendingRubies));
    SetText(levelText, std::to_string(step + 1));
    SetText(xpProgressText, std::to_string(gathered) + "/" + std::to_string(needed));
    if (engine::Image* bar = xpProgressBar.Get()) {
        bar->fillAmount = std::clamp(static_cast<float>(gathered) / static_cast<float>(needed), 0.0f, 1.0f);
    }
    lastLevel = currentLevel = step + 1;
}

engine::Sequence MainMenuController::CollectLevelRewards()
{
    isRewarding = true;
    co_await engine::WaitSeconds(kCreditPayDelay);
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    if (!m_credit || !store) {
        // Without a passed level (or with one a former load credited already).
        if (settings && settings->GetInt(ACCOUNT_STATUS_CHANGED, 0) > 0) {
            settings->DeleteKey(ACCOUNT_STATUS_CHANGED);
            m_popups->TryOpenAccountAlert(settings->GetInt(kLoginType, 2) == 2);
        } else if (store && store->currentChapter < 1) {
            m_popups->TryOpenEventIntroduction(0);
            m_popups->TryOpenEventIntroduction(1);
        } else if (store && !m_credit) {
            LevelDataController* catalogue = LevelDataController::Instance(engine);
            const bool eventLevel = catalogue && catalogue->currentLevel &&
                                    catalogue->currentLevel->chapter > kLastRegularChapter;
            if (!eventLevel && lastLevel == store->Level()) {
                currentChapter = store->currentChapter;
                const int upgrade = store->GetRecommendUpgradeId();
                const RestaurantData* restaurant = store->GetRestaurantById(currentChapter);
                m_popups->TryOpenDetailPanel(restaurant && restaurant->IsMachineId(upgrade) ? 3 : 2);
            }
        }
        isRewarding = false;
        m_crediting = false;
        co_return;
    }
    if (settings) {
        settings->DeleteKey(ACCOUNT_STATUS_CHANGED);
    }
    const Credit credit = *m_credit;
    if (credit.level.chapter > kLastRegularChapter) {
        isRewarding = false;
        m_crediting = false;
        co_return;
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(rewardAudio);
    }
    m_displayedLevel = credit.level;
    const std::string buttonName = std::string(kLevelButtonPrefix) + std::to_string(credit.level.chapter) + "_" +
                                   std::to_string(credit.level.id);
    engine::Object* button = engine.FindObject(buttonName);
    currentLevel = credit.playerLevelBefore;
    if (credit.gold != 0 && button) {
        const engine::Vec3 from = RewardProp::WorldPointOf(*button);
        StartSequence(IECoinFlyIn(from, credit.gold, store->Gold() - credit.gold));
        StartSequence(IEGemFlyIn(from, credit.rubies, store->Ruby() - credit.rubies));
        StartSequence(IEExpFlyIn(from, credit.experience, tmpExp));
    } else {
        // No fly-ins: the labels count straight up to the credited amounts.
        isLockUpdateData = false;
        OnDataChange();
        targetExp = tmpExp + credit.experience;
        xpTimeStamp = engine.Time().Time();
    }
    co_await engine::WaitSeconds(kPopupDelay);

    const bool socialLogin = settings && settings->GetInt(kLoginType, 0) == 1;
    if (socialLogin && store->GetGameData().hasClaimLoginReward == 0 && store->GetLevelState(1, 2) >= 1 &&
        m_popups->TryOpenLoginReward()) {
        isRewarding = false;
    } else if (currentLevel != store->Level()) {
        OpenLevelUpPopup();
        isRewarding = false;
    } else if (!socialLogin && credit.level.chapter == 1 && credit.level.id == 8) {
        m_popups->TryOpenLoginOffer();
        if (LevelDataController* catalogue = LevelDataController::Instance(engine)) {
            catalogue->lastestPassedLevel.reset();
        }
        isRewarding = false;
    } else if (m_popups->TryOpenNoAdsOffer()) {
        isRewarding = false;
    } else {
        m_crediting = false;
        co_await _DisplayMenuPanel();
    }
    m_crediting = false;
}

bool MainMenuController::OpenLevelUpPopup()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        return false;
    }
    currentLevel = lastLevel = store->Level();
    LevelUpPanelController* popup =
        LevelUpPanelController::Spawn(engine, levelUpTemplate, store->Level(), kLevelUpRubies, overlayCanvas.Get());
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(levelUpAudio);
    }
    return popup != nullptr;
}

void MainMenuController::DisplayMenuPanel()
{
    StartSequence(_DisplayMenuPanel());
}

bool MainMenuController::BoosterUnlockDue(int boosterId, std::string_view key, const LevelData& passed)
{
    DataController* store = DataController::Instance(GetEngine());
    auto* settings = GetEngine().Service<services::SettingsStore>();
    const ItemData* item = store ? store->GetItemDataById(boosterId) : nullptr;
    if (!item || !settings || settings->GetInt(key, 0) == 1) {
        return false;
    }
    // A text that does not read as "c_l" is never due.
    const std::optional<ItemUnlockCondition> unlock = item->GetUnlockCondition();
    return unlock && passed.chapter == unlock->chapter && passed.id == unlock->level - 1 &&
           store->GetLevelState(passed.chapter, passed.id + 1) == 0;
}

engine::Sequence MainMenuController::_DisplayMenuPanel()
{
    // Once per scene, on the passed level as the credit saw it.
    if (m_displayMenuPanelDone || !m_displayedLevel) {
        co_return;
    }
    m_displayMenuPanelDone = true;
    const LevelData passed = *m_displayedLevel;
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    if (!store) {
        isRewarding = false;
        co_return;
    }
    currentChapter = store->currentChapter;
    std::vector<int>& tutorials = store->GetTutorialData();
    auto done = [&tutorials](int id) { return std::find(tutorials.begin(), tutorials.end(), id) != tutorials.end(); };
    if (!done(kFirstRestaurantGuide) && m_popups->TryOpenFirstRestaurantGuide()) {
        tutorials.push_back(kFirstRestaurantGuide);
        isRewarding = false;
        co_return;
    }
    const int stage = store->GetLevelState(passed.chapter, passed.id);
    if (passed.chapter == 1) {
        if (passed.id == 6 && stage == 2) {
            if (settings && settings->GetFloat(kStarterPackKey, 0.0f) == 0.0f && m_popups->TryOpenStarterPack()) {
                settings->SetFloat(kStarterPackKey, static_cast<float>(store->Now()));
            }
            isRewarding = false;
            co_return;
        }
        if ((passed.id == 7 || passed.id == 12) && stage == 1) {
            m_popups->TryOpenRateUs();
            isRewarding = false;
            co_return;
        }
        if (passed.id == 13 && m_popups->CanDisplayStarterPack()) {
            m_popups->TryOpenStarterPack();
            isRewarding = false;
            co_return;
        }
        if (passed.id == 9) {
            if (!done(kIceCreamTruckGuide) && m_popups->TryOpenIceCreamTruckGuide()) {
                tutorials.push_back(kIceCreamTruckGuide);
            }
            isRewarding = false;
            co_return;
        }
    }
    for (const auto& [boosterId, key] : kBoosterPopups) {
        if (BoosterUnlockDue(boosterId, key, passed) && m_popups->TryOpenBoosterUnlock(boosterId)) {
            if (settings) {
                settings->SetInt(key, 1);
            }
            isRewarding = false;
            co_return;
        }
    }
    if (lastLevel == store->Level() && m_popups->TryOpenDetailPanel(1)) {
        co_await engine::WaitSeconds(2.0);
    }
    isRewarding = false;
}

// --- Heads-up display ---

void MainMenuController::RefreshEnergy()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    SetText(energyText, store->IsUnlimitedEnergy()
                            ? Localized("menu_energy_unlimited")
                            : std::to_string(store->Energy()) + "/" + std::to_string(StoreEconomy::kMaxEnergy));
}

// --- Level list ---

std::vector<MainMenuController::LevelEntry> MainMenuController::UnlockedLevels() const
{
    std::vector<LevelEntry> levels;
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return levels;
    }
    for (const RestaurantData& restaurant : store->restaurantDatas) {
        if (!store->IsRestaurantUnlocked(restaurant.id)) {
            continue;
        }
        const int total = store->GetTotalLevelsPerRestaurant(restaurant.id);
        // GetHighestLevel answers 1 also when nothing was passed yet.
        const bool anyPassed = store->GetLevelState(restaurant.id, 1) > 0;
        const int reached = std::min(total, anyPassed ? store->GetHighestLevel(restaurant.id) + 1 : 1);
        for (int levelId = 1; levelId <= reached; ++levelId) {
            levels.push_back({restaurant.id, levelId, store->GetLevelState(restaurant.id, levelId)});
        }
    }
    return levels;
}

void MainMenuController::BuildLevelList()
{
    engine::RectTransform* content = levelListContent.Get();
    if (!content) {
        LOG_WARNING << "The main menu on " << DebugName() << " has no level list";
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    const std::vector<LevelEntry> levels = UnlockedLevels();
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const LevelEntry entry = levels[index];
        engine::Object* row = GetEngine().Instantiate(levelButtonTemplate, &content->GetObject());
        if (!row) {
            return;
        }
        row->SetName(std::string(kLevelButtonPrefix) + std::to_string(entry.chapter) + "_" +
                     std::to_string(entry.levelId));
        if (auto* rect = row->GetComponent<engine::RectTransform>()) {
            rect->SetAnchoredPosition({0.0f, -(levelListPadding + levelRowHeight * static_cast<float>(index))});
        }
        if (auto* button = row->GetComponentInChildren<engine::Button>()) {
            button->onClick.AddListener(*this, [this, entry] { OnClickLevel(entry.chapter, entry.levelId); });
        }
        const RestaurantData* restaurant = store ? store->GetRestaurantById(entry.chapter) : nullptr;
        if (engine::Object* label = row->FindDeep(kRowLabel)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                const std::string name = restaurant ? restaurant->restaurantName : std::string();
                text->text = Localized("menu_level_button",
                                       {name, std::to_string(entry.chapter), std::to_string(entry.levelId)});
            }
        }
        if (engine::Object* stars = row->FindDeep(kRowStars)) {
            if (auto* text = stars->GetComponent<engine::Text>()) {
                text->text = Stars(entry.stageCount);
            }
        }
    }
    content->sizeDelta.y = levelListPadding * 2.0f + levelRowHeight * static_cast<float>(levels.size());
    if (engine::ScrollRect* list = levelList.Get()) {
        list->SetNormalizedPosition({0.0f, 1.0f});
    }
}

// --- Level start ---

void MainMenuController::OnClickLevel(int chapter, int levelId)
{
    if (IsListLocked()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store || !catalogue) {
        LOG_ERROR << "Level " << chapter << "-" << levelId
                  << " cannot start: the progress store or level catalogue is missing";
        return;
    }
    m_lockUI = true;
    catalogue->SetCurrentLevel(chapter, levelId);
    if (MessageManager* bus = MessageManager::Instance(engine)) {
        bus->SendMessage(Message(PanlarkMessageType::OnOpenLevelSelect, {chapter, levelId}));
    }

    const LevelStartScene::Choice target = LevelStartScene::Choose(*store, chapter, levelId);
    catalogue->lastestPassedLevel.reset();
    catalogue->collectedGold = 0;
    const bool unlimited = store->IsUnlimitedEnergy();
    if (!unlimited && store->Energy() < 1) {
        ShowMessage(Localized("menu_no_energy_message"));
        m_lockUI = false;
        return;
    }
    SceneController* loader = SceneController::Instance(engine);
    // Checked before anything is spent: a refused change must not cost energy or boosters.
    if (!loader || loader->IsLoading() || !engine.Scenes().IsRegistered(target.sceneName)) {
        LOG_WARNING << "Level " << chapter << "-" << levelId << " plays in scene \"" << target.sceneName << "\", "
                    << (!loader               ? "but no scene loader runs"
                        : loader->IsLoading() ? "but a scene change is running"
                                              : "which is not a known scene")
                    << "; the menu stays";
        m_lockUI = false;
        return;
    }
    if (target.freeBooster) {
        store->AddItem(*target.freeBooster, LevelStartScene::kFreeBoosterAmount);
        store->ClaimFree(*target.freeBooster);
        store->SaveData(true);
    }
    if (!unlimited) {
        store->SetEnergy(store->Energy() - 1);
    }
    for (int itemId : catalogue->items) {
        store->UseItem(itemId, 1);
    }
    store->SaveData(true);
    if (!loader->LoadScene(target.sceneName, true)) {
        m_lockUI = false;
    }
}

// --- Messages ---

void MainMenuController::ShowMessage(const std::string& message)
{
    if (ItemMessagePanel* toast = GetEngine().FindObjectOfType<ItemMessagePanel>()) {
        toast->Show(message);
        return;
    }
    LOG_WARNING << "No message toast in the scene; not shown: " << message;
}

std::string MainMenuController::Localized(std::string_view key, const std::vector<std::string>& args) const
{
    if (auto* localization = GetEngine().Service<services::Localization>()) {
        return localization->Format(key, args);
    }
    return std::string(key);
}

}  // namespace game

namespace game {

bool SceneMenuPopups::CanDisplayStarterPack()
{
    StarterPackController* pack = m_engine.FindObjectOfType<StarterPackController>(true);
    return pack && pack->CanDisplayPack();
}

bool SceneMenuPopups::TryOpenStarterPack()
{
    StarterPackController* pack = m_engine.FindObjectOfType<StarterPackController>(true);
    if (!pack) {
        return false;
    }
    pack->OpenPackPanel();
    return true;
}

void SceneMenuPopups::PassiveSocialLogin()
{
    DatabaseController* database = DatabaseController::Instance(m_engine);
    const auto* secure = m_engine.Service<services::SecureStore>();
    const std::optional<std::string> token = secure ? secure->Get(DatabaseController::kTokenName) : std::nullopt;
    if (database && token && !token->empty()) {
        database->PassiveLoginInFacebook(*token);
    }
}

}  // namespace game
