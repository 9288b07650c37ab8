#pragma once

#include <functional>
#include <string>
#include <vector>

namespace httplib {
class Server;
}

namespace server {

class Database;

// What a route file gets when the server installs it.
struct RouteContext {
    httplib::Server& http;
    Database& database;
};

// A command line command ("add-giftcode"): its arguments after the name, the open database, and where to
// print. Returns the process exit code.
struct CommandContext {
    std::vector<std::string> arguments;
    Database& database;
};

// Route files and command files register themselves with a static RouteFile or CommandFile object, so
// new ones are added without editing the others. The server library is linked as object files, so every
// registration runs.
class Registry {
public:
    using RouteInstaller = std::function<void(RouteContext&)>;
    using Command = std::function<int(CommandContext&)>;

    struct RouteEntry {
        std::string name;
        RouteInstaller install;
    };
    struct CommandEntry {
        std::string name;
        std::string usage;
        Command run;
    };

    static Registry& Instance();

    void AddRoutes(std::string name, RouteInstaller install);
    void AddCommand(std::string name, std::string usage, Command run);

    // In name order, so the server is the same whatever order the files were linked in.
    std::vector<RouteEntry> Routes() const;
    std::vector<CommandEntry> Commands() const;

private:
    std::vector<RouteEntry> m_routes;
    std::vector<CommandEntry> m_commands;
};

struct RouteFile {
    RouteFile(std::string name, Registry::RouteInstaller install)
    {
        Registry::Instance().AddRoutes(std::move(name), std::move(install));
    }
};

struct CommandFile {
    CommandFile(std::string name, std::string usage, Registry::Command run)
    {
        Registry::Instance().AddCommand(std::move(name), std::move(usage), std::move(run));
    }
};

}  // namespace server
