// Sign-in: the sign-in page stands in for the social network (an account name buys a token), and the
// back-end sign-in turns a token into the account's user id.
#include <httplib.h>

#include "server/Database.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {
namespace {

// The page's maxlength and the 400 message below repeat this number, so change all three together.
constexpr std::size_t kMaxAccountLength = 32;
// Counts random bytes, not characters: 24 bytes make a token of 48 hexadecimal digits.
constexpr std::size_t kTokenBytes = 24;
// Gives a 28-character id, which fits the 1 to 64 letters and digits that the record route accepts
// in its path.
constexpr std::size_t kUidBytes = 14;

constexpr const char* kSignInPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Sign in</title></head>
<body style="font-family: sans-serif; max-width: 24em; margin: 4em auto">
<h1>Sign in</h1>
<form method="post" action="/signin">
<label>Account name <input name="account" maxlength="32" autofocus></label>
<button type="submit">Sign in</button>
</form>
<p>Letters, digits, spaces and . _ - only.</p>
</body></html>
)html";

bool IsAccountName(const std::string& name)
{
    // Spaces are allowed inside a name but not at its ends: "a b" passes while " ab" does not.
    // Length is counted in bytes, which equals characters here because the loop below admits only
    // ASCII.
    if (name.empty() || name.size() > kMaxAccountLength || name.front() == ' ' || name.back() == ' ') {
        return false;
    }
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// Takes the account from a form or query parameter first and looks at the body as JSON only when
// there is none, so the sign-in page and a JSON client share one route. An empty parameter still
// counts as present and is refused later by IsAccountName.
std::optional<std::string> AccountOf(const httplib::Request& request)
{
    if (request.has_param("account")) {
        return request.get_param_value("account");
    }
    if (const auto body = Http::ParseObject(request.body)) {
        return Http::TextField(*body, "account");
    }
    return std::nullopt;
}

std::string UidForAccount(Database& database, const std::string& name)
{
    // Held over both the lookup and the insert. Without it, two first sign-ins with the same name
    // could both find no row and each make a new id.
    auto lock = database.Lock();
    const auto rows = database.Query("SELECT uid FROM accounts WHERE name = ?", {name});
    if (!rows.empty() && rows.front().front()) {
        return *rows.front().front();
    }
    std::string uid = Http::RandomHex(kUidBytes);
    database.Query("INSERT INTO accounts (uid, name, created_at) VALUES (?, ?, ?)", {uid, name, Database::UnixNow()});
    return uid;
}

void Install(RouteContext& context)
{
    Database& database = context.database;
    // This handler needs no database, so it captures nothing; the others capture the database
    // reference itself, because the context is gone by the time requests arrive.
    context.http.Get("/signin", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(kSignInPage, "text/html; charset=utf-8");
    });

    context.http.Post("/signin", [&database](const httplib::Request& request, httplib::Response& response) {
        const std::optional<std::string> account = AccountOf(request);
        if (!account || !IsAccountName(*account)) {
            Http::ReplyError(response, 400, "an account name of 1 to 32 letters, digits, spaces, '.', '_' or '-'");
            return;
        }
        const std::string uid = UidForAccount(database, *account);
        const std::string token = Http::RandomHex(kTokenBytes);
        // Each sign-in adds a token and leaves earlier ones in place, so one account can be signed
        // in from several places at once.
        database.Query("INSERT INTO tokens (token, uid, created_at) VALUES (?, ?, ?)",
                       {token, uid, Database::UnixNow()});
        Http::ReplyJson(response, 200, {{"account", *account}, {"token", token}});
    });

    context.http.Post("/api/auth/signin", [&database](const httplib::Request& request, httplib::Response& response) {
        const auto body = Http::ParseObject(request.body);
        const std::optional<std::string> token = body ? Http::TextField(*body, "token") : std::nullopt;
        // A bad body, a missing field and an unknown token all end as an empty uid, so one 401
        // answers all three.
        const std::optional<std::string> uid = token ? Http::UidOfToken(database, *token) : std::nullopt;
        if (!uid) {
            Http::ReplyError(response, 401, "invalid token");
            return;
        }
        Http::ReplyJson(response, 200, {{"uid", *uid}});
    });

    context.http.Post("/api/auth/signout", [&database](const httplib::Request& request, httplib::Response& response) {
        const auto body = Http::ParseObject(request.body);
        const std::optional<std::string> token = body ? Http::TextField(*body, "token") : std::nullopt;
        if (!token) {
            Http::ReplyError(response, 400, "no token");
            return;
        }
        // Removes this token only; the account's other tokens keep working. Signing out twice with
        // the same token gets the same 200 reply, because the result of the delete is not looked
        // at.
        database.Query("DELETE FROM tokens WHERE token = ?", {*token});
        Http::ReplyJson(response, 200, nlohmann::json::object());
    });
}

const RouteFile kRoutes("auth", Install);

}  // namespace
}  // namespace server
