#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Engine;
class TemplateRegistry;
}

namespace game {

// One unit of a kitchen: which template builds it, where it stands and what it is wired to.
// Ids that do not apply to the unit's kind stay 0.
struct KitchenUnit {
    std::string name;
    std::string templateName;
    engine::Vec2 position;
    float scale = 1.0f;
    // Machine id in the restaurant configuration (stations, plates).
    int machineId = 0;
    // The food a station makes.
    int foodId = 0;
    // The ingredient a dispenser or topping hands out.
    int ingredientId = 0;
    // Names of other units: the plates a station or topping serves, the stations a dispenser feeds.
    std::vector<std::string> plates;
    std::vector<std::string> machines;
    // The grill lock controller: lock overlays over `machines` (the sausage grills), and the steak
    // grills with their locks, one lock per grill in the same order.
    std::vector<std::string> locks;
    std::vector<std::string> steakMachines;
    std::vector<std::string> steakLocks;
    // Food ids a station can take (the pizzas an oven bakes).
    std::vector<int> foods;
    // What the station's label reads; empty keeps the template's label.
    std::string label;
};

// Units that show and answer together: identical stations under one group (MultiMachineController),
// the plates a plate count shows (PlateLevelController) or the drink stations under one tap
// (MultiWaterMachine). `locks` are overlay units, one per unit, shown over the units not owned.
struct KitchenGroup {
    std::string name;
    std::string kind;
    std::vector<std::string> units;
    std::vector<std::string> locks;
    // The machine whose unlock shows the plates (PlateLevelController only).
    int machineId = 0;
};

// A kitchen as data (data/layouts/<name>.json): every unit with its position, bounded so the whole
// kitchen fits the camera. Bad entries are logged and skipped, never guessed at.
class KitchenLayout {
public:
    // The camera shows y from -5 to 5 and x from -8.9 to 8.9 at 16:9.
    static constexpr float kHalfHeight = 5.0f;
    static constexpr float kHalfWidth = 8.9f;

    static std::string ResourceFor(std::string_view layoutName);
    static std::string RestaurantLayoutName(int restaurantId);

    // Skips (log line each) units without a name or template, duplicate names and units outside the
    // camera; drops references to units the layout does not hold. Text that does not parse gives an
    // empty layout.
    static KitchenLayout FromJson(std::string_view text, std::string_view source = "kitchen layout");
    // The built-in layout of that name through the files service; empty (log line) when unreadable.
    static KitchenLayout Load(engine::Engine& engine, std::string_view layoutName);

    static constexpr std::string_view kStationGroup = "MultiMachineController";
    static constexpr std::string_view kPlateGroup = "PlateLevelController";
    static constexpr std::string_view kDrinkGroup = "MultiWaterMachine";

    // Drops the units whose template is not registered, with a log line each; returns their names.
    std::vector<std::string> KeepRegistered(const engine::TemplateRegistry& templates);

    const std::vector<KitchenUnit>& Units() const { return m_units; }
    const KitchenUnit* FindUnit(std::string_view name) const;
    // Groups keep only references to units the layout holds; a group left without units is dropped.
    const std::vector<KitchenGroup>& Groups() const { return m_groups; }
    const KitchenGroup* FindGroup(std::string_view name) const;
    bool Empty() const { return m_units.empty(); }
    // The restaurant whose recipes the kitchen cooks (0 when the layout names none).
    int RestaurantId() const { return m_restaurantId; }

    static bool FitsCamera(engine::Vec2 position);

private:
    void DropDanglingReferences(std::string_view source);
    void PruneGroups(std::string_view source);

    std::vector<KitchenUnit> m_units;
    std::vector<KitchenGroup> m_groups;
    int m_restaurantId = 0;
};

}  // namespace game
