// Cross-promotion: "/api/camp/get" lists the campaigns, "/api/camp/update" keeps the shown and clicked
// reports, "/api/camp/file/<name>" serves the creative files, and "add-campaign" adds a campaign from
// files on this machine.
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <iostream>
#include <sstream>

#include "server/Campaigns.h"
#include "server/Database.h"
#include "server/Http.h"
#include "server/Registry.h"

namespace server {
namespace {

// The creative files a campaign may hold; larger ones are refused when added.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

std::string ContentType(const std::string& name)
{
    // The match is case-sensitive, so "icon.PNG" is served as a plain byte stream while "icon.png"
    // is served as an image.
    const std::string extension = std::filesystem::path(name).extension().string();
    if (extension == ".png") {
        return "image/png";
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return "image/jpeg";
    }
    if (extension == ".mp4") {
        return "video/mp4";
    }
    return "application/octet-stream";
}

void Install(RouteContext& context)
{
    Database& database = context.database;
    context.http.Get("/api/camp/get", [&database](const httplib::Request& request, httplib::Response& response) {
        // The download addresses point back at the address the game asked.
        const std::string host = request.get_header_value("Host");
        // The game must be able to reach the download links, so they reuse the host name it has
        // just used, and the loopback address stands in when the header is empty.
        Http::ReplyJson(response, 200, Campaigns::List(database, "http://" + (host.empty() ? "127.0.0.1" : host)));
    });
    context.http.Post("/api/camp/update", [&database](const httplib::Request& request, httplib::Response& response) {
        const auto body = Http::ParseObject(request.body);
        // Only campId is checked here. The whole object is passed on, so checks on its other
        // fields do not belong to this handler.
        if (!body || !Http::TextField(*body, "campId")) {
            Http::ReplyError(response, 400, "a campaign report needs a campId");
            return;
        }
        Campaigns::Report(database, *body);
        Http::ReplyJson(response, 200, {{"code", 0}});
    });
    // The character set has no slash, so a creative is always a single path segment and names in
    // subdirectories never match.
    context.http.Get(R"(/api/camp/file/([A-Za-z0-9._-]+))",
                     [&database](const httplib::Request& request, httplib::Response& response) {
                         const std::string name = request.matches[1];
                         std::string bytes;
                         // The order matters: the lookup that fills bytes runs only for a name
                         // that passed the plain-name check. Both failures give the same 404.
                         if (!Campaigns::IsPlainName(name) || !Campaigns::File(database, name, bytes)) {
                             Http::ReplyError(response, 404, "no such creative");
                             return;
                         }
                         response.status = 200;
                         response.set_content(bytes, ContentType(name));
                     });
}

int AddCampaign(CommandContext& context)
{
    const std::vector<std::string>& args = context.arguments;
    // Catches a forgotten id: in "add-campaign --target URL" the first word starts with a dash and
    // would otherwise become the campaign's id.
    if (args.empty() || args[0].empty() || args[0][0] == '-') {
        std::cerr << "add-campaign: the campaign id comes first\n";
        return 2;
    }
    Campaigns::Definition definition;
    definition.id = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Every option takes exactly one value, so this one check serves them all, and the loop
        // moves on two words at a time.
        if (i + 1 >= args.size()) {
            std::cerr << "add-campaign: " << flag << " needs a value\n";
            return 2;
        }
        const std::string& value = args[++i];
        if (flag == "--target") {
            definition.targetUrl = value;
        } else if (flag == "--package") {
            definition.pknId = value;
        } else if (flag == "--creative") {
            // Splits at the first colon only, so the path may hold more of them: "4:C:/art/a.png"
            // gives type "4" and file "C:/art/a.png".
            const auto colon = value.find(':');
            if (colon == std::string::npos) {
                std::cerr << "add-campaign: --creative takes TYPE:FILE\n";
                return 2;
            }
            const std::filesystem::path file = value.substr(colon + 1);
            // Directories are dropped here; the creative is stored under the bare file name, which
            // is why that name has to pass the plain-name check.
            const std::string name = file.filename().string();
            std::error_code error;
            // With an error code passed in, a missing file is reported through error instead of an
            // exception, so it gets the same message as the other refusals. A file of exactly
            // 16777216 bytes is still accepted.
            const std::uintmax_t size = std::filesystem::file_size(file, error);
            if (error || size > kMaxFileBytes || !Campaigns::IsPlainName(name)) {
                std::cerr << "add-campaign: " << file.string()
                          << " is missing, larger than 16 MB or not named with A-Z a-z 0-9 . _ -\n";
                return 2;
            }
            // Binary mode keeps the bytes as they are on disk; text mode would change line endings
            // on Windows and damage images and videos.
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            definition.creatives.push_back({value.substr(0, colon), name, bytes.str()});
        } else {
            std::cerr << "add-campaign: unknown option " << flag << "\n";
            return 2;
        }
    }
    // Checked after the loop because the options may come in any order. The package and the
    // creatives are optional here, so a campaign can be added with 0 creatives.
    if (definition.targetUrl.empty()) {
        std::cerr << "add-campaign: --target URL is needed\n";
        return 2;
    }
    // The only write, made after every argument has passed, so a refused command line leaves no
    // half-added campaign.
    Campaigns::Add(context.database, definition);
    std::cout << "Added campaign " << definition.id << " with " << definition.creatives.size() << " creatives\n";
    return 0;
}

// Constructing these two objects is what registers the routes and the command; no other code
// refers to them.
const RouteFile kRoutes("campaigns", Install);
const CommandFile kCommand("add-campaign",
                           "add-campaign ID --target URL [--package NAME] --creative TYPE:FILE...   "
                           "(TYPE 1 icon, 4/5 image vertical/landscape, 6/7 video vertical/landscape)",
                           AddCampaign);

}  // namespace
}  // namespace server
