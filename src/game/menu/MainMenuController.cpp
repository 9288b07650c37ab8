/*
 * Runs the main menu scene: it pays the last win, builds the restaurant map of the current zone,
 * then plays the rewards and picks a follow-up popup. Start pays into the store at once through
 * CreditPassedLevel and keeps the amounts in m_credit. FillHud then shows the amounts from before
 * the payment, and CollectLevelRewards animates them up and walks a priority list of popups. Map
 * taps go through OnSelectRestaurant, which opens the detail panel or an unlock popup. Timed steps
 * are coroutines that share flags such as isRewarding. Popups are reached through MenuPopups,
 * whose scene-backed methods stand at the end.
 */
#include "game/menu/MainMenuController.h"

#include <algorithm>
#include <cstdint>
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
#include "game/menu/ChallengeBoxPanelController.h"
#include "game/menu/LevelSelectorController.h"
#include "game/menu/LevelUpPanelController.h"
#include "game/menu/RestaurantMap.h"
#include "game/menu/RestaurantUnlockPanel.h"
#include "game/menu/ZoneChooser.h"
#include "game/monetisation/ChallengePackController.h"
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

// Names of the child objects BuildMap looks up below each restaurant button: the restaurant's
// name, and the key count shown while it is locked.
constexpr const char* kRowLabel = "Label";
constexpr const char* kRowKeys = "Keys";
// Both guide ids are written to the store's tutorial list once the guide has opened, and an id
// found there keeps that guide from opening again.
constexpr int kFirstRestaurantGuide = 202;
constexpr int kIceCreamTruckGuide = 102000;
// Booster id paired with the settings key that marks its popup as shown (1 means shown).
// _DisplayMenuPanel walks the pairs in this order and stops at the first popup that opens, so the
// order is also the priority.
constexpr std::pair<int, std::string_view> kBoosterPopups[] = {
    {100000, "popup_anti_overcooked"},
    {110000, "popup_double_coin"},
    {120000, "popup_instant_cook"},
    {130000, "popup_auto_serve"},
};

// Fills a label if it still exists; a missing one is skipped, so a HUD without some of its labels
// still fills the rest.
void SetText(const engine::WeakRef<engine::Text>& label, std::string text)
{
    if (engine::Text* target = label.Get()) {
        target->text = std::move(text);
    }
}

}  // namespace

// Replaces the popup opener. It has to be called before Start to be used from the beginning, since
// Start creates the scene-backed one when none is set.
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
    // The flag is cleared before the login is tried, so later loads of the menu do not repeat it
    // until something sets the flag again. Only a stored login type of 1 qualifies.
    if (store && store->CanAuthenFirbase() && settings && settings->GetInt(kLoginType, 0) == 1) {
        store->SetCanAuthenFirbase(false);
        m_popups->PassiveSocialLogin();
    }
    if (UIController* registry = UIController::Instance(engine)) {
        // Panels registered before this load must not stay on the stack the back key works on.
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
    // A state of 0 means the newcomers' level has not been won yet, so input is held back for a
    // moment while the menu settles.
    if (store && store->GetLevelState(kNewPlayerChapter, kNewPlayerLevel) == 0) {
        StartSequence(DelayBlockLayer(kNewPlayerBlockSeconds));
    }
    // The order matters: the win is paid first so that BuildMap reads the progress it brings, and
    // IEStart comes last because FillHud subtracts the credit that was just recorded.
    CreditPassedLevel();
    BuildMap();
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
    // The handler added in IEStart captures this menu, so it has to leave the store before the
    // menu is gone.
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
    // A copy, because the catalogue's passed level can be reset while the credit is still being
    // shown.
    const LevelData level = *catalogue->lastestPassedLevel;
    m_crediting = true;
    if (level.chapter > kLastRegularChapter) {
        // An event level's progress belongs to the event store.
        catalogue->collectedGold = 0;
        // All amounts are zero; only the level and the player level are kept. CollectLevelRewards
        // recognises the chapter and ends early.
        m_credit = Credit{level, 0, 0, 0, 0, store->Level()};
        return;
    }
    // The state counts wins of the level and is raised before it is read back as stageCount. A
    // second win turns 1 into 2, so it pays 2 rubies and the experience of entry 1.
    store->SetLevelState(level.chapter, level.id, store->GetLevelState(level.chapter, level.id) + 1);
    Credit credit;
    credit.level = level;
    credit.stageCount = store->GetLevelState(level.chapter, level.id);
    credit.gold = catalogue->collectedGold;
    credit.rubies = credit.stageCount;
    // The experience the win panel showed: one entry per stage won.
    const std::size_t entry = static_cast<std::size_t>(std::clamp(credit.stageCount - 1, 0, 2));
    credit.experience = entry < level.experiences.size() ? level.experiences[entry] : 0;
    // Read before the experience is added. CollectLevelRewards compares it with the store's level
    // afterwards to detect a level-up, so reading it later would hide one.
    credit.playerLevelBefore = store->Level();
    catalogue->collectedGold = 0;
    store->SetRuby(store->Ruby() + credit.rubies);
    store->SetExperience(store->Experience() + credit.experience);
    store->SetGold(store->Gold() + credit.gold);
    // Saved once, after the level state, rubies, experience and gold have all changed, so the save
    // holds the whole win.
    store->SaveData(true);
    if (credit.rubies > 0) {
        FirebaseServiceController::TrackingEarnRuby(engine, std::string(kEarnRubySource), credit.rubies);
    }
    m_credit = credit;
}

bool MainMenuController::IsInputBlocked() const
{
    // A menu without a block layer counts as not blocked.
    const engine::Object* layer = blockLayer.Get();
    return layer && layer->ActiveSelf();
}

engine::Sequence MainMenuController::DelayBlockLayer(double delay)
{
    if (engine::Object* layer = blockLayer.Get()) {
        layer->SetActive(true);
    }
    co_await engine::WaitRealSeconds(delay);
    // The layer is looked up again because it may have been destroyed during the wait.
    if (engine::Object* layer = blockLayer.Get()) {
        layer->SetActive(false);
    }
}

engine::Sequence MainMenuController::IEStart()
{
    // Counted in real time, since the time scale is set back to 1 only below; a scale of 0 left
    // from play would hold up a scaled wait.
    co_await engine::WaitRealSeconds(kCreditDelay);
    engine::Engine& engine = GetEngine();
    isRewarding = false;
    engine.Time().SetTimeScale(1.0f);
    // The labels get their starting values before the change handler is attached, so the handler
    // works from a filled HUD.
    FillHud();
    if (DataController* store = DataController::Instance(engine)) {
        store->onDataChange().Add(*this, [this] { OnDataChange(); });
    }
    // Written only while the key is absent, so later starts keep the first time.
    if (auto* settings = engine.Service<services::SettingsStore>();
        settings && !settings->HasKey(FIRSRT_RUN_TIMESTAMP_HASH)) {
        if (DataController* store = DataController::Instance(engine)) {
            settings->SetFloat(FIRSRT_RUN_TIMESTAMP_HASH, static_cast<float>(store->Now()));
        }
    }
    StartSequence(CollectLevelRewards());
}

// Sets the HUD to the state before the pending credit and derives the player level from total
// experience. It also sets the base values (tmpGold, tmpExp, lastLevel, currentLevel) that the
// reward sequence continues from.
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
    // While a credit is pending the labels are held for the fly-ins. The path without fly-ins
    // lifts this lock before it calls OnDataChange.
    isLockUpdateData = m_credit.has_value();
    const int experience = std::max(0, store->Experience() - pendingExperience);
    int step = 0;
    int gathered = experience;
    // Takes off the cost of each completed step; what remains is the progress in the current one.
    // If the steps cost 10, 20 and 30, a total of 35 leaves 25, then 5, so step ends at 2 and the
    // HUD shows level 3 with 5/30.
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

// Plays the credited win and then opens at most one popup from a priority list. isRewarding stays
// true meanwhile, which keeps OnClickSwitchZone from acting. Without a credit it chooses between
// the account alert, the event introductions and the detail panel instead.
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
            // The mark is removed before the alert opens, so one account change is announced once.
            // A missing login type reads as 2 here, while the other checks in this sequence
            // default to 0.
            settings->DeleteKey(ACCOUNT_STATUS_CHANGED);
            m_popups->TryOpenAccountAlert(settings->GetInt(kLoginType, 2) == 2);
        } else if (store && store->currentChapter < 1) {
            m_popups->TryOpenEventIntroduction(0);
            m_popups->TryOpenEventIntroduction(1);
        } else if (store && !m_credit) {
            LevelDataController* catalogue = LevelDataController::Instance(engine);
            const bool eventLevel = catalogue && catalogue->currentLevel &&
                                    catalogue->currentLevel->chapter > kLastRegularChapter;
            // Levels of event chapters do not lead back to the detail panel, nor does a HUD level
            // that differs from the store's.
            if (!eventLevel && lastLevel == store->Level()) {
                currentChapter = store->currentChapter;
                const int upgrade = store->GetRecommendUpgradeId();
                const RestaurantData* restaurant = store->GetRestaurantById(currentChapter);
                // The recommended upgrade decides the tab: 3 if its id is one of this restaurant's
                // machines, otherwise 2. An unknown restaurant also gets 2.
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
    // Kept apart from the catalogue's passed level, which may be reset below, so that
    // _DisplayMenuPanel can still judge this win later.
    m_displayedLevel = credit.level;
    const std::string buttonName = std::string(kRestaurantButtonPrefix) + std::to_string(credit.level.chapter);
    engine::Object* button = engine.FindObject(buttonName);
    // Goes back to the level from before the payment; a difference from the store's level further
    // down means the win brought a level-up.
    currentLevel = credit.playerLevelBefore;
    // The fly-ins start at the map button of the restaurant played. That button is found by name
    // and is absent when the map shows another zone, in which case the labels count up without
    // them.
    if (credit.gold != 0 && button) {
        const engine::Vec3 from = RewardProp::WorldPointOf(*button);
        // Each fly-in gets its amount and the value to count from. With 500 gold in the store and
        // 80 credited, the label runs from 420. Experience starts from the progress within the
        // step, not from the total.
        StartSequence(IECoinFlyIn(from, credit.gold, store->Gold() - credit.gold));
        StartSequence(IEGemFlyIn(from, credit.rubies, store->Ruby() - credit.rubies));
        StartSequence(IEExpFlyIn(from, credit.experience, tmpExp));
    } else {
        // No fly-ins: the labels count straight up to the credited amounts.
        isLockUpdateData = false;
        OnDataChange();
        // The target is relative to the current step and may exceed its cost: progress 5 with 10
        // credited gives 15.
        targetExp = tmpExp + credit.experience;
        xpTimeStamp = engine.Time().Time();
    }
    co_await engine::WaitSeconds(kPopupDelay);

    // The first matching case wins: login reward, level-up, login offer after level 8 of chapter
    // 1, no-ads offer, then the general panel sequence. The TryOpen calls come last in their
    // conditions because they open the popup as a side effect.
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
        // Cleared before the wait, so the panel sequence already runs with crediting finished.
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
    // Both levels are brought up to the store's, so this level-up is not found again and
    // _DisplayMenuPanel's check of lastLevel can pass.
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

// Tells whether the passed level is the one just before the booster's unlock level, with that next
// level not won yet. For an unlock at chapter 2, level 5, it is due after a win of 2-4 while 2-5
// has state 0. A key already set to 1 rules it out.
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

// Opens the next popup the win calls for: the first restaurant guide, offers tied to levels of
// chapter 1, a booster unlock, or else the detail panel. Its branches clear isRewarding when they
// finish, which lets the player switch zones again.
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
    // A reference into the store, so the ids added below go straight into the store's own list.
    std::vector<int>& tutorials = store->GetTutorialData();
    auto done = [&tutorials](int id) { return std::find(tutorials.begin(), tutorials.end(), id) != tutorials.end(); };
    // The id is added only if the guide really opened; otherwise a later menu load can try again.
    if (!done(kFirstRestaurantGuide) && m_popups->TryOpenFirstRestaurantGuide()) {
        tutorials.push_back(kFirstRestaurantGuide);
        isRewarding = false;
        co_return;
    }
    const int stage = store->GetLevelState(passed.chapter, passed.id);
    if (passed.chapter == 1) {
        // Only the second win of level 6 counts. The stored time doubles as the mark that the pack
        // was offered, with 0 meaning not yet, and it is written only when the pack opened.
        if (passed.id == 6 && stage == 2) {
            if (settings && settings->GetFloat(kStarterPackKey, 0.0f) == 0.0f && m_popups->TryOpenStarterPack()) {
                settings->SetFloat(kStarterPackKey, static_cast<float>(store->Now()));
            }
            isRewarding = false;
            co_return;
        }
        // Only the first win of these two levels asks for a rating; replays continue to the checks
        // below.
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
        // After level 9 the sequence ends here whether or not the guide opens, so neither a
        // booster popup nor the detail panel follows.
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
        // isRewarding stays set for two more seconds while the detail panel opens.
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
        // Entries outside 1 to kLastChapter are left out of the list.
        if (restaurant.id < 1 || restaurant.id > StoreQueries::kLastChapter) {
            continue;
        }
        restaurants.push_back({restaurant.id, IsOpen(restaurant.id), restaurant.keyRequired});
    }
    return restaurants;
}

// Two conditions must hold: the restaurant itself is unlocked, and the key boxes on the way have
// been passed up to this chapter. OpenLastestRestaurant deals with the case where only the first
// is true.
bool MainMenuController::IsOpen(int chapter) const
{
    DataController* store = DataController::Instance(GetEngine());
    return store && store->IsRestaurantUnlocked(chapter) && store->KeyBoxChapter() >= chapter;
}

int MainMenuController::ZoneShown() const
{
    const auto* settings = GetEngine().Service<services::SettingsStore>();
    const int zone = settings ? settings->GetInt(ZONE_INDEX, -1) : -1;
    // A zone that was never stored reads as -1 and becomes 0; a value too large becomes the last
    // zone. The result is thus a valid index for restaurantCollections.
    return std::clamp(zone, 0, kZoneCount - 1);
}

int MainMenuController::ZoneOf(int chapter)
{
    return chapter <= kLastOfZoneZero ? 0 : chapter <= kLastOfZoneOne ? 1 : 2;
}

// Creates the current zone's map, labels its buttons and hooks up scrolling. It also works out
// maxUnlockedResInZone, the restaurant OnOpenMaxResInZone opens.
void MainMenuController::BuildMap()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    auto* settings = engine.Service<services::SettingsStore>();
    // k: the first restaurant still locked by keys, or the highest configured one.
    int firstLocked = 1;
    if (store) {
        // Restaurant 1 counts as open, so the search starts at 2 and ends at the first locked id
        // or the first id without data. With 2 and 3 unlocked and 4 locked, firstLocked is 4.
        for (int id = 2; store->GetRestaurantById(id); ++id) {
            firstLocked = id;
            if (!store->IsRestaurantUnlocked(id)) {
                break;
            }
        }
    }
    // Only the first visit picks a zone from the progress; after that the player's choice stands.
    // This has to come before ZoneShown is read for the map template.
    if (settings && settings->GetInt(ZONE_INDEX, -1) == -1) {
        settings->SetInt(ZONE_INDEX, ZoneOf(firstLocked));
    }
    maxUnlockedResInZone =
        firstLocked == kLastOfZoneZero || firstLocked == kLastOfZoneOne ? firstLocked : firstLocked - 1;
    engine::Object* parent = zoneCanvas.Get();
    const std::string& mapTemplate = restaurantCollections[static_cast<std::size_t>(ZoneShown())];
    engine::Object* map = parent && !mapTemplate.empty() ? engine.Instantiate(mapTemplate, parent) : nullptr;
    auto* collection = map ? map->GetComponent<RestaurantCollection>() : nullptr;
    if (!collection) {
        LOG_WARNING << "The main menu on " << DebugName() << " has no map for zone " << ZoneShown();
        return;
    }
    if (!collection->restaurantButtons.empty()) {
        if (const RestaurantButton* last = collection->restaurantButtons.back().Get()) {
            // The value is capped at the last button of this map, so a player far ahead who views
            // an early zone gets a restaurant of that zone.
            maxUnlockedResInZone = std::min(maxUnlockedResInZone, last->resIndex);
        }
    }
    collection->guideParent = overlayCanvas;
    activeRestaurantCollection = collection;
    // Each button names its restaurant and, while it is locked, the keys it needs.
    const int keys = store ? store->GetTotalKeyGranted() : 0;
    for (const engine::WeakRef<RestaurantButton>& reference : collection->restaurantButtons) {
        RestaurantButton* button = reference.Get();
        if (!button) {
            continue;
        }
        const RestaurantData* restaurant = store ? store->GetRestaurantById(button->resIndex) : nullptr;
        const bool open = IsOpen(button->resIndex);
        if (engine::Object* label = button->GetObject().FindDeep(kRowLabel)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = restaurant ? Localized("res_name_" + std::to_string(button->resIndex))
                                        : Localized("res_comming_soon");
                // A text that still begins with the key's prefix was not translated, so the name
                // from the restaurant data is used.
                if (restaurant && text->text.rfind("res_name_", 0) == 0) {
                    text->text = restaurant->restaurantName;
                }
            }
        }
        if (engine::Object* lock = button->GetObject().FindDeep(kRowKeys)) {
            // The key row shows only for a restaurant that has data and is still closed; one
            // without data carries the coming-soon text alone.
            lock->SetActive(!open && restaurant);
            if (auto* text = lock->GetComponent<engine::Text>(); text && restaurant) {
                text->text =
                    Localized("map_keys_required", {std::to_string(keys), std::to_string(restaurant->keyRequired)});
            }
        }
    }
    collection->InitiateResBtns();
    resBackground = collection->resBackground;
    if (engine::ScrollRect* scroll = resBackground.Get()) {
        scroll->onValueChanged.AddListener(*this, [this](engine::Vec2 value) { OnScrollValueChange(value); });
        scroll->SetNormalizedPosition({0.0f, 0.5f});
    }
}

void MainMenuController::OnScrollValueChange(engine::Vec2 value)
{
    // The scroll view keeps its content inside its edges, so no edge needs snapping back.
    if (RestaurantCollection* collection = activeRestaurantCollection.Get()) {
        if (auto* airplane = collection->GetObject().GetComponentInChildren<AirPlaneAnimationController>()) {
            airplane->OnScrollValueChange(value);
        }
    }
}

// Handles a tap on a restaurant. Taps that follow an accepted one within kClickDebounce are
// dropped and do not extend the pause. A closed restaurant leads to a popup and leaves
// currentChapter unchanged.
void MainMenuController::OnSelectRestaurant(int chapter)
{
    engine::Engine& engine = GetEngine();
    const double now = engine.Time().Time();
    if (clickTimeStamp && now - *clickTimeStamp < kClickDebounce) {
        return;
    }
    clickTimeStamp = now;
    if (IsListLocked()) {
        return;
    }
    DataController* store = DataController::Instance(engine);
    DetailPanelController* panel = detailPanel.Get();
    if (!store || !panel) {
        LOG_ERROR << "Restaurant " << chapter << " cannot open: the progress store or detail panel is missing";
        return;
    }
    if (!IsOpen(chapter)) {
        StartSequence(IEOpenUnlockPopup(chapter));
        return;
    }
    // The chapter is stored before the panel opens, so the panel finds the new restaurant
    // selected.
    store->currentChapter = chapter;
    currentChapter = chapter;
    panel->OpenDetailPanel(DetailPanelController::kLevelsTab);
}

engine::Sequence MainMenuController::IEOpenUnlockPopup(int chapter)
{
    co_await engine::WaitSeconds(kUnlockPopupDelay);
    engine::Engine& engine = GetEngine();
    const DataController* store = DataController::Instance(engine);
    if (store && store->GetRestaurantById(chapter)) {
        // A restaurant with data gets the popup about unlocking it; one without gets the
        // coming-soon popup, with -1 in place of a chapter.
        RestaurantUnlockPanel::Spawn(engine, restaurantUnlockTemplate, chapter, overlayCanvas.Get());
    } else {
        RestaurantUnlockPanel::Spawn(engine, comingSoonTemplate, -1, overlayCanvas.Get());
    }
}

void MainMenuController::OpenLastestRestaurant()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    const int latest = store->GetLastestChapter();
    // At least 1, so the first restaurant can be opened before a key box has been passed.
    const int boxes = std::max(1, store->KeyBoxChapter());
    if (latest <= boxes) {
        OnSelectRestaurant(latest);
        return;
    }
    // Keys are in for a restaurant whose way is still shut by a key box: the newest open restaurant,
    // at that box.
    OnSelectRestaurant(boxes);
    // The menu is passed as a parameter rather than captured: captures live in the temporary
    // lambda, which is gone once the coroutine resumes. The wait runs one fixed step past the
    // panel's opening delay, so the level list is there to be found.
    StartSequence([](MainMenuController& menu) -> engine::Sequence {
        co_await engine::WaitSeconds(DetailPanelController::kOpenDelay + engine::Engine::kFixedStep);
        if (auto* levels = menu.GetEngine().FindObjectOfType<LevelSelectorController>()) {
            levels->FocusBoxKey();
        }
    }(*this));
}

void MainMenuController::OnOpenMaxResInZone()
{
    OnSelectRestaurant(maxUnlockedResInZone);
}

void MainMenuController::OnClickSwitchZone()
{
    if (isRewarding) {
        return;
    }
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    const int keys = store ? store->GetTotalKeyGranted() : 0;
    const int zone = ZoneShown();
    // The chooser, unless a zone the player has the keys for is still ahead: then the popup about it.
    int offered = -1;
    // The farther zone is tested first, so a player in zone 0 with enough keys for zone 2 is
    // offered 2 and not 1. In zone 2 nothing is ahead and the chooser opens.
    if (keys >= kZoneTwoOfferKeys && zone < 2) {
        offered = 2;
    } else if (keys > kChooserKeys && keys <= kZoneOneOfferKeys && zone == 0) {
        offered = 1;
    }
    engine::Object* popup =
        engine.Instantiate(offered < 0 ? zoneChooserTemplate : zoneUnlockTemplate, overlayCanvas.Get());
    auto* controller = popup ? popup->GetComponent<ZoneUnlockPanelController>() : nullptr;
    if (!controller) {
        LOG_WARNING << "No zone popup to open";
        return;
    }
    // The chooser is opened without Init, as it is not about one particular zone.
    if (offered >= 0) {
        controller->Init(offered);
    }
    if (UIController* registry = UIController::Instance(engine)) {
        registry->SetUIUnlockZone(controller);
    }
}

void MainMenuController::OnChooseZone(int zoneIndex)
{
    ReloadMenu(GetEngine(), zoneIndex);
}

// Loads the menu scene afresh with no restaurant selected and no win to credit, so the new Start
// shows neither an old reward nor the detail panel. A given zone is stored before the load because
// BuildMap reads it; without one the stored zone stays.
void MainMenuController::ReloadMenu(engine::Engine& engine, std::optional<int> zone)
{
    if (DataController* store = DataController::Instance(engine)) {
        store->currentChapter = 0;
    }
    if (LevelDataController* catalogue = LevelDataController::Instance(engine)) {
        catalogue->lastestPassedLevel.reset();
    }
    if (auto* settings = engine.Service<services::SettingsStore>(); settings && zone) {
        settings->SetInt(ZONE_INDEX, *zone);
    }
    if (SceneController* loader = SceneController::Instance(engine)) {
        loader->LoadScene("MainMenu", true);
    } else {
        LOG_WARNING << "No scene loader; the menu is not reloaded";
    }
}

// Turns a name into an identifier of ASCII letters, digits and underscores that starts with a
// letter and has at most 40 characters. "Joe's Diner" becomes "Joe_s_Diner", "5 Stars" becomes
// "r_5_Stars" and an empty name becomes "r_". It works byte by byte, so a UTF-8 letter of two
// bytes turns into two underscores.
std::string MainMenuController::AnalyticsName(std::string_view name)
{
    constexpr std::size_t kMaxLength = 40;
    std::string out;
    for (const char c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        out.push_back(word ? c : '_');
    }
    if (out.empty() || !((out[0] >= 'a' && out[0] <= 'z') || (out[0] >= 'A' && out[0] <= 'Z'))) {
        out.insert(0, "r_");
    }
    // Cut after the prefix is added, so the prefix counts towards the limit.
    if (out.size() > kMaxLength) {
        out.resize(kMaxLength);
    }
    return out;
}

void MainMenuController::UnlockResAndCollectReward()
{
    StartSequence(IEUnlockRestaurant());
}

// Plays the unlocking: blocks input, closes the detail panel, brightens the next restaurant's
// button and opens the reward box. The box later calls back to reveal the next restaurant.
engine::Sequence MainMenuController::IEUnlockRestaurant()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    if (!store) {
        co_return;
    }
    // Taken before the waits, and kept in m_unlockingChapter for the callback, so a later change
    // of currentChapter does not redirect the reward or the effect.
    const int chapter = store->currentChapter;
    m_unlockingChapter = chapter;
    StartSequence(DelayBlockLayer(kUnlockBlockSeconds));
    if (DetailPanelController* panel = detailPanel.Get()) {
        panel->OnHide();
    }
    const RestaurantData* restaurant = store->GetRestaurantById(chapter);
    FirebaseServiceController::LogEvent(
        engine, kUnlockRestaurantEvent,
        {{AnalyticsName(restaurant ? restaurant->restaurantName : std::string()), std::int64_t{chapter}}});
    co_await engine::WaitRealSeconds(kUnlockMarkDelay);
    if (RestaurantCollection* collection = activeRestaurantCollection.Get()) {
        // The button one past the current chapter is the one being opened; the last restaurant of
        // a map has none there and the step is skipped.
        if (engine::Object* next = collection->GetRestaurantById(chapter + 1)) {
            if (auto* button = next->GetComponent<RestaurantButton>()) {
                button->SetUpMaterial(engine::Color::White());
            }
        }
    }
    co_await engine::WaitRealSeconds(kUnlockBoxDelay);
    auto* box = engine.FindObjectOfType<ChallengeBoxPanelController>(true);
    if (!box) {
        // Nothing can pay the reward: the restaurant stays unrewarded, so its box can pay it later.
        LOG_ERROR << "No new-restaurant box; restaurant " << chapter << " is not rewarded yet";
        co_return;
    }
    // The reward mark is saved with the reward's claim, so leaving before the claim keeps the reward.
    box->claimNewRestaurant = [&engine, chapter] {
        if (DataController* owner = DataController::Instance(engine)) {
            owner->SetRestaurantRewarded(chapter);
        }
    };
    // Both callbacks are set before Init opens the box, so they are in place when it needs them.
    box->openNextRestaurant = [this] { CallBackOpenNextRestaurant(); };
    box->Init(true, 0, 0, 0, nullptr, nullptr);
}

void MainMenuController::CallBackOpenNextRestaurant()
{
    engine::Engine& engine = GetEngine();
    RestaurantCollection* collection = activeRestaurantCollection.Get();
    if (!collection) {
        return;
    }
    // The buttons are set up again first so they reflect the new progress; the effect is then
    // placed on the next restaurant and removed after kUnlockEffectLife.
    collection->InitiateResBtns();
    if (engine::Object* next = collection->GetRestaurantById(m_unlockingChapter + 1)) {
        if (engine::Object* effect = engine.Instantiate(unlockEffectTemplate, next)) {
            engine.Destroy(*effect, kUnlockEffectLife);
        }
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlaySfx(unlockRestaurantClip);
    }
    StartSequence(IEOpenUnlockPack());
}

engine::Sequence MainMenuController::IEOpenUnlockPack()
{
    co_await engine::WaitSeconds(kUnlockPackDelay);
    if (auto* packs = GetEngine().FindObjectOfType<ChallengePackController>(true)) {
        packs->InitUnlockResPack();
    }
}

// --- Texts ---

std::string MainMenuController::Localized(std::string_view key, const std::vector<std::string>& args) const
{
    if (auto* localization = GetEngine().Service<services::Localization>()) {
        return localization->Format(key, args);
    }
    // Without a localization service the key itself is returned. BuildMap relies on this to notice
    // an untranslated restaurant name.
    return std::string(key);
}

}  // namespace game

namespace game {

bool SceneMenuPopups::CanDisplayStarterPack()
{
    StarterPackController* pack = m_engine.FindObjectOfType<StarterPackController>(true);
    return pack && pack->CanDisplayPack();
}

// Opens the panel on the given tab only if a restaurant is selected, since the panel shows the
// store's current chapter. The result tells the caller whether it opened, and _DisplayMenuPanel
// waits only on true.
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

// Returns true only when the pack was opened, which is what lets the caller record the offer as
// made.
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
    // Logs in without asking the player, so it needs a token kept from an earlier login; with
    // none, or an empty one, nothing happens.
    if (database && token && !token->empty()) {
        database->PassiveLoginInFacebook(*token);
    }
}

}  // namespace game
