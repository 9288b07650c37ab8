#include "game/menu/MainMenuController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "game/account/DatabaseController.h"
#include "game/core/AudioController.h"
#include "game/core/Message.h"
#include "game/core/MessageManager.h"
#include "game/core/QuitPanelController.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"
#include "game/data/DataController.h"
#include "game/data/FirebaseServiceController.h"
#include "game/data/LevelDataController.h"
#include "game/menu/LevelUpPanelController.h"
#include "game/menu/MenuPopups.h"
#include "game/data/GameData.h"
#include "game/data/ItemData.h"
#include "game/data/RestaurantData.h"
#include "game/monetisation/StarterPackController.h"
#include "game/upgrades/DetailPanelController.h"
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
constexpr const char* kRowKeys = "Keys";
constexpr int kFirstRestaurantGuide = 202;
constexpr int kIceCreamTruckGuide = 102000;
constexpr std::pair<int, std::string_view> kBoosterPopups[] = {
    {100000, "popup_anti_overcooked"},
    {110000, "popup_double_coin"},
    {120000, "popup_instant_cook"},
    {130000, "popup_auto_serve"},
};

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
    BuildRestaurantList();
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
    const std::string buttonName = std::string(kRestaurantButtonPrefix) + std::to_string(credit.level.chapter);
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

// --- Restaurants ---

std::vector<MainMenuController::RestaurantEntry> MainMenuController::Restaurants() const
{
    std::vector<RestaurantEntry> restaurants;
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return restaurants;
    }
    for (const RestaurantData& restaurant : store->restaurantDatas) {
        if (restaurant.id < 1 || restaurant.id > StoreQueries::kLastChapter) {
            continue;
        }
        restaurants.push_back({restaurant.id, store->IsRestaurantUnlocked(restaurant.id), restaurant.keyRequired});
    }
    return restaurants;
}

void MainMenuController::BuildRestaurantList()
{
    engine::RectTransform* content = restaurantListContent.Get();
    if (!content) {
        LOG_WARNING << "The main menu on " << DebugName() << " has no restaurant list";
        return;
    }
    DataController* store = DataController::Instance(GetEngine());
    const std::vector<RestaurantEntry> restaurants = Restaurants();
    const int columns = std::max(1, restaurantColumns);
    for (std::size_t index = 0; index < restaurants.size(); ++index) {
        const RestaurantEntry entry = restaurants[index];
        engine::Object* tile = GetEngine().Instantiate(restaurantButtonTemplate, &content->GetObject());
        if (!tile) {
            return;
        }
        tile->SetName(std::string(kRestaurantButtonPrefix) + std::to_string(entry.chapter));
        if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
            const int column = static_cast<int>(index) % columns;
            const int row = static_cast<int>(index) / columns;
            rect->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) *
                                           restaurantCell.x,
                                       -(restaurantListPadding + restaurantCell.y * static_cast<float>(row))});
        }
        if (auto* button = tile->GetComponentInChildren<engine::Button>()) {
            button->interactable = entry.unlocked;
            button->onClick.AddListener(*this, [this, chapter = entry.chapter] { OnClickRestaurant(chapter); });
        }
        const RestaurantData* restaurant = store ? store->GetRestaurantById(entry.chapter) : nullptr;
        if (engine::Object* label = tile->FindDeep(kRowLabel)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = restaurant ? restaurant->restaurantName : std::string();
            }
        }
        if (engine::Object* keys = tile->FindDeep(kRowKeys)) {
            keys->SetActive(!entry.unlocked);
            if (auto* text = keys->GetComponent<engine::Text>()) {
                text->text = Localized("menu_restaurant_keys", {std::to_string(entry.keyRequired)});
            }
        }
    }
    const int rows = (static_cast<int>(restaurants.size()) + columns - 1) / columns;
    content->sizeDelta.y = restaurantListPadding * 2.0f + restaurantCell.y * static_cast<float>(rows);
    if (engine::ScrollRect* list = restaurantList.Get()) {
        list->SetNormalizedPosition({0.0f, 1.0f});
    }
}

void MainMenuController::OnClickRestaurant(int chapter)
{
    if (IsListLocked()) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    DetailPanelController* panel = detailPanel.Get();
    if (!store || !panel) {
        LOG_ERROR << "Restaurant " << chapter << " cannot open: the progress store or detail panel is missing";
        return;
    }
    if (!store->IsRestaurantUnlocked(chapter)) {
        return;
    }
    store->currentChapter = chapter;
    panel->OpenDetailPanel(DetailPanelController::kLevelsTab);
}

// --- Texts ---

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

bool SceneMenuPopups::TryOpenDetailPanel(int tab)
{
    DetailPanelController* panel = m_engine.FindObjectOfType<DetailPanelController>(true);
    const DataController* store = DataController::Instance(m_engine);
    if (!panel || !store || store->currentChapter < 1) {
        return false;
    }
    panel->OpenDetailPanel(tab);
    return true;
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
