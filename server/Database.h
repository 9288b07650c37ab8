#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace server {

// The server's one SQLite file. Every statement runs under one lock, so route handlers on the HTTP
// thread pool may share it; Transaction holds that lock for a group of statements.
class Database {
public:
    using Value = std::variant<std::monostate, std::int64_t, std::string>;
    // Columns as text; a NULL column is nullopt.
    using Row = std::vector<std::optional<std::string>>;

    // Opens or creates the file and its tables. Throws std::runtime_error when it cannot.
    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs one statement with `?` parameters and returns its rows. Throws std::runtime_error on an error.
    std::vector<Row> Query(std::string_view sql, const std::vector<Value>& parameters = {});
    // Runs statements without parameters (a schema).
    void ExecuteScript(std::string_view sql);
    // Rows changed by the last statement.
    int Changes() const;

    // Keeps other threads out while a handler reads and then writes.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_mutex); }

    static std::int64_t UnixNow();

private:
    sqlite3* m_db = nullptr;
    std::recursive_mutex m_mutex;
};

}  // namespace server
