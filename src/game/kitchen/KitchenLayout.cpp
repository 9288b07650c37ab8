/*
 * Reads a kitchen description from JSON into units and groups that refer to each other by name.
 * Load fetches the text and FromJson parses it: units come first, then dangling references are
 * dropped, then groups are read and pruned against the finished unit list. KeepRegistered is a
 * later pass that removes units no template can build and repeats the reference clean-up. Lookups
 * go through FindUnit and FindGroup, which rely on the names having been made unique during
 * parsing.
 */
#include "game/kitchen/KitchenLayout.h"

#include <cmath>
#include <optional>
#include <set>

#include "game/data/JsonFields.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/services/Files.h"

namespace game {
namespace {

// Missing, not a string and empty all give nullopt, so callers need a single test for a usable
// name.
std::optional<std::string> ReadString(const json::Json& item, const char* key)
{
    auto it = item.find(key);
    if (it == item.end() || !it->is_string() || it->get<std::string>().empty()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Accepts whole and fractional numbers; a missing key or another type gives the fallback without a
// log line, so the caller must pick a fallback it can recognise or live with.
float ReadFloat(const json::Json& item, const char* key, float fallback)
{
    auto it = item.find(key);
    return it != item.end() && it->is_number() ? it->get<float>() : fallback;
}

// Only a JSON integer counts: 12 reads as 12, while 12.5 or a quoted "12" reads as 0, the value
// that means no id.
int ReadInt(const json::Json& item, const char* key)
{
    auto it = item.find(key);
    return it != item.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// A missing key is normal and stays silent; a key of the wrong type is logged. Bad entries are
// left out rather than kept as blanks, so later names move up: ["a", 5, "b"] gives "a" at 0 and
// "b" at 1.
std::vector<std::string> ReadNames(const json::Json& item, const char* key, std::string_view unit)
{
    std::vector<std::string> names;
    auto it = item.find(key);
    if (it == item.end()) {
        return names;
    }
    if (!it->is_array()) {
        LOG_WARNING << "Kitchen unit \"" << unit << "\": \"" << key << "\" is not a list; ignored";
        return names;
    }
    for (const json::Json& name : *it) {
        if (name.is_string() && !name.get<std::string>().empty()) {
            names.push_back(name.get<std::string>());
        } else {
            LOG_WARNING << "Kitchen unit \"" << unit << "\": a \"" << key << "\" entry is not a name; skipped";
        }
    }
    return names;
}

// Follows the same rules as ReadNames, but for integers; 0 and negative ids pass, as only the type
// is checked.
std::vector<int> ReadIds(const json::Json& item, const char* key, std::string_view unit)
{
    std::vector<int> ids;
    auto it = item.find(key);
    if (it == item.end()) {
        return ids;
    }
    if (!it->is_array()) {
        LOG_WARNING << "Kitchen unit \"" << unit << "\": \"" << key << "\" is not a list; ignored";
        return ids;
    }
    for (const json::Json& id : *it) {
        if (id.is_number_integer()) {
            ids.push_back(id.get<int>());
        } else {
            LOG_WARNING << "Kitchen unit \"" << unit << "\": a \"" << key << "\" entry is not an id; skipped";
        }
    }
    return ids;
}

// The comparison is exact, including case, so a new group kind must be added here or ReadGroups
// will skip its groups.
bool IsGroupKind(std::string_view kind)
{
    return kind == KitchenLayout::kStationGroup || kind == KitchenLayout::kPlateGroup ||
           kind == KitchenLayout::kDrinkGroup;
}

// Checks only what a group says about itself. Whether its units and locks exist, and whether its
// name is free, is left to PruneGroups, which needs the unit list.
std::vector<KitchenGroup> ReadGroups(const json::Json& layout, std::string_view source)
{
    std::vector<KitchenGroup> groups;
    auto list = layout.find("groups");
    if (list == layout.end()) {
        return groups;
    }
    if (!list->is_array()) {
        LOG_WARNING << "The " << source << ": \"groups\" is not a list; the kitchen has no groups";
        return groups;
    }
    for (const json::Json& item : *list) {
        if (!item.is_object()) {
            LOG_WARNING << "The " << source << " holds a group that is not an object; skipped";
            continue;
        }
        std::optional<std::string> name = ReadString(item, "name");
        std::optional<std::string> kind = ReadString(item, "kind");
        if (!name || !kind) {
            LOG_WARNING << "The " << source << " holds a group without a name or kind; skipped";
            continue;
        }
        if (!IsGroupKind(*kind)) {
            LOG_WARNING << "The " << source << ": group \"" << *name << "\" has the unknown kind \"" << *kind
                        << "\"; skipped";
            continue;
        }
        KitchenGroup group;
        group.name = *name;
        group.kind = *kind;
        // The group's name is passed where the reader expects a unit, so warnings about these
        // lists call the group a kitchen unit.
        group.units = ReadNames(item, "units", group.name);
        group.locks = ReadNames(item, "locks", group.name);
        group.machineId = ReadInt(item, "machineId");
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

// Adds the folder but no file extension: "restaurant_3" becomes "layouts/restaurant_3".
std::string KitchenLayout::ResourceFor(std::string_view layoutName)
{
    return "layouts/" + std::string(layoutName);
}

std::string KitchenLayout::RestaurantLayoutName(int restaurantId)
{
    return "restaurant_" + std::to_string(restaurantId);
}

// The limits are inclusive, so (8.9, -5) fits and (9, 0) does not. NaN and infinity are refused.
// Only the position is tested; the unit's scale and picture size play no part.
bool KitchenLayout::FitsCamera(engine::Vec2 position)
{
    return std::isfinite(position.x) && std::isfinite(position.y) && std::abs(position.x) <= kHalfWidth &&
           std::abs(position.y) <= kHalfHeight;
}

// Failures that concern the whole text return early: a root that is not an object gives an empty
// layout, while a missing unit list still keeps the restaurant id. After that a bad entry costs
// only itself, since the loop logs it and goes on.
KitchenLayout KitchenLayout::FromJson(std::string_view text, std::string_view source)
{
    KitchenLayout layout;
    const std::optional<json::Json> parsed = json::Parse(text, source);
    if (!parsed || !parsed->is_object()) {
        LOG_WARNING << "The " << source << " is not a JSON object; the kitchen stays empty";
        return layout;
    }
    layout.m_restaurantId = ReadInt(*parsed, "restaurant");
    auto units = parsed->find("units");
    if (units == parsed->end() || !units->is_array()) {
        LOG_WARNING << "The " << source << " has no \"units\" list; the kitchen stays empty";
        return layout;
    }
    // Names accepted so far; it keeps unit names unique, which every later lookup by name depends
    // on.
    std::set<std::string, std::less<>> seen;
    for (const json::Json& item : *units) {
        if (!item.is_object()) {
            LOG_WARNING << "The " << source << " holds a unit that is not an object; skipped";
            continue;
        }
        std::optional<std::string> name = ReadString(item, "name");
        std::optional<std::string> templateName = ReadString(item, "template");
        if (!name || !templateName) {
            LOG_WARNING << "The " << source << " holds a unit without a name or template; skipped";
            continue;
        }
        // The name is claimed before the position is known, so a rejected position has to give it
        // back below.
        if (!seen.insert(*name).second) {
            LOG_WARNING << "The " << source << " names unit \"" << *name << "\" twice; the second is skipped";
            continue;
        }
        KitchenUnit unit;
        unit.name = *name;
        unit.templateName = *templateName;
        // NaN stands for a missing coordinate, so FitsCamera rejects the unit instead of letting
        // it land at 0, the middle of the kitchen.
        unit.position = {ReadFloat(item, "x", NAN), ReadFloat(item, "y", NAN)};
        if (!FitsCamera(unit.position)) {
            LOG_WARNING << "Kitchen unit \"" << unit.name << "\" has no position inside the camera; skipped";
            // Frees the name, so a later entry with the same name and a valid position can still
            // be accepted.
            seen.erase(unit.name);
            continue;
        }
        unit.scale = ReadFloat(item, "scale", 1.0f);
        // Written as a negated comparison so that NaN would also be caught; a test for scale <= 0
        // would let it through.
        if (!(unit.scale > 0.0f)) {
            LOG_WARNING << "Kitchen unit \"" << unit.name << "\" has a scale that is not positive; 1 is used";
            unit.scale = 1.0f;
        }
        unit.machineId = ReadInt(item, "machineId");
        unit.foodId = ReadInt(item, "foodId");
        unit.ingredientId = ReadInt(item, "ingredientId");
        unit.plates = ReadNames(item, "plates", unit.name);
        unit.machines = ReadNames(item, "machines", unit.name);
        unit.locks = ReadNames(item, "locks", unit.name);
        unit.steakMachines = ReadNames(item, "steakMachines", unit.name);
        unit.steakLocks = ReadNames(item, "steakLocks", unit.name);
        unit.foods = ReadIds(item, "foods", unit.name);
        unit.label = ReadString(item, "label").value_or(std::string());
        layout.m_units.push_back(std::move(unit));
    }
    // Must wait until all units are read, because a unit may refer to one listed after it. Groups
    // follow, as their pruning looks units up too.
    layout.DropDanglingReferences(source);
    layout.m_groups = ReadGroups(*parsed, source);
    layout.PruneGroups(source);
    return layout;
}

// A missing files service and an unreadable resource end the same way, with one warning and an
// empty layout, so callers can test Empty() instead of handling an error.
KitchenLayout KitchenLayout::Load(engine::Engine& engine, std::string_view layoutName)
{
    const std::string resource = ResourceFor(layoutName);
    const auto* files = engine.Service<services::Files>();
    std::optional<std::string> text = files ? files->LoadResourceText(resource) : std::nullopt;
    if (!text) {
        LOG_WARNING << "Kitchen layout \"" << resource << "\" cannot be read; the kitchen stays empty";
        return KitchenLayout{};
    }
    // The resource path is passed as the source, so parse warnings name the layout they come from.
    return FromJson(*text, resource);
}

// Only names are removed, not units, so no lookup changes during the pass and one pass is enough.
// A unit whose lists end up empty is still kept.
void KitchenLayout::DropDanglingReferences(std::string_view source)
{
    auto prune = [&](KitchenUnit& unit, std::vector<std::string>& names) {
        std::erase_if(names, [&](const std::string& name) {
            if (FindUnit(name)) {
                return false;
            }
            LOG_WARNING << "The " << source << ": unit \"" << unit.name << "\" refers to \"" << name
                        << "\", which it does not hold; the reference is dropped";
            return true;
        });
    };
    for (KitchenUnit& unit : m_units) {
        prune(unit, unit.plates);
        prune(unit, unit.machines);
        prune(unit, unit.locks);
        prune(unit, unit.steakMachines);
        prune(unit, unit.steakLocks);
    }
}

void KitchenLayout::PruneGroups(std::string_view source)
{
    // Starts with the unit names and then collects group names, so a group can share its name with
    // neither a unit nor another group.
    std::set<std::string, std::less<>> names;
    for (const KitchenUnit& unit : m_units) {
        names.insert(unit.name);
    }
    // A unit answers to one group only; a second claim would show or hide it twice.
    std::set<std::string, std::less<>> claimed;
    std::erase_if(m_groups, [&](KitchenGroup& group) {
        // The name stays taken even if this group is dropped further down for having no units.
        if (!names.insert(group.name).second) {
            LOG_WARNING << "The " << source << ": group \"" << group.name
                        << "\" takes a name already in use; skipped";
            return true;
        }
        auto keep = [&](std::vector<std::string>& list, const char* what) {
            std::erase_if(list, [&](const std::string& name) {
                if (!FindUnit(name)) {
                    LOG_WARNING << "The " << source << ": group \"" << group.name << "\" lists " << what << " \""
                                << name << "\", which the layout does not hold; dropped";
                    return true;
                }
                // Units and locks share this set. If group A holds p1 and p2 and is checked before
                // group B with p2 and p3, B keeps only p3. A name repeated within one group is
                // dropped by the same test.
                if (!claimed.insert(name).second) {
                    LOG_WARNING << "The " << source << ": group \"" << group.name << "\" lists \"" << name
                                << "\", which another group already holds; dropped";
                    return true;
                }
                return false;
            });
        };
        // Units are checked before locks, so a name in both lists of a group stays a unit and is
        // dropped as a lock.
        keep(group.units, "unit");
        keep(group.locks, "lock");
        // Tested after the clean-up, so a group whose units were all unknown or already claimed
        // goes as well; locks alone do not keep it.
        if (group.units.empty()) {
            LOG_WARNING << "The " << source << ": group \"" << group.name << "\" has no units; skipped";
            return true;
        }
        return false;
    });
}

// Returns null for an unknown name. The pointer leads into the layout's own list, so it must not
// outlive the layout or be kept across KeepRegistered.
const KitchenGroup* KitchenLayout::FindGroup(std::string_view name) const
{
    for (const KitchenGroup& group : m_groups) {
        if (group.name == name) {
            return &group;
        }
    }
    return nullptr;
}

// Works in three steps whose order matters: remove units, then references to them, then groups
// left without units. A unit that loses a reference stays, so removals do not spread from unit to
// unit. The references go without a log line; the dropped units and groups are logged.
std::vector<std::string> KitchenLayout::KeepRegistered(const engine::TemplateRegistry& templates)
{
    std::vector<std::string> dropped;
    std::erase_if(m_units, [&](const KitchenUnit& unit) {
        if (templates.Has(unit.templateName)) {
            return false;
        }
        LOG_WARNING << "Kitchen unit \"" << unit.name << "\" needs template \"" << unit.templateName
                    << "\", which is not registered; the unit is left out";
        // Copied out here because the unit itself is destroyed by the erase.
        dropped.push_back(unit.name);
        return true;
    });
    // FindUnit now sees only the surviving units, so a name it cannot find belongs to a unit just
    // removed.
    for (KitchenUnit& unit : m_units) {
        auto missing = [&](const std::string& name) { return FindUnit(name) == nullptr; };
        std::erase_if(unit.plates, missing);
        std::erase_if(unit.machines, missing);
        std::erase_if(unit.locks, missing);
        std::erase_if(unit.steakMachines, missing);
        std::erase_if(unit.steakLocks, missing);
    }
    for (KitchenGroup& group : m_groups) {
        auto missing = [&](const std::string& name) { return FindUnit(name) == nullptr; };
        std::erase_if(group.units, missing);
        std::erase_if(group.locks, missing);
    }
    std::erase_if(m_groups, [](const KitchenGroup& group) {
        if (group.units.empty()) {
            LOG_WARNING << "Kitchen group \"" << group.name << "\" lost all its units; it is left out";
            return true;
        }
        return false;
    });
    return dropped;
}

// A linear search; names are unique after FromJson, so the first match is the only one. The
// pointer follows the same lifetime rule as FindGroup's.
const KitchenUnit* KitchenLayout::FindUnit(std::string_view name) const
{
    for (const KitchenUnit& unit : m_units) {
        if (unit.name == name) {
            return &unit;
        }
    }
    return nullptr;
}

}  // namespace game
