#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Image;
class Text;
}


namespace game {

class DataController;

// One upgrade tab of the detail panel: a tile per machine (or ingredient) of the current restaurant with
// its name, level pips and the price of its next level, a mystery box while it is locked. Tapping a tile
// selects it; the detail view beside the tiles buys its next level, which is delivered after a timer
// measured from the stored stamp (so it runs on while the tab is closed), can be finished for rubies or
// halved once by a video, and is claimed through the delivered-item box.
class UpgradeTabController : public engine::Component {
public:
    static constexpr int kMaxLevel = 3;
    // Upgrades open once level 1-3 has a stage.
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 3;

    static constexpr std::string_view kAdsPlacement = "itemDeliveredTime";
    static constexpr std::string_view kClickedFinishKey = "is_clicked_finish";
    static constexpr int kFreeFinishChapter = 1;
    static constexpr int kFreeFinishLevel = 15;
    static constexpr double kDeliveryTick = 1.0;
    static constexpr double kBoxOpenDelay = 0.7;
    // Shared by machines and ingredients: the same id opens both boxes.
    static constexpr const char* kBoxOpenKey = "box_open";
    static constexpr double kClaimEffectDelay = 0.25;
    static constexpr float kBarWidth = 312.0f;
    static constexpr float kFinishXWithVideo = -114.5f;
    // Where the tiles go, left of the detail view, and how wide their list is (three tiles).
    static constexpr float kTilesX = -230.0f;
    static constexpr float kTileListWidth = 720.0f;

    // Built per tile by the template: filled in by Refresh.
    std::string tileTemplate;
    engine::WeakRef<engine::Object> tileArea;

    // Detail view, made by the tab template.
    engine::WeakRef<engine::Text> detailName;
    engine::WeakRef<engine::Image> detailPicture;
    engine::WeakRef<engine::Text> detailFigures;
    engine::WeakRef<engine::Text> rewardExp;
    engine::WeakRef<engine::Text> upgradePriceText;
    engine::WeakRef<engine::Text> deliveredTimeTotalText;
    engine::WeakRef<engine::Text> deliveredTimeText;
    engine::WeakRef<engine::Text> finishCostText;
    engine::WeakRef<engine::Object> upgradeBeforeObject;
    engine::WeakRef<engine::Object> upgradingObject;
    engine::WeakRef<engine::Object> upgradeAfterObject;
    engine::WeakRef<engine::Object> progressMask;
    engine::WeakRef<engine::Object> upgradeBtn;
    engine::WeakRef<engine::Object> finishBtn;
    engine::WeakRef<engine::Object> speedUpBtn;
    engine::WeakRef<engine::Object> freeFinishBtn;

    // Guides of the first upgrades and of the free finish (empty: none); they open under this object.
    static constexpr std::string_view kGuideParent = "CanvasCamera";
    static constexpr int kGuideChapter = 1;
    static constexpr int kGuideNextLevel = 4;
    static constexpr int kPlateId = 100;
    static constexpr int kBreadId = 110;
    std::string breadMachineUpgradeTemplate;
    std::string plateMachineUpgradeTemplate;
    std::string deliveredTimeTutorial;

    // Display state only; the save record holds the truth.
    int selectedId = -1;
    int deliveredTimeTotal = 0;
    int deliveredTime = 0;
    bool CanWatchAds = false;
    bool isClickedFinishBtn = false;

    // Creates the tab from `templateName` under `parent`, third from the end of its children, and fills it.
    template <typename Tab>
    static Tab* Spawn(engine::Engine& engine, std::string_view templateName, engine::Object& parent);
    void HidePanel();

    // Any tile whose next level can be bought now (the upgrade-available dot).
    bool IsUpgradeAvailable();
    // Any tile whose delivery is ready to claim (the ready-to-claim dot).
    bool DisplayUpgrading();
    void Refresh();

    struct Tile {
        int id = 0;
        std::string name;
        bool unlocked = false;
        int level = 1;
        int price = 0;
    };
    std::vector<Tile> Tiles();

    // Rubies to finish a delivery with `remainingSeconds` left: a third of the whole minutes, plus one.
    static int FinishCost(int remainingSeconds);
    // The level picture of an item: one look per level.
    static std::string LevelPicture(bool ingredient, int level);

    void OnSelect(int id);
    void OnClickUpgrade();
    // Starts a paid delivery of the item's next level in the save, unless one runs already.
    static void BeginDelivery(engine::Engine& engine, bool ingredient, int id);
    // Starts the paid delivery; also the ruby cover's callback.
    void SetStageClickUpgrade();
    void OnClickFinishBtn();
    void OnClickSpeedUpBtn();
    void OnEarnReward();
    void OnClickFreeFinishBtn();
    void OnClickClaim();
    // The box's callback: the level rises.
    void UpgradeItem();
    void UpdateDisplayDeliveredTime();
    void UpdateDisplayAdsBtn();
    // Elapsed seconds of the selected item's delivery, read from the stored stamp.
    int CalculateTime();
    float PercentUpgrade();

protected:
    void Start() override;

    virtual bool IsIngredientTab() const = 0;
    virtual std::string TilePrefix() const = 0;

private:
    struct ItemState {
        int level = 1;
        int stamp = 0;
        bool upgrading = false;
        int price = 0;
        int exp = 0;
        int duration = 0;
    };
    ItemState Read(int id);
    void WriteStage(int id, int level, int stamp, bool upgrading);
    // Delivering with time left, read at the call.
    bool IsDelivering(int id);
    bool IsDelivered(int id);
    std::string SpeedUpKey(int id) const;
    void RefreshDetail();
    void ShowLockedMessage();
    void RefreshTile(const Tile& tile);
    void UpdateNotiIcon();
    engine::Sequence DeliveryLoop();
    engine::Sequence DelayUpgrade();
    engine::Sequence OpenBox(int id);
    // The first-upgrade guide of `id` is due: its template set, the gold above its price, level 4 of the
    // first restaurant next and the machine below level 2.
    bool IsGuideDue(const std::string& templateName, int id);
    void OpenUpgradeGuides();
    void OpenFreeFinishGuide(int id);

    bool m_started = false;
    std::set<int> m_openingBoxes;

    static engine::Object* SpawnObject(engine::Engine& engine, std::string_view templateName, engine::Object& parent);
};

class MachineUpgradeController : public UpgradeTabController {
public:
    bool IsMachineUpgradeAvailable() { return IsUpgradeAvailable(); }
    void OnSelectMachine(int id) { OnSelect(id); }
    void UpgradeMachine() { UpgradeItem(); }

protected:
    bool IsIngredientTab() const override { return false; }
    std::string TilePrefix() const override { return "MachineTile_"; }
};

class IngredientUpgradeController : public UpgradeTabController {
public:
    bool IsIngredientUpgradeAvailable() { return IsUpgradeAvailable(); }
    void OnSelectIngredient(int id) { OnSelect(id); }
    void UpgradeIngredient() { UpgradeItem(); }

protected:
    bool IsIngredientTab() const override { return true; }
    std::string TilePrefix() const override { return "IngredientTile_"; }
};

template <typename Tab>
Tab* UpgradeTabController::Spawn(engine::Engine& engine, std::string_view templateName, engine::Object& parent)
{
    engine::Object* object = SpawnObject(engine, templateName, parent);
    Tab* tab = object ? object->GetComponent<Tab>() : nullptr;
    if (object && !tab) {
        engine.Destroy(*object);
    }
    if (tab) {
        tab->Refresh();
    }
    return tab;
}

}  // namespace game
