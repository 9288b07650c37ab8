/*
 * Builds a Markdown roster with one section per restaurant, in the order the tables are passed.
 * Each section joins the design table with two JSON files from the data folder, the restaurant
 * record and the kitchen layout. A file that is missing or does not parse leads to placeholder
 * text, not an error. The difficulty table is computed from levels regenerated through
 * GenerateLevel, so its figures include the raw overrides and not just the row values. The segment
 * ends from the record decide how levels are grouped.
 */
#include "tools/levelgen/RosterDocument.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "tools/levelgen/LevelGenerator.h"

namespace levelgen {

namespace {

// Units that every kitchen has; listing them per restaurant says nothing.
bool IsFurniture(const std::string& templateName) {
    return templateName == "KitchenSeat" || templateName == "MachineLock" || templateName == "TrashBin";
}

// Missing, empty and malformed files all come back as null; RosterDocument turns that into an
// empty object before reading fields from it.
Json ReadJson(const std::filesystem::path& path) {
    std::string text = ReadFileText(path);
    if (text.empty()) return Json();
    try {
        return Json::parse(text);
    } catch (const Json::exception&) {
        return Json();
    }
}

// Equal bounds collapse to one number: 3 and 3 give 3, while 3 and 7 give 3-7.
std::string Range(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

// Indexed by the type codes, which start at 1 for objectives and limits, so entry 0 is a filler
// there. Limit names are suffixes and carry their own space, giving 60-90s or 10-12 customers.
// Conditions start at 0.
const char* kObjectiveNames[] = {"", "gold", "hearts", "dishes"};
const char* kLimitNames[] = {"", "s", " customers"};
const char* kConditionNames[] = {"none", "no burn", "no throw", "no unserved"};

// Lists stations in the order they first appear, which is why this uses a vector with a search and
// not a map.
void WriteStations(std::ostringstream& out, const Json& layout) {
    std::vector<std::pair<std::string, int>> stations;
    if (layout.contains("units") && layout["units"].is_array()) {
        for (const auto& unit : layout["units"]) {
            std::string name = unit.value("template", std::string());
            if (name.empty() || IsFurniture(name)) continue;
            auto it = std::find_if(stations.begin(), stations.end(), [&](const auto& s) { return s.first == name; });
            if (it == stations.end()) stations.emplace_back(name, 1);
            else ++it->second;
        }
    }
    if (layout.contains("groups") && layout["groups"].is_array()) {
        for (const auto& group : layout["groups"]) {
            std::string kind = group.value("kind", std::string());
            if (kind.empty()) continue;
            auto it = std::find_if(stations.begin(), stations.end(), [&](const auto& s) { return s.first == kind; });
            // Groups enter with a count of 0 and are not counted up, so they print without a
            // multiplier. A kind that matches a unit name already listed leaves that unit's count
            // alone.
            if (it == stations.end()) stations.emplace_back(kind, 0);
        }
    }
    out << "- Stations:";
    if (stations.empty()) out << " (no layout)";
    for (size_t i = 0; i < stations.size(); ++i) {
        out << (i ? ", " : " ") << "`" << stations[i].first << "`";
        // The multiplier appears from two units on; a single unit prints its name alone.
        if (stations[i].second > 1) out << " x" << stations[i].second;
    }
    out << "\n";
}

void WriteDishes(std::ostringstream& out, const Json& config) {
    // Maps ingredient ids to names first, so the parts of each food can be looked up below.
    std::map<int, std::string> names;
    if (config.contains("ingredients") && config["ingredients"].is_array()) {
        for (const auto& ingredient : config["ingredients"]) {
            names[ingredient.value("id", 0)] = ingredient.value("ingredientName", std::string());
        }
    }
    out << "- Dishes:";
    if (!config.contains("foods") || !config["foods"].is_array() || config["foods"].empty()) {
        out << " (no restaurant record)\n";
        return;
    }
    out << "\n";
    for (const auto& food : config["foods"]) {
        out << "  - " << food.value("foodId", 0) << " =";
        // When the field is absent the reference binds to a temporary empty array, whose lifetime
        // it extends, and the food prints with no parts.
        const Json& parts = food.contains("ingredientIds") ? food["ingredientIds"] : Json::array();
        for (size_t i = 0; i < parts.size(); ++i) {
            int id = parts[i].is_number_integer() ? parts[i].get<int>() : 0;
            // An id with no entry or an empty name prints as a question mark, with the id still
            // shown in brackets so it can be traced.
            auto name = names.find(id);
            out << (i ? " + " : " ") << (name != names.end() && !name->second.empty() ? name->second : "?") << " ("
                << id << ")";
        }
        out << "\n";
    }
}

// Returns the last level id of each segment, in the order the record lists them. For 12 levels, a
// record with 5 and 10 gives 5, 10, 12; a record without ends gives the single segment 12.
std::vector<int> SegmentEnds(const Json& config, int levels) {
    std::vector<int> ends;
    if (config.contains("levelProgressLock") && config["levelProgressLock"].is_array()) {
        for (const auto& end : config["levelProgressLock"]) {
            if (end.is_number_integer()) ends.push_back(end.get<int>());
        }
    }
    // Closes the list so that levels after the last recorded end still fall into a segment.
    if (ends.empty() || ends.back() < levels) ends.push_back(levels);
    return ends;
}

// Writes one line per segment, covering the ids from the end of the previous segment plus one up
// to its own end. Figures come from index 0 of each array, which is stage 0.
void WriteDifficulty(std::ostringstream& out, const LevelTable& table, const std::vector<int>& ends) {
    out << "\n| Levels | Goals | Limits | Patience (s) | Customers | Dish types | Conditions |\n";
    out << "|---|---|---|---|---|---|---|\n";
    int first = 1;
    for (int end : ends) {
        std::map<int, std::pair<int, int>> goals, limits;
        // The low bounds start above and the high bounds below the expected values, so the first
        // level sets both. A customersHigh still at 0 later means that no level fell into the
        // segment.
        int patienceLow = 1 << 30, patienceHigh = 0, customersLow = 1 << 30, customersHigh = 0, maxType = 0;
        std::vector<int> conditions;
        for (const auto& row : table.levels) {
            if (row.id < first || row.id > end) continue;
            Json level = GenerateLevel(table.restaurant, row);
            int goal = level["objective"][0].get<int>();
            int limit = level["limit"][0].get<int>();
            int patience = level["customerWaitTime"][0].get<int>();
            // Raw fields can put other numbers here, and the result indexes the name arrays, so it
            // is clamped to their entries.
            int objectiveType = std::clamp(level["objectiveType"][0].get<int>(), 1, 3);
            int limitType = std::clamp(level["limitType"][0].get<int>(), 1, 2);
            auto widen = [](std::map<int, std::pair<int, int>>& ranges, int type, int value) {
                // The first value of a type becomes both bounds; later ones stretch them. Goals of
                // 50, 80 and 60 end as 50-80.
                auto [it, fresh] = ranges.try_emplace(type, value, value);
                if (!fresh) it->second = {std::min(it->second.first, value), std::max(it->second.second, value)};
            };
            widen(goals, objectiveType, goal);
            widen(limits, limitType, limit);
            patienceLow = std::min(patienceLow, patience);
            patienceHigh = std::max(patienceHigh, patience);
            std::string wave = level["waves"][0].get<std::string>();
            // Underscores stand between customers, so 1_23_4 has two of them and three customers.
            // The result is at least 1, even for an empty wave.
            int customers = static_cast<int>(std::count(wave.begin(), wave.end(), '_')) + 1;
            customersLow = std::min(customersLow, customers);
            customersHigh = std::max(customersHigh, customers);
            for (char c : wave) {
                // Skips the separators and any digit outside the four dish types.
                if (c >= '1' && c <= '4') maxType = std::max(maxType, c - '0');
            }
            int condition = std::clamp(level["conditionType"][0].get<int>(), 0, 3);
            if (std::find(conditions.begin(), conditions.end(), condition) == conditions.end())
                conditions.push_back(condition);
        }
        if (customersHigh == 0) {
            // An empty segment prints no line, but the start still has to move on or the next
            // segment would claim its ids.
            first = end + 1;
            continue;
        }
        out << "| " << Range(first, end) << " | ";
        bool next = false;
        // The map is keyed by type, so a segment with mixed objectives lists them in code order,
        // each with its own range.
        for (const auto& [type, range] : goals) {
            out << (next ? ", " : "") << kObjectiveNames[type] << " " << Range(range.first, range.second);
            next = true;
        }
        out << " | ";
        next = false;
        for (const auto& [type, range] : limits) {
            out << (next ? ", " : "") << Range(range.first, range.second) << kLimitNames[type];
            next = true;
        }
        // Conditions were gathered in level order; sorting lists them by code, whichever level
        // came first.
        std::sort(conditions.begin(), conditions.end());
        out << " | " << Range(patienceLow, patienceHigh) << " | " << Range(customersLow, customersHigh) << " | 1-"
            << maxType << " | ";
        for (size_t i = 0; i < conditions.size(); ++i) out << (i ? ", " : "") << kConditionNames[conditions[i]];
        out << " |\n";
        first = end + 1;
    }
}

}  // namespace

std::string RosterDocument(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir) {
    std::ostringstream out;
    out << "# Restaurant roster\n\n"
        << "Generated by `levelgen --roster docs/roster.md` from tools/levels, the restaurant records and the\n"
        << "kitchen layouts; edit those and run it again. Values are stage 0; stages 1 and 2 raise the goal and\n"
        << "the customers and shorten the patience.\n";
    for (const auto& table : tables) {
        bool event = table.IsEvent();
        std::string number = std::to_string(table.restaurant);
        // Records of event restaurants live in a separate folder, while layouts share one folder
        // for both kinds.
        Json config = ReadJson(dataDir / (event ? "Events/RestaurantsData" : "RestaurantsData") /
                               ("res_config_" + number + ".json"));
        Json layout = ReadJson(dataDir / "layouts" / ("restaurant_" + number + ".json"));
        // Reading a field with a default throws on anything but an object, so null or an array is
        // replaced by an empty object and the defaults apply.
        if (!config.is_object()) config = Json::object();
        if (!layout.is_object()) layout = Json::object();

        out << "\n## " << number << ". " << config.value("restaurantName", std::string("(no restaurant record)"))
            << (event ? " (event)" : "") << "\n\n";
        if (!table.theme.empty()) out << table.theme << "\n\n";
        out << "- Keys required: " << config.value("keyRequired", 0) << "\n";
        WriteStations(out, layout);
        WriteDishes(out, config);
        // The row count serves as the last level id, since FromJson only accepts ids that run from
        // 1 without gaps.
        std::vector<int> ends = SegmentEnds(config, static_cast<int>(table.levels.size()));
        out << "- Levels: " << table.levels.size() << ", segments end at";
        for (size_t i = 0; i < ends.size(); ++i) out << (i ? ", " : " ") << ends[i];
        out << "\n";
        WriteDifficulty(out, table, ends);
    }
    return out.str();
}

}  // namespace levelgen
