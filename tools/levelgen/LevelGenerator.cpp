/*
 * Turns the rows of design tables into level JSON texts and compares those texts with a data
 * folder or writes them there. LoadTables parses and sorts the tables; GenerateTexts then runs
 * each row through GenerateLevel and FormatLevelText. CheckTexts and WriteTexts share that path
 * and compare whole texts, so a change in number rounding, key order or spacing marks the existing
 * files as different. Waves are drawn from a seed made of chapter, level id and stage, so a rerun
 * on the same table gives the same text.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace levelgen {

namespace {

constexpr int kStages = 3;
// Waves 0..2 belong to the plain stages and 3..5 to their experienced variants, so this stays
// twice kStages.
constexpr int kWaveVariants = 6;
// Goal factors per stage, in percent; integer arithmetic keeps 50 * 1.15 from rounding down.
constexpr int kGoalPercent[kStages] = {100, 115, 130};
constexpr int kMaxDishes = 3;

// Adding 50 before the division rounds halves up for non-negative values: 50 at 115 percent is
// 5800 / 100 = 58, where plain truncation would give 57.
int RoundPercent(int value, int percent) { return (value * percent + 50) / 100; }

Json Triple(int a, int b, int c) { return Json::array({a, b, c}); }

}  // namespace

// Each stage's goal is at least one above the stage before, even where rounding would leave them
// equal. A goal of 50 gives 50, 58, 65; a goal of 1 rounds to 1 at both higher stages, so the max
// lifts it to 2 and then 3.
int StageGoal(int goal, int stage) {
    int value = goal;
    for (int s = 1; s <= stage && s < kStages; ++s) value = std::max(RoundPercent(goal, kGoalPercent[s]), value + 1);
    return value;
}

// Only a customer limit (type 2) grows, by one a stage; a limit in seconds stays the same.
int StageLimit(const LevelRow& row, int stage) { return row.limitType == 2 ? row.amount + stage : row.amount; }

int StageCustomers(const LevelRow& row, int stage) {
    int base = stage % kStages;
    int count = row.customers + base;
    // With a customer limit, the wave must hold at least as many customers as the limit allows.
    // With 8 customers and an amount of 10, stage 1 compares 9 with 11 and takes 11; its
    // experienced variant, stage 4, has the same base and ends at 12.
    if (row.limitType == 2) count = std::max(count, StageLimit(row, base));
    return stage >= kStages ? count + 1 : count;
}

// LevelTable::FromJson demands a patience above 2, so stage 2 still leaves at least 1.
int StagePatience(const LevelRow& row, int stage) { return row.patience - stage; }

// Adds 0.1 a stage, computed in hundredths: 2.5 at stage 1 is 250 + 10 = 260, giving 2.6.
double StageSpeed(const LevelRow& row, int stage) {
    // Kept to hundredths so the text shows 2.6, not 2.6000000000000001.
    return std::round(row.speed * 100.0 + 10.0 * stage) / 100.0;
}

int StageXp(const LevelRow& row, int stage) { return RoundPercent(row.xp, 100 + 10 * stage); }

// The order of the engine calls is part of the output: the second-dish roll, the third-dish roll
// only if the second passed, then one type draw per dish. Adding, dropping or moving a call shifts
// the later draws and changes the wave texts.
std::string DrawWave(int chapter, const LevelRow& row, int stage) {
    // Raw engine outputs reduced by modulo: std distributions differ between standard libraries.
    std::mt19937 engine(static_cast<std::mt19937::result_type>(chapter * 100000 + row.id * 10 + stage));
    int weightSum = 0;
    for (int w : row.types) weightSum += w;
    auto drawType = [&]() {
        // The weight sum must be positive, as it is the divisor here; FromJson rejects rows whose
        // weights add up to 0.
        int r = static_cast<int>(engine() % static_cast<unsigned>(weightSum));
        for (int t = 0; t < 4; ++t) {
            // Walks the weights as consecutive bands. With weights 70, 20, 10, 0 and r = 75, the
            // first band is passed, r drops to 5, and 5 < 20 picks type 2.
            if (r < row.types[t]) return t + 1;
            r -= row.types[t];
        }
        // With non-negative weights r starts below their sum, so the loop has already returned;
        // this gives the lambda a value on the remaining path.
        return 4;
    };

    std::string wave;
    int customers = StageCustomers(row, stage);
    for (int c = 0; c < customers; ++c) {
        int dishes = 1;
        // With multi at 40, 40 in 100 customers get a second dish, and 40 in 400 of those, one in
        // ten, get a third.
        if (static_cast<int>(engine() % 100) < row.multi) {
            dishes = 2;
            // The third dish comes at a quarter of the second's chance.
            if (static_cast<int>(engine() % 400) < row.multi) dishes = kMaxDishes;
        }
        // Customers are separated by underscores and each dish is one digit, so 12_3 is a customer
        // ordering types 1 and 2, then one ordering type 3. WriteDifficulty counts customers by
        // these separators.
        if (c > 0) wave += '_';
        for (int d = 0; d < dishes; ++d) wave += static_cast<char>('0' + drawType());
    }
    return wave;
}

// Joins the dishes in table order, as in 101_60-102_40; a row without dishes gives an empty text.
std::string SpawnPercents(const LevelRow& row) {
    std::string text;
    for (const auto& [id, percent] : row.dishes) {
        if (!text.empty()) text += '-';
        text += std::to_string(id) + "_" + std::to_string(percent);
    }
    return text;
}

Json GenerateLevel(int chapter, const LevelRow& row) {
    // Json is an ordered_json, so the order of the assignments below is the order of the keys in
    // the text.
    Json level = Json::object();
    level["chapter"] = chapter;
    level["id"] = row.id;
    level["key"] = row.key;
    level["objectiveType"] = Triple(row.objectiveType, row.objectiveType, row.objectiveType);
    level["objective"] = Triple(StageGoal(row.goal, 0), StageGoal(row.goal, 1), StageGoal(row.goal, 2));
    level["limitType"] = Triple(row.limitType, row.limitType, row.limitType);
    level["limit"] = Triple(StageLimit(row, 0), StageLimit(row, 1), StageLimit(row, 2));
    level["conditionType"] = Triple(row.condition, row.condition, row.condition);
    level["experiences"] = Triple(StageXp(row, 0), StageXp(row, 1), StageXp(row, 2));
    Json waves = Json::array();
    int waveCount = row.experienced ? kWaveVariants : kStages;
    for (int s = 0; s < waveCount; ++s) waves.push_back(DrawWave(chapter, row, s));
    level["waves"] = waves;
    std::string percents = SpawnPercents(row);
    level["foodSpawnPercents"] = Json::array({percents, percents, percents});
    level["customerSpeed"] = Json::array({StageSpeed(row, 0), StageSpeed(row, 1), StageSpeed(row, 2)});
    level["customerIntervals"] = Triple(row.interval, row.interval, row.interval);
    level["customerWaitTime"] = Triple(StagePatience(row, 0), StagePatience(row, 1), StagePatience(row, 2));
    // A raw field that names an existing key replaces its value in place; a new name is appended
    // at the end. This runs last so that no generated value overwrites it.
    for (const auto& [name, value] : row.raw.items()) level[name] = value;
    return level;
}

std::string FormatLevelText(const Json& level) {
    std::string text = "{\n";
    size_t index = 0;
    for (const auto& [name, value] : level.items()) {
        // Dumping the name as JSON adds the quotes and escapes.
        text += "  " + Json(name).dump() + ": ";
        if (value.is_array()) {
            text += '[';
            for (size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + value[i].dump();
            text += ']';
        } else {
            text += value.dump();
        }
        // The index is raised before the comparison, so the last field gets no comma.
        text += ++index < level.size() ? ",\n" : "\n";
    }
    return text + "}\n";
}

std::string LevelTextPath(int chapter, int levelId) {
    std::string file = "level_" + std::to_string(chapter) + "_" + std::to_string(levelId) + ".json";
    // The threshold of 50 is the same as in LevelTable::IsEvent; the two have to change together.
    return (chapter >= 50 ? "Events/LevelsData/" : "LevelsData/") + file;
}

std::vector<GeneratedText> GenerateTexts(const LevelTable& table) {
    std::vector<GeneratedText> texts;
    for (const auto& row : table.levels) {
        texts.push_back({LevelTextPath(table.restaurant, row.id), FormatLevelText(GenerateLevel(table.restaurant, row))});
    }
    return texts;
}

// Binary mode keeps line endings as they are, which the exact comparisons need. A file that cannot
// be opened reads as empty; generated texts are never empty, so it counts as different.
std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteFileText(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    // A failure here is not tested on its own: without the folder, opening the temporary file
    // fails and returns false.
    std::filesystem::create_directories(path.parent_path(), error);
    // Whole file or nothing: a half-written level text would load as a broken level.
    std::filesystem::path temporary = path;
    // The temporary file sits beside the target, so the rename stays within one folder.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        // Buffered output may fail only when it is flushed, so the stream is tested again
        // afterwards. The enclosing scope closes the file before it is renamed.
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

std::vector<LevelTable> LoadTables(const std::filesystem::path& tablesDir) {
    std::vector<LevelTable> tables;
    const std::regex name(R"(restaurant_(\d+)\.json)");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tablesDir, error)) {
        std::string file = entry.path().filename().string();
        std::smatch match;
        if (!entry.is_regular_file() || !std::regex_match(file, match, name)) continue;
        Json table;
        try {
            // An unreadable file arrives as empty text, which fails to parse and so is reported
            // with its path too.
            table = Json::parse(ReadFileText(entry.path()));
        } catch (const Json::exception& e) {
            throw std::runtime_error(entry.path().string() + ": not valid JSON: " + e.what());
        }
        LevelTable parsed = LevelTable::FromJson(table, entry.path().string());
        // Compared as text, so restaurant_07.json is refused for restaurant 7. This also keeps two
        // files from giving the same restaurant.
        if (std::to_string(parsed.restaurant) != match[1].str())
            throw std::runtime_error(entry.path().string() + ": \"restaurant\" does not match the file name");
        tables.push_back(std::move(parsed));
    }
    // A folder that cannot be opened yields an empty iteration and sets the error, so it is
    // reported here and not taken for a folder without tables.
    if (error) throw std::runtime_error(tablesDir.string() + ": cannot list the tables: " + error.message());
    // Directory order is unspecified; sorting keeps the results in the same order on each run.
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.restaurant < b.restaurant; });
    return tables;
}

CheckReport CheckTexts(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir) {
    CheckReport report;
    // Collects the paths the tables give, so the second pass can pick out level files that no row
    // accounts for.
    std::set<std::string> given;
    for (const auto& table : tables) {
        for (const auto& text : GenerateTexts(table)) {
            given.insert(text.path);
            if (ReadFileText(dataDir / text.path) != text.text) report.differing.push_back(text.path);
        }
    }
    const std::regex name(R"(level_\d+_\d+\.json)");
    for (const char* folder : {"LevelsData", "Events/LevelsData"}) {
        std::error_code error;
        // The error code makes a missing folder count as empty, so a data folder without event
        // levels can still be checked.
        for (const auto& entry : std::filesystem::directory_iterator(dataDir / folder, error)) {
            std::string file = entry.path().filename().string();
            std::string path = std::string(folder) + "/" + file;
            if (std::regex_match(file, name) && !given.count(path)) report.untabled.push_back(path);
        }
    }
    std::sort(report.untabled.begin(), report.untabled.end());
    return report;
}

// Leaves files that already match untouched. The first failed write throws, with the files written
// before it staying in place; level files without a table row are not removed.
int WriteTexts(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir) {
    int written = 0;
    for (const auto& table : tables) {
        for (const auto& text : GenerateTexts(table)) {
            std::filesystem::path path = dataDir / text.path;
            if (ReadFileText(path) == text.text) continue;
            if (!WriteFileText(path, text.text)) throw std::runtime_error(path.string() + ": cannot write");
            ++written;
        }
    }
    return written;
}

}  // namespace levelgen
