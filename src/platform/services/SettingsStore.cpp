/*
 * Keeps typed settings in memory and saves them as one JSON object. The constructor loads the
 * file; after that the getters and setters work on the map alone, and changes mark the store dirty
 * until Save or Flush, which the destructor calls last. A file that cannot be read, or is damaged
 * and cannot be moved aside, blocks saving for the whole run, so its contents survive.
 */
#include "platform/services/SettingsStore.h"

#include "platform/engine/Log.h"
#include "platform/services/Files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace services {
namespace {

using Json = nlohmann::json;

// Gives null both for a missing key and for a value of another type, so the getters answer either
// with their default. Nothing is converted: after SetInt stores 3, GetFloat for that key returns
// its default. The pointer leads into the map and must not be kept across changes to it.
template <typename T, typename Map>
const T* Find(const Map& values, std::string_view key)
{
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

SettingsStore::SettingsStore(const Files& files) : m_files(files), m_path(files.DataPath(kFileName))
{
    Load();
}

SettingsStore::~SettingsStore()
{
    Flush();
}

void SettingsStore::Load()
{
    if (m_path.empty() || !m_files.Exists(m_path)) {
        return;
    }
    const std::optional<std::string> text = m_files.ReadFile(m_path);
    if (!text) {
        // Not a missing file: writing defaults over it would lose the device id and login type.
        m_blocked = true;
        LOG_ERROR << "Settings file " << kFileName << " exists but cannot be read; playing with default settings"
                  << " and leaving the file untouched for this run";
        return;
    }
    Json document = Json::parse(*text, nullptr, false);
    // Valid JSON that is not an object, such as a bare array, counts as damaged too.
    if (document.is_discarded() || !document.is_object()) {
        const std::filesystem::path aside = m_files.KeepAside(m_path);
        // An empty path means the move failed: the damaged file is still in place, and a save
        // would overwrite it.
        if (aside.empty()) {
            m_blocked = true;
            LOG_ERROR << "Settings file is damaged and could not be moved aside; playing with default settings"
                      << " and leaving it untouched for this run";
            return;
        }
        LOG_WARNING << "Settings file is damaged; moved it aside to " << aside.filename().string()
                    << " and starting with default settings";
        return;
    }
    for (const auto& [key, value] : document.items()) {
        // The written form of a number picks its type: 2.0 loads as a float and 2 as an int, and
        // the getters find it only under that type.
        if (value.is_number_float()) {
            // Stored from a float, so the double converts back exactly; beyond float range it saturates.
            constexpr double lo = std::numeric_limits<float>::lowest();
            constexpr double hi = std::numeric_limits<float>::max();
            m_values[key] = static_cast<float>(std::clamp(value.get<double>(), lo, hi));
        } else if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            // The parser marks non-negative integers as unsigned, and is_number_integer accepts
            // those as well, so the next branch excludes them and takes the negative ones. Range
            // is checked before narrowing: 2147483647 is kept, while 2147483648 falls through to
            // the warning and is dropped.
            m_values[key] = static_cast<int>(value.get<std::uint64_t>());
        } else if (value.is_number_integer() && !value.is_number_unsigned() &&
                   value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            m_values[key] = static_cast<int>(value.get<std::int64_t>());
        } else if (value.is_string()) {
            m_values[key] = value.get<std::string>();
        } else {
            LOG_WARNING << "Settings key '" << key << "' holds no integer, float or string; it is dropped";
        }
    }
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const
{
    const int* value = Find<int>(m_values, key);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    const float* value = Find<float>(m_values, key);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    const std::string* value = Find<std::string>(m_values, key);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void SettingsStore::SetFloat(std::string_view key, float value)
{
    // JSON has no NaN or infinity: the writer would put null in the file, and Load would drop the
    // key at the next start.
    if (!std::isfinite(value)) {
        LOG_WARNING << "Refused a non-finite value for settings key '" << key << "'; the old value is kept";
        return;
    }
    Set(key, value);
}

void SettingsStore::SetString(std::string_view key, std::string_view value)
{
    Set(key, std::string(value));
}

// The typed setters end here. Only a real change marks the store dirty, so repeating a value
// causes no write. Values of different types compare unequal: setting 1.0f over the int 1 replaces
// it and changes the type of the key.
void SettingsStore::Set(std::string_view key, Value value)
{
    if (key.empty()) {
        LOG_WARNING << "Refused a settings value without a key";
        return;
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;
    }
    m_dirty = true;
}

bool SettingsStore::HasKey(std::string_view key) const
{
    return m_values.find(key) != m_values.end();
}

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        m_values.erase(it);
        m_dirty = true;
    }
}

void SettingsStore::DeleteAll()
{
    if (!m_values.empty()) {
        m_values.clear();
        m_dirty = true;
    }
}

// Writes even when nothing has changed, unlike Flush. The result is false when saving is blocked,
// there is no path or the write fails.
bool SettingsStore::Save()
{
    if (m_blocked) {
        // Keeps Flush from coming back here until another change; the warning below is given once
        // per store.
        m_dirty = false;
        if (!m_reportedBlocked) {
            m_reportedBlocked = true;
            LOG_WARNING << "Not saving " << kFileName << ": the file there could not be read and is kept as it is";
        }
        return false;
    }
    Json document = Json::object();
    for (const auto& [key, value] : m_values) {
        if (const float* number = std::get_if<float>(&value)) {
            // Widening is exact and the writer prints enough digits to read the same double back.
            document[key] = static_cast<double>(*number);
        } else if (const int* integer = std::get_if<int>(&value)) {
            document[key] = *integer;
        } else {
            document[key] = std::get<std::string>(value);
        }
    }
    // Invalid UTF-8 in a string is replaced rather than throwing, so one bad value cannot block saving.
    const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    m_dirty = false;
    if (m_path.empty()) {
        return false;
    }
    return m_files.WriteFileAtomic(m_path, text);
}

bool SettingsStore::Flush()
{
    // Having nothing to save counts as success, even while saving is blocked.
    return m_dirty ? Save() : true;
}

}  // namespace services
