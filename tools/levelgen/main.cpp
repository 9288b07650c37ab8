// levelgen: writes the level texts from the design tables, checks them, and writes the roster document.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/RosterDocument.h"

namespace {

constexpr const char* kUsage =
    "usage: levelgen [--tables DIR] [--data DIR] [--check] [--roster FILE]\n"
    "  --tables DIR   the design tables (default tools/levels)\n"
    "  --data DIR     the game's data folder (default data)\n"
    "  --check        write nothing; exit 1 listing the level texts that differ from the tables\n"
    "  --roster FILE  also write the roster document (with --check: compare it instead)\n";

}  // namespace

// Exit status tells scripts what happened: 0 for success or help, 1 only when --check finds a
// mismatch, 2 for bad options, no tables, a roster that cannot be written, or an exception.
int main(int argc, char** argv) {
    std::filesystem::path tables = "tools/levels";
    std::filesystem::path data = "data";
    std::filesystem::path roster;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that needs a value but comes last falls through to the usage error, so
        // argv[++i] never reaches the null at argv[argc].
        bool hasValue = i + 1 < argc;
        // ++i consumes the value, so the loop does not parse it as an option: with "--data out
        // --check", i goes from 1 to 2 here and the next pass reads --check at 3.
        if (arg == "--tables" && hasValue) tables = argv[++i];
        else if (arg == "--data" && hasValue) data = argv[++i];
        else if (arg == "--roster" && hasValue) roster = argv[++i];
        else if (arg == "--check") check = true;
        else {
            std::cerr << (arg == "--help" ? "" : "levelgen: unknown or incomplete option " + arg + "\n") << kUsage;
            return arg == "--help" ? 0 : 2;
        }
    }

    try {
        auto loaded = levelgen::LoadTables(tables);
        if (loaded.empty()) {
            std::cerr << "levelgen: no restaurant_N.json tables in " << tables << "\n";
            return 2;
        }
        if (check) {
            auto report = levelgen::CheckTexts(loaded, data);
            for (const auto& path : report.differing) std::cout << "differs: " << (data / path).string() << "\n";
            for (const auto& path : report.untabled) std::cout << "no table: " << (data / path).string() << "\n";
            // Without --roster the && stops early, so no file is read and no document is built.
            bool rosterDiffers = !roster.empty() &&
                                 levelgen::ReadFileText(roster) != levelgen::RosterDocument(loaded, data);
            if (rosterDiffers) std::cout << "differs: " << roster.string() << "\n";
            if (!report.Clean() || rosterDiffers) return 1;
            std::cout << "levelgen: every level text matches its table\n";
            return 0;
        }
        int written = levelgen::WriteTexts(loaded, data);
        std::cout << "levelgen: " << written << " level texts written\n";
        if (!roster.empty()) {
            // The level texts are already on disk by now, so a failure here exits 2 but leaves
            // them in place.
            if (!levelgen::WriteFileText(roster, levelgen::RosterDocument(loaded, data))) {
                std::cerr << "levelgen: cannot write " << roster << "\n";
                return 2;
            }
            std::cout << "levelgen: wrote " << roster.string() << "\n";
        }
        // Runs after writing only to list texts that no table covers; they are reported, but the
        // exit status stays 0.
        auto report = levelgen::CheckTexts(loaded, data);
        for (const auto& path : report.untabled) std::cout << "no table: " << (data / path).string() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "levelgen: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
