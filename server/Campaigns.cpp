/*
 * Stores campaigns as JSON bodies in the shared database and rebuilds them for the game's list
 * request. Creative bytes go into a separate table keyed by file name, so the list carries only
 * addresses and a file is fetched by its name. The two tables declared here are created on demand,
 * while the campaigns table comes from the Database constructor. Reports are appended and read
 * back in insertion order.
 */
#include "server/Campaigns.h"

#include <algorithm>
#include <cctype>

#include "server/Database.h"

namespace server {
namespace {

constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS campaign_files (
    name TEXT PRIMARY KEY,
    campaign_id TEXT NOT NULL,
    bytes_hex TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS campaign_reports (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    body TEXT NOT NULL,
    created_at INTEGER NOT NULL);
)sql";

void EnsureTables(Database& database)
{
    database.ExecuteScript(kSchema);
}

// Creative files are kept as hexadecimal text: the database layer speaks text.
std::string ToHex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // Unsigned bytes keep the shifted value within 0 to 15 as a table index: 0xE9 gives 14 and 9,
    // written "e9".
    for (unsigned char c : bytes) {
        text.push_back(kDigits[c >> 4]);
        text.push_back(kDigits[c & 0xFu]);
    }
    return text;
}

std::string FromHex(std::string_view text)
{
    // Expects the lowercase digits ToHex writes: 'e' becomes 101 - 97 + 10 = 14.
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<char>((digit(text[i]) << 4) | digit(text[i + 1])));
    }
    return bytes;
}

}  // namespace

bool Campaigns::IsPlainName(std::string_view name)
{
    // The empty check must come first because front() needs a character. A slash fails the set, so
    // a passing name is a single path component.
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

void Campaigns::Add(Database& database, const Definition& definition)
{
    EnsureTables(database);
    nlohmann::json images = nlohmann::json::array();
    for (const Creative& creative : definition.creatives) {
        images.push_back({{"type", creative.type}, {"url", ""}, {"name", creative.name}, {"targetUrl", ""}, {"id", ""}});
    }
    const nlohmann::json body = {{"id", definition.id},
                                 {"pknId", definition.pknId},
                                 {"targetUrl", definition.targetUrl},
                                 {"arrImages", images},
                                 {"time", definition.time != 0 ? definition.time : Database::UnixNow()}};
    // Held across the deletes and inserts so that no other thread sees a half-replaced campaign;
    // the mutex is recursive, so Query can take it again.
    auto lock = database.Lock();
    // The campaign's own id lives inside the JSON body, while the id column is a row number. A
    // replaced campaign therefore moves to the end of the list.
    database.Query("DELETE FROM campaigns WHERE json_extract(body, '$.id') = ?", {definition.id});
    database.Query("DELETE FROM campaign_files WHERE campaign_id = ?", {definition.id});
    database.Query("INSERT INTO campaigns (body, created_at) VALUES (?, ?)", {body.dump(), Database::UnixNow()});
    for (const Creative& creative : definition.creatives) {
        database.Query("INSERT OR REPLACE INTO campaign_files (name, campaign_id, bytes_hex) VALUES (?, ?, ?)",
                       {creative.name, definition.id, ToHex(creative.bytes)});
    }
}

nlohmann::json Campaigns::List(Database& database, const std::string& base)
{
    nlohmann::json result = nlohmann::json::array();
    for (const Database::Row& row : database.Query("SELECT body FROM campaigns ORDER BY id")) {
        // With exceptions off, a body that does not parse comes back discarded, and its row is
        // skipped without losing the others.
        nlohmann::json campaign = nlohmann::json::parse(row[0].value_or("{}"), nullptr, false);
        if (campaign.is_discarded() || !campaign.is_object()) {
            continue;
        }
        for (nlohmann::json& image : campaign["arrImages"]) {
            // The game judges every name itself; the address is only made for names this server can serve.
            const std::string name = image.value("name", "");
            // "icon.png" ends in /api/camp/file/icon.png, while "a/b.png" ends in
            // /api/camp/file/refused; the name field itself stays as stored.
            image["url"] = base + std::string(kFilePath) + (IsPlainName(name) ? name : std::string("refused"));
        }
        result.push_back(std::move(campaign));
    }
    return {{"code", 0}, {"result", std::move(result)}};
}

bool Campaigns::File(Database& database, const std::string& name, std::string& bytes)
{
    EnsureTables(database);
    const auto rows = database.Query("SELECT bytes_hex FROM campaign_files WHERE name = ?", {name});
    if (rows.empty() || !rows[0][0]) {
        return false;
    }
    bytes = FromHex(*rows[0][0]);
    return true;
}

void Campaigns::Report(Database& database, const nlohmann::json& status)
{
    EnsureTables(database);
    database.Query("INSERT INTO campaign_reports (body, created_at) VALUES (?, ?)", {status.dump(), Database::UnixNow()});
}

std::vector<nlohmann::json> Campaigns::Reports(Database& database)
{
    EnsureTables(database);
    std::vector<nlohmann::json> reports;
    for (const Database::Row& row : database.Query("SELECT body FROM campaign_reports ORDER BY id")) {
        reports.push_back(nlohmann::json::parse(row[0].value_or("{}"), nullptr, false));
    }
    return reports;
}

}  // namespace server
