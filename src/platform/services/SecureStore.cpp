/*
 * Holds named credentials in a map, either for the life of the object or mirrored to a JSON file.
 * The file-backed store reads its file once, in the constructor, and answers Get from memory after
 * that; each Set, and each Erase that removes something, rewrites the whole file. Trouble with
 * reading or writing is logged without the values, and callers get no error.
 */
#include "platform/services/SecureStore.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

namespace services {

std::optional<std::string> MemorySecureStore::Get(std::string_view name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void MemorySecureStore::Set(std::string_view name, std::string_view value)
{
    m_values[std::string(name)] = std::string(value);
}

void MemorySecureStore::Erase(std::string_view name)
{
    if (const auto it = m_values.find(name); it != m_values.end()) {
        m_values.erase(it);
    }
}

FileSecureStore::FileSecureStore(const Files& files) : m_files(files)
{
    Load();
}

std::optional<std::string> FileSecureStore::Get(std::string_view name) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void FileSecureStore::Set(std::string_view name, std::string_view value)
{
    // The map changes first, so Get returns the new value even if the write fails.
    m_values[std::string(name)] = std::string(value);
    Write();
}

void FileSecureStore::Erase(std::string_view name)
{
    if (const auto it = m_values.find(name); it != m_values.end()) {
        m_values.erase(it);
        Write();
    }
}

void FileSecureStore::Load()
{
    const std::filesystem::path path = m_files.DataPath(kFileName);
    if (path.empty() || !m_files.Exists(path)) {
        return;
    }
    const std::optional<std::string> text = m_files.ReadFile(path);
    // With exceptions off, bad JSON gives a discarded value, and unread text gives null; neither
    // is an object, so both take the path for a damaged file.
    const nlohmann::json parsed = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!parsed.is_object()) {
        LOG_WARNING << "The credential file could not be read; it is kept aside and no one is signed in";
        m_files.KeepAside(path);
        return;
    }
    for (const auto& [name, value] : parsed.items()) {
        // Entries that are not strings are skipped, so the next Write leaves them out of the file.
        if (value.is_string()) {
            m_values[name] = value.get<std::string>();
        }
    }
    // An earlier copy may have been made readable by others; a credential must not stay so.
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
}

void FileSecureStore::Write() const
{
    const std::filesystem::path path = m_files.DataPath(kFileName);
    // Without a data path the values live in memory only.
    if (path.empty()) {
        return;
    }
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [name, value] : m_values) {
        document[name] = value;
    }
    // The atomic write makes its file private to the owner, and the rename keeps that.
    if (!m_files.WriteFileAtomic(path, document.dump())) {
        LOG_WARNING << "The credential file could not be written; the sign-in lasts for this run only";
    }
}

}  // namespace services
