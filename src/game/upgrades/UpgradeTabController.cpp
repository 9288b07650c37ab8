#include "game/upgrades/UpgradeTabController.h"

#include <algorithm>

#include "game/data/DataController.h"
#include "game/data/RestaurantData.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {
namespace {

constexpr int kColumns = 4;
constexpr float kTileWidth = 250.0f;
constexpr float kTileHeight = 200.0f;
constexpr const char* kPipOn = "<color=#FFD166>\u25CF</color>";
constexpr const char* kPipOff = "<color=#B0A08A>\u25CF</color>";

void SetChildText(engine::Object& tile, std::string_view name, std::string text)
{
    if (engine::Object* child = tile.FindDeep(name)) {
        if (auto* label = child->GetComponent<engine::Text>()) {
            label->text = std::move(text);
        }
    }
}

void ShowChild(engine::Object& tile, std::string_view name, bool shown)
{
    if (engine::Object* child = tile.FindDeep(name)) {
        child->SetActive(shown);
    }
}

}  // namespace

engine::Object* UpgradeTabController::SpawnObject(engine::Engine& engine, std::string_view templateName,
                                                  engine::Object& parent)
{
    engine::Object* object = engine.Instantiate(templateName, &parent);
    if (!object) {
        LOG_WARNING << "No upgrade tab to build from \"" << templateName << "\"";
        return nullptr;
    }
    // In front of the tab area's content, behind its last two children.
    object->SetSiblingIndex(std::max(0, static_cast<int>(parent.ChildCount()) - 3));
    return object;
}

void UpgradeTabController::HidePanel()
{
    GetEngine().Destroy(GetObject());
}

std::vector<UpgradeTabController::Tile> UpgradeTabController::Tiles()
{
    std::vector<Tile> tiles;
    DataController* store = DataController::Instance(GetEngine());
    const RestaurantData* restaurant = store ? store->GetRestaurantById(store->currentChapter) : nullptr;
    if (!restaurant) {
        return tiles;
    }
    if (IsIngredientTab()) {
        for (const IngredientData& ingredient : restaurant->ingredients) {
            tiles.push_back({ingredient.id, store->GetIngredientName(ingredient.id),
                             store->IsIngredientUnlocked(ingredient.id, -1), store->GetIngredientLevel(ingredient.id),
                             store->GetIngredientUpgradeCost(ingredient.id)});
        }
    } else {
        for (const MachineData& machine : restaurant->machines) {
            tiles.push_back({machine.id, store->GetMachineName(machine.id), store->IsMachineUnlocked(machine.id, -1),
                             store->GetMachineLevel(machine.id), store->GetMachineUpgradeCost(machine.id)});
        }
    }
    return tiles;
}

bool UpgradeTabController::IsUpgradeAvailable()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store || store->GetLevelState(kUnlockChapter, kUnlockLevel) < 1) {
        return false;
    }
    for (const Tile& tile : Tiles()) {
        const bool pending =
            IsIngredientTab() ? store->IsIngredientUpgrading(tile.id) : store->IsMachineUpgrading(tile.id);
        if (tile.unlocked && store->Gold() >= tile.price && tile.level <= kMaxLevel - 1 && !pending) {
            return true;
        }
    }
    return false;
}

bool UpgradeTabController::DisplayUpgrading()
{
    DataController* store = DataController::Instance(GetEngine());
    if (!store) {
        return false;
    }
    const double now = store->Now();
    for (const Tile& tile : Tiles()) {
        const bool ingredient = IsIngredientTab();
        if (!(ingredient ? store->IsIngredientUpgrading(tile.id) : store->IsMachineUpgrading(tile.id))) {
            continue;
        }
        const int stamp = ingredient ? store->GetIngredientTimeStamp(tile.id) : store->GetMachineTimeStamp(tile.id);
        const int duration =
            ingredient ? store->GetIngredientDeliveredTime(tile.id) : store->GetMachineDeliveredTime(tile.id);
        if (now - stamp > duration) {
            return true;
        }
    }
    return false;
}

void UpgradeTabController::Refresh()
{
    engine::Object* area = tileArea.Get();
    if (!area) {
        area = &GetObject();
    }
    // A tab is built once: switching tabs makes a fresh one.
    const std::vector<Tile> tiles = Tiles();
    const int count = static_cast<int>(tiles.size());
    const int rows = (count + kColumns - 1) / kColumns;
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        engine::Object* object = GetEngine().Instantiate(tileTemplate, area);
        if (!object) {
            LOG_WARNING << "No upgrade tile to build from \"" << tileTemplate << "\"";
            return;
        }
        object->SetName(TilePrefix() + std::to_string(tile.id));
        if (auto* rect = object->GetComponent<engine::RectTransform>()) {
            const int column = static_cast<int>(index) % kColumns;
            const int row = static_cast<int>(index) / kColumns;
            // Each row centred, the last one too.
            const int inRow = std::min(kColumns, count - row * kColumns);
            rect->SetAnchoredPosition({(static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kTileWidth,
                                       ((rows - 1) * 0.5f - static_cast<float>(row)) * kTileHeight});
        }
        SetChildText(*object, "Name", tile.name);
        ShowChild(*object, "MysteryBox", !tile.unlocked);
        ShowChild(*object, "Pips", tile.unlocked);
        ShowChild(*object, "Price", tile.unlocked);
        std::string pips;
        for (int level = 0; level < kMaxLevel; ++level) {
            pips += level < tile.level ? kPipOn : kPipOff;
        }
        SetChildText(*object, "Pips", pips);
        SetChildText(*object, "Price", tile.level >= kMaxLevel ? std::string("MAX") : "\U0001FA99 " + std::to_string(tile.price));
    }
}

}  // namespace game
