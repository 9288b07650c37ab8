// The development back end of the game.
//   server [--host ADDRESS] [--port N] [--db FILE]          serves until stopped
//   server [--db FILE] COMMAND ARGUMENTS...                 runs one command on the database and exits
#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "server/Database.h"
#include "server/Registry.h"
#include "server/Server.h"

namespace {

constexpr int kDefaultPort = 8787;
constexpr const char* kDefaultHost = "127.0.0.1";
constexpr const char* kDefaultDatabase = "server.db";

void PrintUsage()
{
    std::cout << "Usage:\n"
                 "  server [--host ADDRESS] [--port N] [--db FILE]   serve (default "
              << kDefaultHost << ":" << kDefaultPort << ", " << kDefaultDatabase
              << ")\n"
                 "  server [--db FILE] COMMAND ...                  run a command on the database\n"
                 "Commands:\n";
    // The list is already filled here, because command files register from static objects before
    // main starts.
    for (const auto& command : server::Registry::Instance().Commands()) {
        std::cout << "  " << command.usage << "\n";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string host = kDefaultHost;
    int port = kDefaultPort;
    std::string databaseFile = kDefaultDatabase;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Once a command name is found, everything after it belongs to the command, even words
        // that look like server options. With "--db a.db add-giftcode ABC --gold 5", rest becomes
        // add-giftcode, ABC, --gold, 5. The server's own options must therefore come before the
        // name.
        if (!rest.empty()) {
            rest.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if ((arg == "--host" || arg == "--port" || arg == "--db") && i + 1 < argc) {
            const std::string value = argv[++i];
            if (arg == "--host") {
                host = value;
            } else if (arg == "--db") {
                databaseFile = value;
            } else {
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
                // The end check refuses trailing text: "80a" parses as 80 but stops before the
                // "a". The range check then catches numbers that fit an int but not a port, such
                // as 70000 or -1.
                if (error != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                    std::cerr << "server: --port takes a number from 0 to 65535\n";
                    return 2;
                }
            }
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << "server: unknown or incomplete option " << arg << "\n";
            PrintUsage();
            return 2;
        } else {
            rest.push_back(arg);
        }
    }

    try {
        if (!rest.empty()) {
            for (const auto& command : server::Registry::Instance().Commands()) {
                if (command.name == rest.front()) {
                    // The database is opened only after the name has matched, so a mistyped
                    // command ends with exit code 2 without opening or creating a file.
                    server::Database database(databaseFile);
                    server::CommandContext context{std::vector<std::string>(rest.begin() + 1, rest.end()), database};
                    return command.run(context);
                }
            }
            std::cerr << "server: unknown command " << rest.front() << "\n";
            PrintUsage();
            return 2;
        }
        // A database that cannot be opened throws here and ends in the catch below with exit code
        // 1; code 2 is kept for command line mistakes.
        server::Server server(databaseFile);
        const int bound = server.Bind(host, port);
        if (bound < 0) {
            std::cerr << "server: cannot listen on " << host << ":" << port << "\n";
            return 1;
        }
        // Prints the bound port, not the requested one, since "--port 0" lets the system choose.
        // The flush matters because Run blocks, and a program reading this output through a pipe
        // would otherwise not see the line yet.
        std::cout << "Serving on http://" << host << ":" << bound << " with " << databaseFile << std::endl;
        server.Run();
    } catch (const std::exception& error) {
        std::cerr << "server: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
