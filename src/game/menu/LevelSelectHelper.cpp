/*
 * Suggests an upgrade or a booster before a level starts, in a popup built from a template under
 * the camera canvas. An affordable upgrade comes first, machines before ingredients; a recommended
 * booster the player holds is the fallback, and with neither no popup is built. The popup gets its
 * own copy of the button actions, then Init sets its look. Its buttons run an action and close it:
 * a flag blocks further taps, the disappear animation plays and a sequence destroys the object.
 */
#include "game/menu/LevelSelectHelper.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/LevelDataController.h"
#include "game/data/RestaurantData.h"
#include "game/menu/ItemBtnController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/PanelAnimations.h"
#include "platform/engine/ui/Image.h"
#include "platform/services/SettingsStore.h"

namespace game {
namespace {

// Upgrades are suggested only once the player has passed level 1-7.
constexpr int kUpgradeChapter = 1;
constexpr int kUpgradeLevel = 7;

// Calling an empty std::function throws std::bad_function_call, so an action that was not filled
// in is skipped here.
void Run(const std::function<void()>& action)
{
    if (action) {
        action();
    }
}

}  // namespace

LevelSelectHelper* LevelSelectHelper::Find(engine::Engine& engine)
{
    return engine.FindObjectOfType<LevelSelectHelper>(true);
}

void LevelSelectHelper::OpenHelperPanel()
{
    engine::Engine& engine = GetEngine();
    DataController* store = DataController::Instance(engine);
    // The time is stored before the checks below, so it is written even when no popup follows.
    if (auto* settings = engine.Service<services::SettingsStore>(); settings && store) {
        settings->SetFloat(HELPER_TIMESTAMP, static_cast<float>(store->Now()));
    }
    engine::Object* canvas = cameraCanvas.Get();
    if (!canvas) {
        return;
    }
    // Kept in a variable because it also tells Init which upgrade to offer: false inside the
    // branch means that only the ingredient check passed.
    const bool machine = CanUpgradeMachine();
    if (machine || CanUpgradeIngredients()) {
        engine::Object* object = engine.Instantiate(upgradeHelperTemplate, canvas);
        if (auto* helper = object ? object->GetComponent<UpgradeHelperController>() : nullptr) {
            helper->actions = actions;
            helper->Init(machine);
        }
    } else if (ShouldUseBoost()) {
        engine::Object* object = engine.Instantiate(itemHelperTemplate, canvas);
        LevelDataController* catalogue = LevelDataController::Instance(engine);
        if (auto* helper = object ? object->GetComponent<ItemHelperController>() : nullptr; helper && catalogue) {
            helper->actions = actions;
            helper->Init(catalogue->GetRecommendItemId());
        }
    }
}

bool LevelSelectHelper::CanUpgradeMachine()
{
    return CanUpgradeAny([](DataController& store, const RestaurantData& restaurant, int budget) {
        return std::any_of(restaurant.machines.begin(), restaurant.machines.end(), [&](const MachineData& machine) {
            // Strictly below the budget: with 150 gold and 3 rubies the budget is 150 + 20 * 3 =
            // 210, so a cost of 209 counts and 210 does not.
            return store.GetMachineUpgradeCost(machine.id) < budget;
        });
    });
}

bool LevelSelectHelper::CanUpgradeIngredients()
{
    return CanUpgradeAny([](DataController& store, const RestaurantData& restaurant, int budget) {
        return std::any_of(restaurant.ingredients.begin(), restaurant.ingredients.end(),
                           [&](const IngredientData& ingredient) {
                               return store.GetIngredientUpgradeCost(ingredient.id) < budget;
                           });
    });
}

bool LevelSelectHelper::CanUpgradeAny(
    const std::function<bool(DataController&, const RestaurantData&, int budget)>& anyWithin)
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || store->GetLevelState(kUpgradeChapter, kUpgradeLevel) == 0) {
        return false;
    }
    const RestaurantData* restaurant = store->GetRestaurantById(store->currentChapter);
    // Rubies count at their gold worth: a player a few coins short can still pay the rest in rubies.
    return restaurant && anyWithin(*store, *restaurant, store->Gold() + kGoldPerRuby * store->Ruby());
}

bool LevelSelectHelper::ShouldUseBoost()
{
    engine::Engine& engine = GetEngine();
    LevelDataController* catalogue = LevelDataController::Instance(engine);
    const DataController* store = DataController::Instance(engine);
    if (!catalogue || !store || !catalogue->currentLevel) {
        return false;
    }
    const int recommended = catalogue->GetRecommendItemId();
    // An id of 0 stands for no recommendation; a recommended booster the player has run out of is
    // not suggested either.
    return recommended != 0 && store->GetItemQuantity(recommended) > 0;
}

// --- Booster suggestion ---

void ItemHelperController::Init(int recommendedItemId)
{
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
    if (engine::Image* image = itemImage.Get()) {
        // Every id other than kDoubleCoin falls back to entry 0.
        image->sprite = itemIcons[recommendedItemId == kDoubleCoin ? 1 : 0];
    }
}

void ItemHelperController::OnClickContinue()
{
    if (m_closing) {
        return;
    }
    Run(actions.play);
    Close();
}

void ItemHelperController::OnClickEquipAndContinue()
{
    if (m_closing) {
        return;
    }
    // Goes to each booster button found in the scene, with no filter on the recommended id here.
    for (ItemBtnController* toggle : GetEngine().FindObjectsOfType<ItemBtnController>()) {
        toggle->ShowHelperHandTutorial();
    }
    Run(actions.play);
    Close();
}

void ItemHelperController::Close()
{
    // Set before the wait and not cleared again: taps during the remaining 0.2 s must not run an
    // action twice.
    m_closing = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(Closing());
}

engine::Sequence ItemHelperController::Closing()
{
    co_await engine::WaitSeconds(kCloseDelay);
    GetObject().Destroy();
}

// --- Upgrade suggestion ---

void UpgradeHelperController::Init(bool canUpgradeMachine)
{
    machineFirst = canUpgradeMachine;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kAppear);
    }
}

void UpgradeHelperController::OnClickUpgrade()
{
    if (m_closing) {
        return;
    }
    // An empty action still closes the popup.
    Run(machineFirst ? actions.machineUpgrade : actions.ingredientUpgrade);
    Close();
}

void UpgradeHelperController::OnClickContinue()
{
    if (m_closing) {
        return;
    }
    // Closes before it plays, so m_closing is already set if the action leads back to this popup.
    Close();
    Run(actions.play);
}

void UpgradeHelperController::Close()
{
    m_closing = true;
    if (engine::Animator* animator = anim.Get()) {
        animator->Play(engine::PanelAnimations::kDisappear);
    }
    StartSequence(Closing());
}

engine::Sequence UpgradeHelperController::Closing()
{
    co_await engine::WaitSeconds(kCloseDelay);
    // The children vanish after 0.2 s while the object itself lives on for another 0.15 s, 0.35 s
    // in all, because this sequence still has to destroy it.
    for (const auto& child : GetObject().Children()) {
        child->SetActive(false);
    }
    co_await engine::WaitSeconds(kDestroyDelay);
    GetObject().Destroy();
}

}  // namespace game
