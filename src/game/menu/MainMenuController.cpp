#include "game/menu/MainMenuController.h"

#include <algorithm>
#include <string>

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
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Localization.h"

namespace game {
namespace {

constexpr const char* kRowLabel = "Label";
constexpr const char* kRowStars = "Stars";
// Filled stars; the ones not won yet in the button's shade, so the three slots always show.
constexpr const char* kStarOn = "<color=#FFD166>\u2605</color>";
constexpr const char* kStarOff = "<color=#1D6F65>\u2605</color>";
constexpr int kMaxStars = 3;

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

void MainMenuController::Start()
{
    engine::Engine& engine = GetEngine();
    if (UIController* registry = UIController::Instance(engine)) {
        registry->ClearStack();
    } else {
        LOG_WARNING << "The main menu found no panel registry; the back key does nothing";
    }
    if (AudioController* audio = AudioController::Instance(engine)) {
        audio->PlayMusic(menuMusic, true);
    }
    if (DataController* store = DataController::Instance(engine)) {
        store->onDataChange().Add(*this, [this] { RefreshHud(); });
    } else {
        LOG_WARNING << "The main menu found no progress store; it shows no levels";
    }
    BeginCredit();
    BuildLevelList();
    RefreshHud();
}

void MainMenuController::Update()
{
    if (GetEngine().GetInput().BackKeyReleasedThisFrame()) {
        OnBackKey();
    }
}

void MainMenuController::OnBackKey()
{
    UIController* registry = UIController::Instance(GetEngine());
    if (!registry) {
        return;
    }
    UIController::BackKeyScene scene;
    scene.onEmptyStack = [this] {
        if (QuitPanelController* dialog = quitPanel.Get()) {
            dialog->OnShow();
        }
    };
    scene.scenePanel = [this](UIType uiType) {
        return uiType == UIType::ForceQuit ? engine::WeakRef<UIView>(quitPanel) : engine::WeakRef<UIView>();
    };
    registry->OnBackKey(UIController::BackKeyColumn::Menu, scene);
}

// --- Credit of the level just won ---

void MainMenuController::BeginCredit()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    DataController* store = DataController::Instance(engine);
    if (!catalogue || !store || !catalogue->lastestPassedLevel) {
        return;
    }
    const LevelData& level = *catalogue->lastestPassedLevel;
    store->SetLevelState(level.chapter, level.id, store->GetLevelState(level.chapter, level.id) + 1);
    const int stageCount = store->GetLevelState(level.chapter, level.id);
    const int experience = level.GetRewardExperience(stageCount);
    m_crediting = true;
    StartSequence(IECreditLevel(level.chapter, level.id, stageCount, catalogue->collectedGold, experience));
}

engine::Sequence MainMenuController::IECreditLevel(int chapter, int levelId, int stageCount, int gold, int experience)
{
    co_await engine::WaitRealSeconds(kCreditDelay);
    co_await engine::WaitRealSeconds(kCreditPayDelay);
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    if (!store) {
        LOG_ERROR << "The progress store is gone; level " << chapter << "-" << levelId << " is not credited";
        m_crediting = false;
        co_return;
    }
    const bool regular = chapter <= kLastRegularChapter;
    const int rubies = regular ? stageCount : 0;
    if (regular) {
        store->SetGold(store->Gold() + gold);
        store->SetRuby(store->Ruby() + rubies);
        store->SetExperience(store->Experience() + experience);
    }
    // Cleared for event levels too, so their stars are never raised twice.
    if (catalogue) {
        catalogue->lastestPassedLevel.reset();
        catalogue->collectedGold = 0;
    }
    store->SaveData(true);
    if (rubies > 0) {
        FirebaseServiceController::TrackingEarnRuby(engine, std::string(kEarnRubySource), rubies);
    }
    m_crediting = false;
    RefreshHud();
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
    RefreshHud();
    if (!loader->LoadScene(target.sceneName, true)) {
        m_lockUI = false;
    }
}

// --- Heads-up display and messages ---

void MainMenuController::RefreshHud()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return;
    }
    SetText(goldText, std::to_string(store->Gold()));
    SetText(rubyText, std::to_string(store->Ruby()));
    SetText(energyText, store->IsUnlimitedEnergy()
                            ? Localized("menu_energy_unlimited")
                            : std::to_string(store->Energy()) + "/" + std::to_string(StoreEconomy::kMaxEnergy));
}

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
