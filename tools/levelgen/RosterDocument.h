#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levelgen/LevelTable.h"

namespace levelgen {

// docs/roster.md: per restaurant its theme, stations (from the layout), dishes with recipes (from the
// restaurant record), levels and segment ends, and how difficulty grows per segment (from the table).
std::string RosterDocument(const std::vector<LevelTable>& tables, const std::filesystem::path& dataDir);

}  // namespace levelgen
