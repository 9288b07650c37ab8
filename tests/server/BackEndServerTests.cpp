/*
 * Runs the back-end server over HTTP on the loopback address and checks its replies, reading the
 * database directly where a reply can't show what was stored. Sign-in takes two steps: an account
 * name posted to /signin yields a token, and that token posted to /api/auth/signin yields the uid
 * that names the record's path. Most tests share a fixture that pairs a server with a client,
 * while the restart test runs its own servers one after the other on the same database file.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/Database.h"
#include "server/GiftCodes.h"
#include "server/Server.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace {

using nlohmann::json;

// Code("NEWS", 0, 5, 2, 1) is no gold, 5 ruby, gift type 2 and a single use; the default of 1000
// uses is for tests that don't count them.
server::GiftCodes::Definition Code(std::string code, int gold, int ruby = 0, int giftType = 0, int uses = 1000)
{
    server::GiftCodes::Definition definition;
    definition.code = std::move(code);
    definition.gold = gold;
    definition.ruby = ruby;
    definition.giftType = giftType;
    definition.uses = uses;
    return definition;
}

class BackEndServerTest : public ::testing::Test {
protected:
    BackEndServerTest() : client("127.0.0.1", server.Port()) {}

    std::string TokenFor(const std::string& account)
    {
        auto result = client.Post("/signin", json{{"account", account}}.dump(), "application/json");
        EXPECT_TRUE(result && result->status == 200);
        // EXPECT doesn't stop the helper, so a request without a response must be tested again
        // before it is dereferenced. It then yields an empty token, as does a reply that lacks the
        // key.
        return result ? json::parse(result->body).value("token", "") : "";
    }
    std::string UidOf(const std::string& token)
    {
        auto result = client.Post("/api/auth/signin", json{{"token", token}}.dump(), "application/json");
        EXPECT_TRUE(result && result->status == 200);
        return result ? json::parse(result->body).value("uid", "") : "";
    }

    // Must stay declared before client: members are built in this order, and the client's
    // constructor needs the port.
    tests::TestServer server;
    httplib::Client client;
};

TEST_F(BackEndServerTest, RecordsAreKeptExactlyAndReachOnlyTheirOwnToken)
{
    const std::string aliceToken = TokenFor("alice");
    const std::string alice = UidOf(aliceToken);
    const std::string bobToken = TokenFor("bob");
    const std::string path = "/users/" + alice + ".json?auth=";

    // An account that has stored nothing reads as JSON null with status 200, not as an error.
    auto missing = client.Get(path + aliceToken);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 200);
    EXPECT_EQ(missing->body, "null");

    // DateTime is above 2^53, so a server that passed it through a double would change its last
    // digits; the test therefore searches for the digits as text.
    const std::string record = R"({"ClientID":")" + alice + R"(","DateTime":638712345678901234,"GameData":{"gold":5}})";
    auto put = client.Put(path + aliceToken, record, "application/json");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->status, 200);
    auto read = client.Get(path + aliceToken);
    ASSERT_TRUE(read);
    EXPECT_NE(read->body.find("638712345678901234"), std::string::npos);

    struct Case {
        const char* name;
        std::string token;
    };
    const Case refused[] = {{"another account's token", bobToken}, {"no token", ""}, {"an unknown token", "abc"}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        auto get = client.Get(path + c.token);
        ASSERT_TRUE(get);
        EXPECT_EQ(get->status, 401);
        auto write = client.Put(path + c.token, "{}", "application/json");
        ASSERT_TRUE(write);
        EXPECT_EQ(write->status, 401);
    }
    // The refused writes carried {}, so finding the digits again proves that none of them replaced
    // the record.
    EXPECT_NE(client.Get(path + aliceToken)->body.find("638712345678901234"), std::string::npos);
}

TEST_F(BackEndServerTest, SignInKeepsOneAccountPerNameAndSignOutEndsTheToken)
{
    const std::string first = TokenFor("carol");
    const std::string second = TokenFor("carol");
    // Each sign-in issues a fresh token, yet both lead to the same uid.
    EXPECT_NE(first, second);
    EXPECT_EQ(UidOf(first), UidOf(second));

    client.Post("/api/auth/signout", json{{"token", first}}.dump(), "application/json");
    auto refused = client.Post("/api/auth/signin", json{{"token", first}}.dump(), "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    for (const char* bad : {"", "x/y", "a name far too long to be any sensible account name"}) {
        SCOPED_TRACE(bad);
        auto result = client.Post("/signin", json{{"account", bad}}.dump(), "application/json");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
    }
    auto page = client.Get("/signin");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("<form"), std::string::npos);
}

TEST(BackEndServerFile, KeepsRecordsAndCodesAcrossRestarts)
{
    tests::TempDir folder;
    std::string token;
    {
        server::Server first(folder / "keep.db");
        server::GiftCodes::Add(first.GetDatabase(), Code("KEEP", 10));
        // Port 0 lets the system pick a free port, and Bind returns the one chosen for the client
        // to use.
        const int port = first.Bind("127.0.0.1", 0);
        std::thread serving([&first] { first.Run(); });
        httplib::Client client("127.0.0.1", port);
        token = json::parse(client.Post("/signin", R"({"account":"dave"})", "application/json")->body)["token"];
        const std::string uid =
            json::parse(client.Post("/api/auth/signin", json{{"token", token}}.dump(), "application/json")->body)["uid"];
        client.Put("/users/" + uid + ".json?auth=" + token, R"({"v":1})", "application/json");
        // Stop is called only once the server reports that it is running, and the join must follow
        // because destroying a joinable thread ends the process.
        while (!first.IsRunning()) {
            std::this_thread::yield();
        }
        first.Stop();
        serving.join();
    }
    // The first server went out of scope with the block above, so these rows can only come from
    // the file.
    server::Server second(folder / "keep.db");
    EXPECT_EQ(second.GetDatabase().Query("SELECT record FROM user_records").at(0).at(0), R"({"v":1})");
    EXPECT_EQ(second.GetDatabase().Query("SELECT code FROM gift_codes").at(0).at(0), "KEEP");
}

TEST_F(BackEndServerTest, EventLogKeepsObjectsAsSent)
{
    const std::string body = R"({"appId":"a","name":"1_1_0","value":"start"})";
    auto accepted = client.Post("/api/user/event", body, "application/json");
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);
    auto refused = client.Post("/api/user/event", "[1]", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    const auto rows = server.Database().Query("SELECT body FROM event_logs");
    // A single row also shows that the refused array was not logged, and it guards the index
    // below.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], body);
}

TEST_F(BackEndServerTest, GiftCodeRepliesFollowTheirUses)
{
    server::GiftCodes::Definition gold = Code("GOLD", 100, 0, 0, 2);
    gold.itemIds = {1};
    gold.itemAmounts = {2};
    server::GiftCodes::Add(server.Database(), gold);
    server::GiftCodes::Add(server.Database(), Code("NEWS", 0, 5, 2, 1));
    struct Case {
        const char* name;
        const char* code;
        const char* device;
        int expectedCode;
        int expectedType;
        int expectedGold;
    };
    // Order matters, as the rows share one database. GOLD has 2 uses: d1 takes one, its repeat
    // gets code 2 without spending any, d2 takes the last and d3 gets code 3. Redeeming GOLD
    // doesn't stop d1 from redeeming NEWS.
    const Case cases[] = {
        {"first use", "GOLD", "d1", 0, 0, 100},
        {"same device again", "GOLD", "d1", 2, 0, 0},
        {"second device", "GOLD", "d2", 0, 0, 100},
        {"no uses left", "GOLD", "d3", 3, 0, 0},
        {"unknown code", "NOPE", "d1", 1, 0, 0},
        {"subscription", "NEWS", "d1", 0, 2, 0},
        {"subscription used up", "NEWS", "d2", 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = client.Post("/api/giftcodev2/check",
                                  json{{"appId", "x"}, {"deviceId", c.device}, {"os", "2"}, {"code", c.code}}.dump(),
                                  "application/json");
        ASSERT_TRUE(result);
        // Refusals also answer 200; the outcome is in the body's code.
        ASSERT_EQ(result->status, 200);
        const json reply = json::parse(result->body);
        EXPECT_EQ(reply["code"], c.expectedCode);
        EXPECT_EQ(reply["result"]["giftType"], c.expectedType);
        EXPECT_EQ(reply["result"]["gift"]["GoldAmount"], c.expectedGold);
        // The message is empty exactly when the code is 0.
        EXPECT_EQ(reply["result"]["message"].get<std::string>().empty(), c.expectedCode == 0);
    }
}

}  // namespace
