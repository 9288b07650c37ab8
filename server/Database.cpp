/*
 * Wraps one SQLite connection that the server's code shares. The constructor opens the file, sets
 * the connection up and creates the base tables; after that, Query runs single statements with
 * bound parameters and ExecuteScript runs parameterless batches. Both take the same recursive
 * mutex, so a thread already holding Lock() can call them in the middle of a group. SQLite
 * failures in them surface as std::runtime_error carrying the library's message.
 */
#include "server/Database.h"

#include <chrono>
#include <sqlite3.h>
#include <stdexcept>

namespace server {
namespace {

// One table per kind of record. Campaign rows are written by the campaign routes and commands.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    uid TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens (
    token TEXT PRIMARY KEY,
    uid TEXT NOT NULL REFERENCES accounts(uid),
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS user_records (
    uid TEXT PRIMARY KEY REFERENCES accounts(uid),
    record TEXT NOT NULL,
    updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gift_codes (
    code TEXT PRIMARY KEY,
    gift_type INTEGER NOT NULL,
    gift TEXT NOT NULL,
    uses_left INTEGER NOT NULL,
    created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS gift_code_uses (
    code TEXT NOT NULL REFERENCES gift_codes(code),
    device_id TEXT NOT NULL,
    used_at INTEGER NOT NULL,
    PRIMARY KEY (code, device_id));
CREATE TABLE IF NOT EXISTS event_logs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    body TEXT NOT NULL,
    received_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS campaigns (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL);
)sql";

// Several server processes may share a file briefly (a command while the server runs).
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

Database::Database(const std::filesystem::path& file)
{
    if (sqlite3_open_v2(file.string().c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it holds the message;
        // without one, memory ran out. The text is copied before the close frees it.
        std::string error = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot open the database " + file.string() + ": " + error);
    }
    // Set before the first script, so that creating the schema also waits for another process's
    // lock.
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    // A constructor that throws never reaches the destructor, so the connection has to be closed
    // here.
    try {
        // SQLite enforces the REFERENCES clauses only when foreign_keys is switched on, and that
        // setting belongs to the connection, not the file.
        ExecuteScript("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;");
        ExecuteScript(kSchema);
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

Database::~Database()
{
    sqlite3_close(m_db);
}

std::int64_t Database::UnixNow()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void Database::ExecuteScript(std::string_view sql)
{
    std::lock_guard lock(m_mutex);
    char* message = nullptr;
    // sqlite3_exec needs a terminating NUL, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string error = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("database script failed: " + error);
    }
}

// Takes no lock itself: hold Lock() from the statement until this call, or another thread's
// statement may replace the count.
int Database::Changes() const
{
    return sqlite3_changes(m_db);
}

std::vector<Database::Row> Database::Query(std::string_view sql, const std::vector<Value>& parameters)
{
    std::lock_guard lock(m_mutex);
    sqlite3_stmt* statement = nullptr;
    // The explicit length makes a NUL unnecessary. Only the first statement in the text is
    // compiled, so batches belong in ExecuteScript.
    if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string("database statement failed: ") + sqlite3_errmsg(m_db));
    }
    // Finalizes on return and on throw alike. Being declared after the lock, it is destroyed
    // first, while the mutex is still held.
    struct Finalizer {
        sqlite3_stmt* statement;
        ~Finalizer() { sqlite3_finalize(statement); }
    } finalizer{statement};

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // SQLite numbers parameters from 1, so parameters[0] fills the first `?`.
        const int index = static_cast<int>(i) + 1;
        const Value& value = parameters[i];
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *number);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
            sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(statement, index);
        }
    }

    std::vector<Row> rows;
    for (;;) {
        const int step = sqlite3_step(statement);
        // A statement that yields no rows, such as a plain INSERT, gets here on its first step and
        // returns an empty vector.
        if (step == SQLITE_DONE) {
            return rows;
        }
        if (step != SQLITE_ROW) {
            throw std::runtime_error(std::string("database statement failed: ") + sqlite3_errmsg(m_db));
        }
        Row row;
        const int columns = sqlite3_column_count(statement);
        for (int column = 0; column < columns; ++column) {
            if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
                row.emplace_back(std::nullopt);
            } else {
                // The text must be fetched before its byte count, because fetching may convert the
                // value: the integer 42 becomes "42" with length 2.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
            }
        }
        rows.push_back(std::move(row));
    }
}

}  // namespace server
