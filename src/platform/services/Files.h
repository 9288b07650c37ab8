#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// Answers for the two places the game reads and writes: the persistent data folder (per user, created on demand)
// and the read-only built-in resources (data/ in the source tree by default).
//
// Relative names given to DataPath and the resource loaders come from code or content, sometimes from outside, so
// absolute paths and `..` components are refused: nothing escapes its root.
class Files {
public:
    // Where WriteFileAtomic can be made to fail, standing in for a full disk or a lost device in tests.
    enum class WriteStage { Open, Write, Sync, Rename };

    static constexpr std::string_view kGameFolderName = "restaurant-rush";
    static constexpr std::string_view kDamagedSuffix = ".bad";
    static constexpr std::string_view kTemporaryInfix = ".tmp.";
    // More damaged copies of one file than this are not kept: the file is then left in place.
    static constexpr int kMaxKeptAside = 1000;

    explicit Files(std::filesystem::path dataDirectory = DefaultDataDirectory(),
                   std::filesystem::path resourcesRoot = DefaultResourcesRoot());

    // $GAME_DATA_DIR when set, else $XDG_DATA_HOME/restaurant-rush, else ~/.local/share/restaurant-rush.
    static std::filesystem::path DefaultDataDirectory();
    static std::filesystem::path DefaultResourcesRoot();

    const std::filesystem::path& DataDirectory() const { return m_dataDirectory; }
    const std::filesystem::path& ResourcesRoot() const { return m_resourcesRoot; }

    // The data folder joined with `relative`; empty (and a log line) when `relative` would leave the folder.
    std::filesystem::path DataPath(std::string_view relative) const;
    bool EnsureDataDirectory() const;

    std::optional<std::string> ReadFile(const std::filesystem::path& path) const;
    // Writes a temporary file beside `path`, flushes it to disk and renames it over `path`, so a reader sees the
    // old contents or the new ones, never a mix. On failure the old file is left as it was.
    bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) const;
    // Renames `path` to `newPath`, replacing an older file there (the log's rotation).
    bool MoveAside(const std::filesystem::path& path, const std::filesystem::path& newPath) const;
    // Keeps a damaged file for inspection under a name of its own: "<name>.bad", else "<name>.bad.2",
    // "<name>.bad.3" and so on, never replacing an earlier one. The new path, or empty (with a log
    // line) when it could not be moved. Each file kept aside is remembered for the player's notice.
    std::filesystem::path KeepAside(const std::filesystem::path& path) const;
    // The names of the files kept aside since the last call, oldest first; the list starts empty again.
    std::vector<std::string> TakeKeptAside() const;
    // Removes what interrupted atomic writes left in the data folder: files named like their
    // temporary files ("<name>.tmp.XXXXXX"). Call it at start, before anything writes. The count removed.
    int RemoveStaleTemporaryFiles() const;
    // Whether `fileName` has the form of an atomic write's temporary file.
    static bool IsTemporaryFileName(std::string_view fileName);
    bool Exists(const std::filesystem::path& path) const;
    // True when no file is left at `path` (it was removed or was never there).
    bool Remove(const std::filesystem::path& path) const;

    // Text of resources/<name>.json, else resources/<name>.txt.
    std::optional<std::string> LoadResourceText(std::string_view pathWithoutExtension) const;
    // Every .json and .txt file directly in resources/<folder>, as (name without extension, text), sorted by name.
    std::vector<std::pair<std::string, std::string>> LoadResourceFolder(std::string_view folder) const;

    // Test seam: makes every following atomic write fail at `stage` (nullopt restores normal writing).
    void SimulateWriteFailure(std::optional<WriteStage> stage) { m_failAt = stage; }

    static bool IsSafeRelativePath(std::string_view relative);

private:
    std::filesystem::path ResourcePath(std::string_view relative) const;
    // The name used in log lines: relative to a root when inside one, so no user's home path is logged.
    std::string DisplayName(const std::filesystem::path& path) const;

    std::filesystem::path m_dataDirectory;
    std::filesystem::path m_resourcesRoot;
    std::optional<WriteStage> m_failAt;
    // Kept aside this run and not yet told; Files is handed around as const, and this is no file content.
    mutable std::vector<std::string> m_keptAside;
};

}  // namespace services
