/*
 * Checks a parsed design table and converts it into LevelTable and LevelRow values. FromJson reads
 * the rows in order and passes the first problem to Fail, which throws, so a caller gets either a
 * complete table or none. IntField and Choice handle the required fields of one kind; the other
 * checks stand inline. The generator relies on the ranges enforced here, such as a positive weight
 * sum and a patience that survives the deduction per stage.
 */
#include "tools/levelgen/LevelTable.h"

#include <stdexcept>

namespace levelgen {

namespace {

// Marked noreturn because callers go on as if the check had passed, and Choice ends with this call
// in place of a return.
[[noreturn]] void Fail(const std::string& source, const std::string& where, const std::string& what) {
    throw std::runtime_error(source + ": " + where + ": " + what);
}

int IntField(const Json& row, const char* name, const std::string& source, const std::string& where) {
    auto it = row.find(name);
    // A missing field and one of the wrong type get the same message. A number written as 5.0 is
    // refused too, as it parses as floating point.
    if (it == row.end() || !it->is_number_integer()) Fail(source, where, std::string("\"") + name + "\" must be an integer");
    return it->get<int>();
}

// Returns the 1-based position of the text in names, so the order of the list fixes the stored
// code: hearts, second of three, gives 2. Reordering a list at a call site changes what the
// generator writes.
int Choice(const Json& row, const char* name, const std::vector<std::string>& names, const std::string& source,
           const std::string& where) {
    auto it = row.find(name);
    if (it != row.end() && it->is_string()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (*it == names[i]) return static_cast<int>(i) + 1;
        }
    }
    // Reached when the field is absent, not a string or not in the list; the message spells out
    // the choices, as in gold | hearts | dishes.
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : " | ") + n;
    Fail(source, where, std::string("\"") + name + "\" must be one of " + known);
}

}  // namespace

LevelTable LevelTable::FromJson(const Json& table, const std::string& source) {
    if (!table.is_object()) Fail(source, "table", "not a JSON object");
    LevelTable out;
    out.restaurant = IntField(table, "restaurant", source, "table");
    if (out.restaurant <= 0) Fail(source, "table", "\"restaurant\" must be positive");
    // The theme is optional; left empty, the roster prints no paragraph for it.
    out.theme = table.value("theme", std::string());
    auto levels = table.find("levels");
    if (levels == table.end() || !levels->is_array()) Fail(source, "table", "\"levels\" must be an array");

    for (const auto& row : *levels) {
        LevelRow level;
        // Stands in until the id has been read, so a problem with the id itself is reported under
        // this label.
        std::string where = "level ?";
        if (!row.is_object()) Fail(source, where, "not an object");
        level.id = IntField(row, "id", source, where);
        where = "level " + std::to_string(level.id);
        // Each id must be one more than the number of rows accepted so far, which rules out gaps
        // and duplicates. The last id therefore equals the row count, which the roster uses to
        // close its final segment.
        if (level.id != static_cast<int>(out.levels.size()) + 1) Fail(source, where, "ids must run 1, 2, 3, ...");
        level.key = IntField(row, "key", source, where);
        level.objectiveType = Choice(row, "objective", {"gold", "hearts", "dishes"}, source, where);
        level.goal = IntField(row, "goal", source, where);
        level.limitType = Choice(row, "limit", {"seconds", "customers"}, source, where);
        level.amount = IntField(row, "amount", source, where);
        level.condition = IntField(row, "condition", source, where);
        if (level.condition < 0 || level.condition > 3) Fail(source, where, "\"condition\" must be 0..3");
        level.customers = IntField(row, "customers", source, where);
        if (level.goal <= 0 || level.amount <= 0 || level.customers <= 0)
            Fail(source, where, "goal, amount and customers must be positive");

        auto types = row.find("types");
        if (types == row.end() || !types->is_array() || types->size() != 4)
            Fail(source, where, "\"types\" must hold four weights");
        int weightSum = 0;
        for (size_t t = 0; t < 4; ++t) {
            // The type is tested first, so get runs only on an integer.
            if (!(*types)[t].is_number_integer() || (*types)[t].get<int>() < 0)
                Fail(source, where, "\"types\" weights must be whole numbers >= 0");
            level.types[t] = (*types)[t].get<int>();
            weightSum += level.types[t];
        }
        // Single weights may be 0, but DrawWave divides by their sum.
        if (weightSum <= 0) Fail(source, where, "\"types\" needs a positive weight");

        level.multi = IntField(row, "multi", source, where);
        if (level.multi < 0 || level.multi > 100) Fail(source, where, "\"multi\" must be 0..100");

        auto dishes = row.find("dishes");
        if (dishes == row.end() || !dishes->is_object()) Fail(source, where, "\"dishes\" must be an object");
        // Items come in file order, which row.dishes keeps and SpawnPercents writes out.
        for (const auto& [id, percent] : dishes->items()) {
            int foodId = 0;
            try {
                size_t used = 0;
                foodId = std::stoi(id, &used);
                // stoi stops at the first character that is not a digit: for 12a it returns 12
                // with used at 2, short of the length 3. Throwing here sends that case through the
                // same handler as text with no number or one too large for an int.
                if (used != id.size()) throw std::invalid_argument(id);
            } catch (const std::exception&) {
                Fail(source, where, "dish \"" + id + "\" is not a food id");
            }
            if (!percent.is_number_integer() || percent.get<int>() < 0 || percent.get<int>() > 100)
                Fail(source, where, "dish " + id + ": percent must be 0..100");
            level.dishes.emplace_back(foodId, percent.get<int>());
        }

        level.patience = IntField(row, "patience", source, where);
        auto speed = row.find("speed");
        // Whole numbers pass as well as decimals, unlike the integer fields.
        if (speed == row.end() || !speed->is_number() || speed->get<double>() <= 0.0)
            Fail(source, where, "\"speed\" must be a positive number");
        level.speed = speed->get<double>();
        level.interval = IntField(row, "interval", source, where);
        level.xp = IntField(row, "xp", source, where);
        // Stage 2 takes 2 off the patience, so 3 is the smallest value that stays positive there.
        if (level.patience <= 2 || level.interval <= 0) Fail(source, where, "patience and interval must be positive");
        level.experienced = row.value("experienced", false);
        // Raw is optional and only its outer shape is checked; the fields inside go into the level
        // text as given, so code reading a generated level cannot count on the ranges above.
        if (auto raw = row.find("raw"); raw != row.end()) {
            if (!raw->is_object()) Fail(source, where, "\"raw\" must be an object");
            level.raw = *raw;
        }
        out.levels.push_back(std::move(level));
    }
    return out;
}

}  // namespace levelgen
