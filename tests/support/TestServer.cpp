#include "support/TestServer.h"

#include <stdexcept>

namespace tests {

TestServer::TestServer() : m_server(std::make_unique<server::Server>(m_folder / "server.db"))
{
    m_port = m_server->Bind("127.0.0.1", 0);
    if (m_port <= 0) {
        throw std::runtime_error("the test server found no free port");
    }
    // Bound and listening already, so a request made before the thread serves waits in the backlog.
    m_thread = std::thread([this] {
        m_server->Run();
        m_finished = true;
    });
}

TestServer::~TestServer()
{
    // A stop before the thread serves would be lost.
    while (!m_finished && !m_server->IsRunning()) {
        std::this_thread::yield();
    }
    m_server->Stop();
    m_thread.join();
}

std::string TestServer::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

server::Database& TestServer::Database()
{
    return m_server->GetDatabase();
}

}  // namespace tests
