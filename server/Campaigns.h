#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

// The cross-promotion campaigns: their list, their creative files and the shown and clicked reports, all
// in the one database file.
struct Campaigns {
    // Where the game downloads a creative: this path and the creative's name, on the address it asked.
    static constexpr std::string_view kFilePath = "/api/camp/file/";

    struct Creative {
        std::string type;   // "1" icon, "4"/"5" image, "6"/"7" video
        std::string name;   // the file name the game caches it under
        std::string bytes;  // the file
    };
    struct Definition {
        std::string id;
        std::string pknId;
        std::string targetUrl;
        std::int64_t time = 0;  // the campaign's version; 0: now
        std::vector<Creative> creatives;
    };

    // A name the server will serve a file under: [A-Za-z0-9._-], not starting with a dot.
    static bool IsPlainName(std::string_view name);
    // Adds the campaign, or replaces the one with the same id (its files too). Names are stored as given,
    // so a test can hand out a name the game must refuse.
    static void Add(Database& database, const Definition& definition);
    // The list reply: every campaign with its creatives' download addresses under `base` ("http://host:port").
    static nlohmann::json List(Database& database, const std::string& base);
    // The creative file stored under `name`, or nullopt-like false.
    static bool File(Database& database, const std::string& name, std::string& bytes);
    // Stores one shown or clicked report.
    static void Report(Database& database, const nlohmann::json& status);
    // Reports stored so far, oldest first, each as its JSON body.
    static std::vector<nlohmann::json> Reports(Database& database);
};

}  // namespace server
