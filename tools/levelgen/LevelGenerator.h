#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelgen/LevelTable.h"

namespace levelgen {

// Stage derivation from a row's stage-0 values; `stage` is 0..2.
int StageGoal(int goal, int stage);
int StageLimit(const LevelRow& row, int stage);
// Wave customers of a stage; stages 3..5 are the experienced variants of stages 0..2 with one more.
int StageCustomers(const LevelRow& row, int stage);
int StagePatience(const LevelRow& row, int stage);
double StageSpeed(const LevelRow& row, int stage);
int StageXp(const LevelRow& row, int stage);

// The wave text of a stage (0..5), drawn with std::mt19937 seeded chapter*100000 + id*10 + stage.
std::string DrawWave(int chapter, const LevelRow& row, int stage);
std::string SpawnPercents(const LevelRow& row);

// The level text's fields in the shipped key order, with the row's "raw" fields applied last.
Json GenerateLevel(int chapter, const LevelRow& row);
// The shipped style: two-space indent, one field a line, arrays on one line, closing newline.
std::string FormatLevelText(const Json& level);

struct GeneratedText {
    std::string path;  // relative to the data folder
    std::string text;
};

// "LevelsData/level_N_L.json", or "Events/LevelsData/..." for an event restaurant.
std::string LevelTextPath(int chapter, int levelId);
std::vector<GeneratedText> GenerateTexts(const LevelTable& table);

// Every restaurant_*.json of the folder, by restaurant number. Throws std::runtime_error on a bad table.
std::vector<LevelTable> LoadTables(const std::filesystem::path& tablesDir);

struct CheckReport {
    std::vector<std::string> differing;  // texts missing or unequal to what their table gives
    std::vector<std::string> untabled;   // level texts in the data folder that no table row gives
    bool Clean() const { return differing.empty() && untabled.empty(); }
};
CheckReport CheckTexts(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir);
// Writes every text that differs; returns how many were written.
int WriteTexts(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir);

std::string ReadFileText(const std::filesystem::path& path);
bool WriteFileText(const std::filesystem::path& path, const std::string& text);

}  // namespace levelgen
