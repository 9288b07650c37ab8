#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace services {

class Files;

// Integers, 32-bit floats and strings by key, kept in settings.json in the data folder.
//
// Setters only mark the store as changed; Flush() writes when something changed, and the engine calls it at the
// end of every frame, so many changes in one frame cost one write. Save() writes at once. Writes are atomic.
// The settings hold the player's identity (the device id, the login type) and event progress, so the
// file is never lost: one that cannot be parsed is kept aside (Files::KeepAside) and the store starts
// empty; one that exists but cannot be read is left in place and nothing is written during the run.
// Floats beyond single precision saturate to its largest values.
class SettingsStore {
public:
    static constexpr std::string_view kFileName = "settings.json";

    explicit SettingsStore(const Files& files);
    // Writes pending changes, so nothing set just before shutdown is lost.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Each getter returns `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int value);
    // Refuses NaN and infinities (JSON cannot hold them) with a log line, keeping the old value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool Save();
    // Writes only when something changed since the last write. A failed write is tried again after the next
    // change rather than every frame.
    bool Flush();
    bool HasUnsavedChanges() const { return m_dirty; }
    // True when the file exists but could not be read (or kept aside): this run writes nothing.
    bool WritesBlocked() const { return m_blocked; }

    const std::filesystem::path& FilePath() const { return m_path; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);

    const Files& m_files;
    std::filesystem::path m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_blocked = false;
    bool m_reportedBlocked = false;
};

}  // namespace services
