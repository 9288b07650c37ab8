/*
 * Starts a test server, feeds its database through the add-campaign command, then checks over HTTP
 * what a client sees. The commands have to run first, because the listing, the icon download and
 * the stored report all rest on the one campaign they leave behind. The icon passes from a
 * temporary folder through the command to the file route, where its bytes are compared with the
 * ones written at the start.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "server/Campaigns.h"
#include "server/Database.h"
#include "server/Registry.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace {

using nlohmann::json;

// Finds the command by name in the registry and runs it on the given database. The -1 for an
// unregistered command matches no expected exit code, so the row comparison fails as well.
int RunCommand(server::Database& database, std::vector<std::string> arguments)
{
    for (const auto& command : server::Registry::Instance().Commands()) {
        if (command.name == "add-campaign") {
            server::CommandContext context{std::move(arguments), database};
            return command.run(context);
        }
    }
    ADD_FAILURE() << "no add-campaign command";
    return -1;
}

TEST(CampaignServer, AddedCampaignsAreListedServedAndReported)
{
    tests::TestServer server;
    tests::TempDir folder;
    // The explicit length of 10 keeps the zero byte and the text after it. Built from the bare
    // literal, the string would end after 4 bytes.
    std::ofstream(folder / "icon.png", std::ios::binary) << std::string("\x89PNG\0bytes", 10);
    std::ofstream(folder / "bad name.png", std::ios::binary) << "x";
    const std::string icon = "1:" + (folder / "icon.png").string();

    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        int exitCode;
    };
    // The rows run in order on one database, and the last two use the same campaign name with
    // different targets.
    const std::vector<Case> cases = {
        {"no target", {"promo", "--creative", icon}, 2},
        {"missing file", {"promo", "--target", "https://x.example.org", "--creative", "1:/no/such.png"}, 2},
        {"name outside the allowed letters",
         {"promo", "--target", "https://x.example.org", "--creative", "1:" + (folder / "bad name.png").string()}, 2},
        {"creative without a type", {"promo", "--target", "https://x.example.org", "--creative", "icon.png"}, 2},
        {"added", {"promo", "--target", "https://x.example.org", "--creative", icon}, 0},
        {"added again replaces it", {"promo", "--target", "https://y.example.org", "--creative", icon}, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(RunCommand(server.Database(), row.arguments), row.exitCode);
    }

    httplib::Client client("127.0.0.1", server.Port());
    auto list = client.Get("/api/camp/get?appId=x&os=2");
    ASSERT_TRUE(list);
    const json reply = json::parse(list->body);
    // Four refused rows, one add and one replacement must leave a single entry, with the target of
    // the last row.
    ASSERT_EQ(reply["result"].size(), 1u);
    EXPECT_EQ(reply["result"][0]["targetUrl"], "https://y.example.org");
    const std::string url = reply["result"][0]["arrImages"][0]["url"];
    EXPECT_EQ(url, server.BaseUrl() + "/api/camp/file/icon.png");

    auto file = client.Get("/api/camp/file/icon.png");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->body, std::string("\x89PNG\0bytes", 10));
    // %2F is an encoded slash, so the decoded name would point to the parent folder.
    EXPECT_EQ(client.Get("/api/camp/file/..%2Fserver.db")->status, 404);

    auto report = client.Post("/api/camp/update", R"({"appId":"x","deviceId":"d","campId":"promo","os":2,"act":1,"type":1})",
                              "application/json");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->status, 200);
    // An array is valid JSON but no report. It gets 400 and must not be stored, so the count below
    // stays at 1.
    EXPECT_EQ(client.Post("/api/camp/update", "[]", "application/json")->status, 400);
    const std::vector<json> stored = server::Campaigns::Reports(server.Database());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["campId"], "promo");
}

}  // namespace
