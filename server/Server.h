#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace server {

class Database;

// The development back end: sign-in, the cloud records, the event log, gift codes and whatever other
// route files registered, over one SQLite file.
class Server {
public:
    // Opens (or creates) the database; throws std::runtime_error when it cannot.
    explicit Server(const std::filesystem::path& databaseFile);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds to host:port and listens (connections wait until Run); port 0 takes a free one. Returns the bound
    // port, or -1 when binding failed.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); call after a successful Bind.
    void Run();
    // Safe from any thread; a Stop before Run has started serving is lost, so wait for IsRunning first.
    void Stop();
    bool IsRunning() const;

    Database& GetDatabase() { return *m_database; }

private:
    std::unique_ptr<Database> m_database;
    std::unique_ptr<httplib::Server> m_http;
};

}  // namespace server
