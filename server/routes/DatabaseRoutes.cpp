// The realtime-database REST form: GET and PUT of "/users/<uid>.json?auth=<token>". A token reaches only
// its own account's record; a missing record reads as null. Records are kept as the JSON text that came in
// (after a check that it is JSON), so 64-bit integers stay exact.
#include <httplib.h>

#include "server/Database.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {
namespace {

constexpr const char* kRecordPattern = R"(/users/([A-Za-z0-9_-]{1,64})\.json)";

// The account whose record the request may touch, else answers 401 and returns false.
bool Authorised(Database& database, const httplib::Request& request, httplib::Response& response)
{
    const std::string token = request.has_param("auth") ? request.get_param_value("auth") : std::string();
    const std::optional<std::string> uid = Http::UidOfToken(database, token);
    if (!uid || *uid != request.matches[1].str()) {
        Http::ReplyError(response, 401, "Permission denied");
        return false;
    }
    return true;
}

void Write(Database& database, const httplib::Request& request, httplib::Response& response)
{
    if (!Authorised(database, request, response)) {
        return;
    }
    const nlohmann::json record = nlohmann::json::parse(request.body, nullptr, false);
    if (record.is_discarded()) {
        Http::ReplyError(response, 400, "Invalid data; couldn't parse JSON object");
        return;
    }
    const std::string uid = request.matches[1].str();
    if (record.is_null()) {
        database.Query("DELETE FROM user_records WHERE uid = ?", {uid});
    } else {
        database.Query(
            "INSERT INTO user_records (uid, record, updated_at) VALUES (?, ?, ?) "
            "ON CONFLICT(uid) DO UPDATE SET record = excluded.record, updated_at = excluded.updated_at",
            {uid, record.dump(), Database::UnixNow()});
    }
    response.status = 200;
    response.set_content(record.dump(), "application/json");
}

void Install(RouteContext& context)
{
    Database& database = context.database;
    context.http.Get(kRecordPattern, [&database](const httplib::Request& request, httplib::Response& response) {
        if (!Authorised(database, request, response)) {
            return;
        }
        const auto rows = database.Query("SELECT record FROM user_records WHERE uid = ?", {request.matches[1].str()});
        const std::string record = rows.empty() || !rows.front().front() ? "null" : *rows.front().front();
        response.status = 200;
        response.set_content(record, "application/json");
    });
    context.http.Put(kRecordPattern, [&database](const httplib::Request& request, httplib::Response& response) {
        Write(database, request, response);
    });
    // The REST form's method override, for clients that can only POST.
    context.http.Post(kRecordPattern, [&database](const httplib::Request& request, httplib::Response& response) {
        std::string method = request.get_header_value("X-HTTP-Method-Override");
        if (method.empty() && request.has_param("x-http-method-override")) {
            method = request.get_param_value("x-http-method-override");
        }
        if (method != "PUT") {
            Http::ReplyError(response, 405, "only PUT writes a record");
            return;
        }
        Write(database, request, response);
    });
}

const RouteFile kRoutes("database", Install);

}  // namespace
}  // namespace server
