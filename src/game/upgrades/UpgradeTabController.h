#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Trackable.h"


namespace game {

class DataController;

// One upgrade tab of the detail panel: a tile per machine (or ingredient) of the current restaurant with
// its name, level pips and the price of its next level, a mystery box while it is locked. The tiles only
// show; upgrading is not offered here yet.
class UpgradeTabController : public engine::Component {
public:
    static constexpr int kMaxLevel = 3;
    // Upgrades open once level 1-3 has a stage.
    static constexpr int kUnlockChapter = 1;
    static constexpr int kUnlockLevel = 3;

    // Built per tile by the template: filled in by Refresh.
    std::string tileTemplate;
    engine::WeakRef<engine::Object> tileArea;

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

protected:
    virtual bool IsIngredientTab() const = 0;
    virtual std::string TilePrefix() const = 0;

private:
    static engine::Object* SpawnObject(engine::Engine& engine, std::string_view templateName, engine::Object& parent);
};

class MachineUpgradeController : public UpgradeTabController {
public:
    bool IsMachineUpgradeAvailable() { return IsUpgradeAvailable(); }

protected:
    bool IsIngredientTab() const override { return false; }
    std::string TilePrefix() const override { return "MachineTile_"; }
};

class IngredientUpgradeController : public UpgradeTabController {
public:
    bool IsIngredientUpgradeAvailable() { return IsUpgradeAvailable(); }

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
