// The event log: every JSON object posted to "/api/user/event" is kept as it came.
#include <httplib.h>

#include "server/Database.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {
namespace {

void Install(RouteContext& context)
{
    Database& database = context.database;
    context.http.Post("/api/user/event", [&database](const httplib::Request& request, httplib::Response& response) {
        if (!Http::ParseObject(request.body)) {
            Http::ReplyError(response, 400, "the body must be a JSON object");
            return;
        }
        database.Query("INSERT INTO event_logs (body, received_at) VALUES (?, ?)",
                       {request.body, Database::UnixNow()});
        Http::ReplyJson(response, 200, {{"code", 0}});
    });
}

const RouteFile kRoutes("events", Install);

}  // namespace
}  // namespace server
