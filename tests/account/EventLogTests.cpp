/*
 * Checks two parts of the online side: the shape of one tracking record as the development server
 * stores it, and which service addresses the game agrees to use. The first test drives a logged-in
 * game against a test server and reads the stored row back from its database. The second is a
 * table run against a single function.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/account/OnlineAddress.h"
#include "game/play/GameController.h"
#include "server/Database.h"
#include "support/OnlineGameRun.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

namespace {

TEST(EventLogTest, RecordsReachTheServerWithTheirFieldsInOrder)
{
    tests::TestServer server;
    tests::TempDir folder;
    tests::OnlineGameRun run(folder.Path() / "data", server.BaseUrl());
    ASSERT_TRUE(run.PlayToMenu());
    ASSERT_TRUE(run.Login("player"));
    // Empties the table so that row 0, read below, is the record posted next and not one left by
    // the login.
    server.Database().Query("DELETE FROM event_logs");

    game::GameController::PostLevelTracking(run.Engine(), "3_12_1", "start");
    ASSERT_TRUE(run.StepUntil([&] { return !server.Database().Query("SELECT body FROM event_logs").empty(); }));
    const std::string body = *server.Database().Query("SELECT body FROM event_logs").at(0).at(0);
    // ordered_json keeps the keys as the text has them; the plain json type sorts them, and the
    // order check would prove nothing.
    const nlohmann::ordered_json record = nlohmann::ordered_json::parse(body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"appId", "deviceId", "version", "os", "deviceName", "facebookId",
                                              "firebaseId", "name", "value"}));
    EXPECT_EQ(record["name"], "3_12_1");
    EXPECT_EQ(record["value"], "start");
    EXPECT_EQ(record["os"], "2");
    EXPECT_EQ(record["firebaseId"], run.Database().SignedInUserId());
    EXPECT_EQ(record["facebookId"], run.Store().gameData.userID);
}

TEST(OnlineAddressTest, PlainHttpIsTakenOnlyForThisMachine)
{
    struct Case {
        const char* address;
        const char* accepted;  // null: refused
    };
    const Case cases[] = {
        {"https://games.example.com/", "https://games.example.com"},
        {"http://127.0.0.1:8787", "http://127.0.0.1:8787"},
        {"http://localhost:8787/", "http://localhost:8787"},
        {"http://[::1]:8787", "http://[::1]:8787"},
        {"http://games.example.com", nullptr},
        {"http://127.0.0.1.example.com", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"not an address", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A trailing slash is cut, as the first row shows. The host has to match as a whole:
        // 127.0.0.1.example.com begins like the loopback address yet is another host.
        const auto accepted = game::OnlineAddress::Accept(c.address);
        if (c.accepted) {
            EXPECT_EQ(accepted, std::string(c.accepted));
        } else {
            EXPECT_FALSE(accepted);
        }
    }
}

}  // namespace
