/*
 * Keeps routes and commands in one process-wide object and hands them out as sorted copies,
 * leaving the stored lists in registration order.
 */
#include "server/Registry.h"

#include <algorithm>

namespace server {

Registry& Registry::Instance()
{
    // Built on the first call, so static objects in other source files can register during
    // start-up whichever of them is initialised first.
    static Registry registry;
    return registry;
}

void Registry::AddRoutes(std::string name, RouteInstaller install)
{
    m_routes.push_back(RouteEntry{std::move(name), std::move(install)});
}

void Registry::AddCommand(std::string name, std::string usage, Command run)
{
    m_commands.push_back(CommandEntry{std::move(name), std::move(usage), std::move(run)});
}

std::vector<Registry::RouteEntry> Registry::Routes() const
{
    std::vector<RouteEntry> routes = m_routes;
    std::sort(routes.begin(), routes.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return routes;
}

std::vector<Registry::CommandEntry> Registry::Commands() const
{
    std::vector<CommandEntry> commands = m_commands;
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return commands;
}

}  // namespace server
