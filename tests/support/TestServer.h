#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/Server.h"
#include "support/TempDir.h"

namespace tests {

// The development back end, serving on 127.0.0.1 on a free port from a fresh database file, on its own
// thread until the object goes.
class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return m_port; }
    // "http://127.0.0.1:PORT", no trailing slash.
    std::string BaseUrl() const;
    server::Server& Get() { return *m_server; }
    server::Database& Database();

private:
    TempDir m_folder;
    std::unique_ptr<server::Server> m_server;
    int m_port = -1;
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};

}  // namespace tests
