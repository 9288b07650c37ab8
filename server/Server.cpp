/*
 * Turns the registered route installers and one database into an HTTP server. Construction opens
 * the database, installs the routes and sets the error handler; Bind then claims the address and
 * Run serves until Stop. Handlers use the database through references, so this object owns both.
 */
#include "server/Server.h"

#include <exception>
#include <httplib.h>
#include <iostream>

#include "server/Database.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {

Server::Server(const std::filesystem::path& databaseFile)
    : m_database(std::make_unique<Database>(databaseFile)), m_http(std::make_unique<httplib::Server>())
{
    m_http->set_payload_max_length(Http::kMaxBodyBytes);
    // The context ends with this constructor, so handlers must capture the objects it refers to,
    // not the context itself.
    RouteContext context{*m_http, *m_database};
    for (const Registry::RouteEntry& routes : Registry::Instance().Routes()) {
        routes.install(context);
    }
    // A handler that throws answers 500 with no detail; the reason goes to the server's own log.
    m_http->set_exception_handler([](const httplib::Request& request, httplib::Response& response,
                                     std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            std::cerr << "server: " << request.method << " " << request.path << " failed: " << exception.what()
                      << "\n";
        } catch (...) {
            std::cerr << "server: " << request.method << " " << request.path << " failed\n";
        }
        response.status = 500;
        response.set_content(R"({"error":"internal error"})", "application/json");
    });
}

Server::~Server()
{
    // Members are destroyed in reverse order, so the HTTP server goes before the database its
    // handlers refer to.
    Stop();
}

int Server::Bind(const std::string& host, int port)
{
    if (port == 0) {
        return m_http->bind_to_any_port(host);
    }
    // The library answers only yes or no here, so success is turned into the port number.
    return m_http->bind_to_port(host, port) ? port : -1;
}

void Server::Run()
{
    m_http->listen_after_bind();
}

bool Server::IsRunning() const
{
    return m_http->is_running();
}

void Server::Stop()
{
    m_http->stop();
}


}  // namespace server
