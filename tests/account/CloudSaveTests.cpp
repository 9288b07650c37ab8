/*
 * Runs whole games against a local test server and checks which progress survives a login, a
 * logout, a second device, a relaunch and a login that gets no answer. A test usually starts a
 * run, brings it to the menu, sets gold or ruby as recognisable progress, logs in and then
 * compares the run's store and settings with the row in the server's database. Requests finish
 * while frames are stepped, so expected changes are awaited with StepUntil, and expected silence
 * is checked after a fixed time. Runs given the same folder name stand for one device.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "game/account/AccountPopups.h"
#include "game/account/DatabaseClient.h"
#include "game/account/DatabaseController.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/WallClock.h"
#include "platform/services/FakeHttpClient.h"
#include "platform/services/SecureStore.h"
#include "server/Database.h"
#include "support/OnlineGameRun.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

// Cloud save and the social login against the development server on 127.0.0.1.
namespace {

using game::DatabaseController;
using nlohmann::json;

struct Account {
    std::string token;
    std::string uid;
};

// The test framework builds a new fixture for each test, so tests share neither server nor folder.
// Rows of a table inside one test do share them, which is why such rows use folders, and where
// needed accounts, of their own.
class CloudSaveTest : public ::testing::Test {
protected:
    // Signs in straight at the server, as another device of the account would.
    Account SignIn(const std::string& name)
    {
        httplib::Client client("127.0.0.1", server.Port());
        Account account;
        // Two steps: the account name buys a token, then the token buys the uid. Both are needed
        // later, as the record's path holds the uid and its query the token.
        account.token = json::parse(client.Post("/signin", json{{"account", name}}.dump(), "application/json")->body)
                            .value("token", "");
        account.uid =
            json::parse(client.Post("/api/auth/signin", json{{"token", account.token}}.dump(), "application/json")->body)
                .value("uid", "");
        return account;
    }

    void PutRecord(const Account& account, const game::DatabaseClient& record)
    {
        httplib::Client client("127.0.0.1", server.Port());
        auto result = client.Put("/users/" + account.uid + ".json?auth=" + account.token, record.ToJsonText(),
                                 "application/json");
        // A failed assertion here leaves this helper alone; the calling test goes on.
        ASSERT_TRUE(result && result->status == 200);
    }

    std::optional<game::DatabaseClient> CloudRecord(const std::string& uid)
    {
        // Reads the table directly instead of asking over HTTP, so the result does not depend on a
        // token and still works after a logout. An account without a row gives nullopt, which
        // tests use to tell "nothing pushed yet" from a pushed record.
        const auto rows = server.Database().Query("SELECT record FROM user_records WHERE uid = ?", {uid});
        if (rows.empty()) {
            return std::nullopt;
        }
        return game::DatabaseClient::FromJsonText(*rows[0][0]);
    }

    std::filesystem::path Folder(const std::string& name) { return folder.Path() / name; }

    tests::TestServer server;
    tests::TempDir folder;
};

TEST_F(CloudSaveTest, LoginThatDoesNotReachTheCloudKeepsTheLocalProgress)
{
    // The third row differs from the others: the sign-in itself succeeds and the token is kept,
    // yet the login type must stay guest because the record could not be used.
    struct Case {
        const char* name;
        bool serviceUp;
        std::optional<std::string> account;
        const char* cloudRecord;  // written for the account before the login; null: none
        bool signsIn;
    };
    const Case cases[] = {
        {"cancelled", true, std::nullopt, nullptr, false},
        {"failed: no service", false, "alice", nullptr, false},
        {"unparsable cloud record", true, "mallory", R"({"ClientID":"someone","GameData":5})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cloudRecord) {
            const Account account = SignIn(*c.account);
            // Sent as raw text, since PutRecord takes a DatabaseClient and could not carry a
            // GameData that is the number 5.
            httplib::Client client("127.0.0.1", server.Port());
            ASSERT_EQ(client.Put("/users/" + account.uid + ".json?auth=" + account.token, c.cloudRecord,
                                 "application/json")
                          ->status,
                      200);
        }
        // A port nobody listens on: the sign-in page's request fails.
        const std::string url = c.serviceUp ? server.BaseUrl() : "http://127.0.0.1:1";
        tests::OnlineGameRun run(Folder(c.name), url);
        ASSERT_TRUE(run.PlayToMenu());
        run.Store().gameData.gold = 4321;
        ASSERT_TRUE(run.Login(c.account));
        EXPECT_TRUE(run.SettledIn("MainMenu"));
        EXPECT_EQ(run.Store().gameData.gold, 4321);
        EXPECT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE), DatabaseController::kLoginTypeGuest);
        EXPECT_EQ(run.Database().SignedInUserId().empty(), !c.signsIn);
        EXPECT_EQ(run.Engine().Service<services::SecureStore>()->Get(DatabaseController::kTokenName).has_value(),
                  c.signsIn);
        // Asks for a push after the login has ended. The time stepped next gives a wrong push the
        // chance to arrive before the record is compared.
        run.Store().SaveData(true);
        run.StepSeconds(0.3);
        if (c.cloudRecord) {
            const auto rows = server.Database().Query("SELECT record FROM user_records");
            // The rows of this table share one server, but a single one of them stores a record,
            // so one row is expected.
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(nlohmann::json::parse(*rows[0][0]), nlohmann::json::parse(c.cloudRecord))
                << "a record the game could not read is not overwritten";
        }
    }
}

TEST_F(CloudSaveTest, FirstLoginToAnEmptyAccountKeepsTheProgressAndPushesEverySave)
{
    tests::OnlineGameRun run(Folder("device"), server.BaseUrl());
    ASSERT_TRUE(run.PlayToMenu());
    // A value the login must replace. Had the key been left unset, its absence after the login
    // would not show that anything had touched it.
    run.Settings().SetInt(DatabaseController::kAccountStatusKey, -1);
    run.Store().gameData.gold = 777;
    ASSERT_TRUE(run.Login("alice"));

    const std::string uid = run.Database().SignedInUserId();
    ASSERT_FALSE(uid.empty());
    EXPECT_EQ(run.Store().gameData.gold, 777);
    EXPECT_EQ(run.Store().gameData.userID, uid);
    EXPECT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE), DatabaseController::kLoginTypeSocial);
    EXPECT_FALSE(run.Settings().HasKey(DatabaseController::kAccountStatusKey))
        << "set to 1 by the login, then taken by the menu's notice";
    EXPECT_TRUE(run.Engine().Service<services::SecureStore>()->Get(DatabaseController::kTokenName));
    EXPECT_FALSE(run.Settings().HasKey(DatabaseController::kTokenName));
    EXPECT_FALSE(CloudRecord(uid)) << "keeping the local save pushes nothing at once";

    // Two rounds show that pushing goes on after the first save; the value 900 left in the cloud
    // is the baseline for the check on local saves below.
    for (int gold : {800, 900}) {
        SCOPED_TRACE(gold);
        run.Store().gameData.gold = gold;
        run.Store().SaveData(true);
        ASSERT_TRUE(run.StepUntil([&] {
            const auto record = CloudRecord(uid);
            return record && record->gameData.gold == gold;
        }));
        const auto record = CloudRecord(uid);
        EXPECT_EQ(record->ClientID, uid);
        // A detour through floating point would round large tick counts, so exact equality is
        // asked for.
        EXPECT_EQ(record->DateTime, run.Store().gameData.SaveTime) << "int64 ticks kept exactly";
    }
    // 950 differs from the last pushed 900, so a push made in spite of the false argument would
    // show up in the record.
    run.Store().gameData.gold = 950;
    run.Store().SaveData(false);
    run.StepSeconds(0.5);
    EXPECT_EQ(CloudRecord(uid)->gameData.gold, 900) << "a save without a push stays local";
}

// Each row sets gold and ruby on both sides and names the side that must win. The cloud wins when
// it is ahead on both, the local save when the cloud is behind on both. With equal totals on the
// same account, a cloud record that is not older is taken. When each side leads on one total, as
// with 300/5 against 100/50, the player is asked. A record whose ClientID is another owner's is
// not taken, even though its totals are higher.
TEST_F(CloudSaveTest, LoginDecidesBetweenTheLocalAndTheCloudProgress)
{
    enum class Owner { SameAccount, OtherDevice, Stranger };
    enum class Choice { None, KeepLocal, TakeCloud };
    constexpr std::int64_t kOlder = 1;
    constexpr std::int64_t kNewer = std::numeric_limits<std::int64_t>::max() / 2;
    struct Case {
        const char* name;
        int localGold, localRuby;
        int cloudGold, cloudRuby;
        Owner owner;
        std::int64_t cloudTicks;
        Choice choice;
        int expectedGold, expectedRuby;
        int expectedLoginType;
        bool expectCloudMarker;
    };
    const Case cases[] = {
        {"cloud ahead on every total", 100, 10, 200, 20, Owner::OtherDevice, kOlder, Choice::None, 200, 20, 1, true},
        {"cloud behind, local of another account", 200, 20, 100, 10, Owner::OtherDevice, kNewer, Choice::None, 200,
         20, 1, false},
        {"cloud behind, same account, saved later here", 200, 20, 100, 10, Owner::SameAccount, kOlder, Choice::None,
         200, 20, 1, false},
        {"equal, same account, cloud not older", 150, 15, 150, 15, Owner::SameAccount, kNewer, Choice::None, 150, 15, 1,
         true},
        {"record of another owner", 100, 10, 200, 20, Owner::Stranger, kOlder, Choice::None, 100, 10, 2, false},
        {"each ahead, keep this device", 300, 5, 100, 50, Owner::SameAccount, kOlder, Choice::KeepLocal, 300, 5, 1,
         false},
        {"each ahead, take the cloud", 300, 5, 100, 50, Owner::SameAccount, kOlder, Choice::TakeCloud, 100, 50, 1,
         true},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows get accounts cook1, cook2 and so on, each with its own folder, so no row meets a
        // record or a save left by the one before.
        const std::string name = "cook" + std::to_string(++row);
        const Account account = SignIn(name);
        tests::OnlineGameRun run(Folder(name), server.BaseUrl());
        ASSERT_TRUE(run.PlayToMenu());
        game::GameData& local = run.Store().gameData;
        local.gold = c.localGold;
        local.ruby = c.localRuby;
        local.RemoveAds = 0;
        // In the other rows the local save is not given this account's uid, so the login meets
        // progress that is not marked as the account's.
        if (c.owner == Owner::SameAccount) {
            local.userID = account.uid;
        }
        game::DatabaseClient cloud;
        cloud.ClientID = c.owner == Owner::Stranger ? std::string("someone-else") : account.uid;
        cloud.DateTime = c.cloudTicks;
        // Copied from the local data first and changed afterwards, so the two sides differ just in
        // the fields set below. The copy must follow the local assignments above, or it would
        // carry older values.
        cloud.gameData = local;
        cloud.gameData.userID = account.uid;
        cloud.gameData.gold = c.cloudGold;
        cloud.gameData.ruby = c.cloudRuby;
        // Totals alone cannot always name the winner: in the equal row both sides hold 150 and 15,
        // and this flag, 0 locally, is what tells them apart.
        cloud.gameData.RemoveAds = 1;  // marks a taken cloud record
        // The record has to be on the server before the login, which compares it with the local
        // save.
        PutRecord(account, cloud);

        ASSERT_TRUE(run.Login(name));
        if (c.choice != Choice::None) {
            game::AccountAlert* alert = run.Engine().FindObjectOfType<game::AccountAlert>();
            ASSERT_NE(alert, nullptr);
            run.StepSeconds(0.5);
            // Continuing is blocked until a side has been picked; the tap on a side below must
            // unlock it.
            EXPECT_FALSE(alert->continueBtn->interactable);
            ASSERT_TRUE(run.Tap(std::string(c.choice == Choice::TakeCloud ? game::AccountPopupTemplates::kTakeCloud
                                                                          : game::AccountPopupTemplates::kKeepLocal)));
            EXPECT_TRUE(alert->continueBtn->interactable);
            ASSERT_TRUE(run.Tap(std::string(game::AccountPopupTemplates::kContinue)));
            ASSERT_TRUE(run.StepUntil([&] {
                const auto record = CloudRecord(account.uid);
                // Waits for a changed DateTime, not for the gold: when the cloud side is taken the
                // gold is 100 before and after the push, so it could not show that the record was
                // rewritten.
                return record && record->DateTime != cloud.DateTime && run.SettledIn("MainMenu");
            })) << "the choice is pushed back";
            EXPECT_EQ(CloudRecord(account.uid)->gameData.gold, c.expectedGold);
        } else {
            // Where one side clearly wins, the login must settle the matter without asking.
            EXPECT_EQ(run.Engine().FindObjectOfType<game::AccountAlert>(), nullptr);
        }
        EXPECT_EQ(run.Store().gameData.gold, c.expectedGold);
        EXPECT_EQ(run.Store().gameData.ruby, c.expectedRuby);
        EXPECT_EQ(run.Store().gameData.RemoveAds == 1, c.expectCloudMarker);
        EXPECT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE), c.expectedLoginType);
        if (c.expectedLoginType == DatabaseController::kLoginTypeSocial) {
            EXPECT_EQ(run.Store().gameData.userID, account.uid);
        }
    }
}

TEST_F(CloudSaveTest, SecondLoginOfARunStartsCleanAndLogoutStopsThePushes)
{
    tests::OnlineGameRun run(Folder("shared"), server.BaseUrl());
    ASSERT_TRUE(run.PlayToMenu());
    ASSERT_TRUE(run.Login("first"));
    const std::string first = run.Database().SignedInUserId();
    run.Store().gameData.gold = 111;
    run.Store().SaveData(true);
    ASSERT_TRUE(run.StepUntil([&] { return CloudRecord(first).has_value(); }));
    // Read before the logout, which removes it from the store; it is needed below to look for the
    // token on the server.
    const std::string firstToken = *run.Engine().Service<services::SecureStore>()->Get(DatabaseController::kTokenName);

    run.Database().LogOutFacebook();
    EXPECT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE), DatabaseController::kLoginTypeGuest);
    EXPECT_EQ(run.Settings().GetInt(DatabaseController::kAccountStatusKey), 1);
    EXPECT_FALSE(run.Engine().Service<services::SecureStore>()->Get(DatabaseController::kTokenName));
    EXPECT_EQ(run.Store().gameData.gold, 111) << "logout keeps the loaded progress";
    // The local state above is checked at once, but the server drops the token only after a
    // request, so this waits.
    ASSERT_TRUE(run.StepUntil([&] {
        return server.Database().Query("SELECT 1 FROM tokens WHERE token = ?", {firstToken}).empty();
    })) << "logout signs out of the back end";
    // 222 is saved with a push requested while nobody is signed in. It must not reach the first
    // account, and it is also the progress that the second login has to keep.
    run.Store().gameData.gold = 222;
    run.Store().SaveData(true);
    run.StepSeconds(0.5);
    EXPECT_EQ(CloudRecord(first)->gameData.gold, 111) << "no push after logout";

    ASSERT_TRUE(run.Login("second"));
    const std::string second = run.Database().SignedInUserId();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(run.Store().gameData.gold, 222) << "the second account's empty cloud keeps this device's progress";
    EXPECT_EQ(run.Store().gameData.userID, second);
    run.Store().SaveData(true);
    ASSERT_TRUE(run.StepUntil([&] { return CloudRecord(second).has_value(); }));
    // The push under the second account must leave the first account's record at 111, which shows
    // that the earlier uid is no longer used.
    EXPECT_EQ(CloudRecord(first)->gameData.gold, 111);
}

TEST_F(CloudSaveTest, TwoDevicesOfOneAccountShareTheirProgressThroughTheCloudChoice)
{
    std::string uid;
    {
        tests::OnlineGameRun phone(Folder("phone"), server.BaseUrl());
        ASSERT_TRUE(phone.PlayToMenu());
        ASSERT_TRUE(phone.Login("chef"));
        uid = phone.Database().SignedInUserId();
        phone.Store().gameData.gold = 5000;
        phone.Store().gameData.ruby = 1;
        phone.Store().SaveData(true);
        ASSERT_TRUE(phone.StepUntil([&] { return CloudRecord(uid).has_value(); }));
    }
    tests::OnlineGameRun tablet(Folder("tablet"), server.BaseUrl());
    ASSERT_TRUE(tablet.PlayToMenu());
    // The tablet has less gold than the phone, 10 against 5000, but more ruby, 90 against 1.
    // Neither side is ahead on both, so the login has to ask.
    tablet.Store().gameData.gold = 10;
    tablet.Store().gameData.ruby = 90;
    ASSERT_TRUE(tablet.Login("chef"));
    ASSERT_NE(tablet.Engine().FindObjectOfType<game::AccountAlert>(), nullptr);
    tablet.StepSeconds(0.5);
    EXPECT_EQ(tablet.Engine().FindObject("RemoteGold")->GetComponent<engine::Text>()->text, "5000");
    EXPECT_EQ(tablet.Engine().FindObject("LocalRuby")->GetComponent<engine::Text>()->text, "90");
    ASSERT_TRUE(tablet.Tap(std::string(game::AccountPopupTemplates::kTakeCloud)));
    ASSERT_TRUE(tablet.Tap(std::string(game::AccountPopupTemplates::kContinue)));
    // The gold is part of the condition because the menu may already be settled before the chosen
    // record has been applied.
    ASSERT_TRUE(tablet.StepUntil([&] { return tablet.SettledIn("MainMenu") && tablet.Store().gameData.gold == 5000; }));
    EXPECT_EQ(tablet.Store().gameData.ruby, 1);
    EXPECT_EQ(tablet.Store().gameData.userID, uid);
}

TEST_F(CloudSaveTest, PassiveSignInOfTheNextLaunchUsesTheKeptToken)
{
    struct Case {
        const char* name;
        bool revoked;
    };
    for (const Case c : {Case{"kept token", false}, Case{"revoked token", true}}) {
        SCOPED_TRACE(c.name);
        // Both runs of a row use this folder, so the second starts from the settings the first one
        // left.
        const std::filesystem::path data = Folder(c.name);
        std::string token;
        std::string uid;
        {
            tests::OnlineGameRun first(data, server.BaseUrl());
            ASSERT_TRUE(first.PlayToMenu());
            // The rows log in as baker1 and baker2, so revoking the token in the second row does
            // not touch the first row's account.
            ASSERT_TRUE(first.Login(std::string("baker") + (c.revoked ? "2" : "1")));
            uid = first.Database().SignedInUserId();
            token = *first.Engine().Service<services::SecureStore>()->Get(DatabaseController::kTokenName);
        }
        if (c.revoked) {
            // Removes the token on the server while the device still holds it, so the next launch
            // presents one the server no longer knows.
            server.Database().Query("DELETE FROM tokens WHERE token = ?", {token});
        }
        tests::OnlineGameRun next(data, server.BaseUrl());
        // Puts the token in place before the test steps this run, so that it is there when Play is
        // tapped.
        next.Engine().Service<services::SecureStore>()->Set(DatabaseController::kTokenName, token);
        ASSERT_TRUE(next.StepUntil([&] { return next.SettledIn("Login"); }));
        ASSERT_TRUE(next.Tap("Play"));
        // Accepts either ending, signed in or back to guest, since the revoked row never gets a
        // user id. The expectations below then check that the ending fits the row.
        ASSERT_TRUE(next.StepUntil([&] {
            return next.SettledIn("MainMenu") &&
                   (!next.Database().SignedInUserId().empty() ||
                    next.Settings().GetInt(DatabaseController::LOGIN_TYPE) == DatabaseController::kLoginTypeGuest);
        }));
        EXPECT_EQ(next.Database().SignedInUserId(), c.revoked ? std::string() : uid);
        EXPECT_EQ(next.Settings().GetInt(DatabaseController::LOGIN_TYPE),
                  c.revoked ? DatabaseController::kLoginTypeGuest : DatabaseController::kLoginTypeSocial);
    }
}

TEST_F(CloudSaveTest, LoginWithoutAnswersEndsAfterItsTimeOut)
{
    tests::OnlineGameRun run(Folder("silent"), server.BaseUrl());
    ASSERT_TRUE(run.PlayToMenu());
    // The services are swapped only after the menu is reached, as getting there uses the real
    // server. The new clock starts at the old one's time, read before Add is called, so the game
    // sees no jump.
    services::WallClock* systemClock = run.Engine().Service<services::WallClock>();
    auto& clock = static_cast<services::FakeWallClock&>(run.Engine().Services().Add<services::WallClock>(
        std::make_unique<services::FakeWallClock>(systemClock->UtcNow())));
    auto& http = static_cast<services::FakeHttpClient&>(
        run.Engine().Services().Add<services::IHttpClient>(std::make_unique<services::FakeHttpClient>()));
    run.Store().gameData.gold = 321;

    run.Database().LoginWithFaceBook();
    run.StepSeconds(0.5);
    run.Engine().GetInput().QueueText("nobody");
    run.Frame();
    run.Frame();
    ASSERT_TRUE(run.Tap(std::string(game::AccountPopupTemplates::kLoginButton)));
    ASSERT_EQ(http.OpenRequestCount(), 1u);
    // The fake clock stands still while frames are stepped, so the waiting time is set exactly:
    // one second short of the limit here, one second past it after the next advance.
    clock.Advance(DatabaseController::kLoginTimeout - 1.0);
    run.StepSeconds(0.1);
    EXPECT_TRUE(run.Database().IsLoggingIn());
    clock.Advance(2.0);
    run.StepSeconds(0.1);
    EXPECT_FALSE(run.Database().IsLoggingIn());
    EXPECT_EQ(run.Engine().FindObject(std::string(DatabaseController::kOverlayTemplate)), nullptr);
    // A late token belongs to an attempt that is over.
    http.RespondOk(R"({"token":"late"})");
    run.StepSeconds(0.5);
    // The late answer closes the one open request. A count of 1 would mean its token had been used
    // to start the next step of the sign-in.
    EXPECT_EQ(http.OpenRequestCount(), 0u) << "no sign-in follows a late answer";
    EXPECT_EQ(run.Store().gameData.gold, 321);
    EXPECT_EQ(run.Settings().GetInt(DatabaseController::LOGIN_TYPE), DatabaseController::kLoginTypeGuest);
}

TEST_F(CloudSaveTest, WithoutAnAddressTheGameStaysOfflineAndItsOnlineButtonsSaySo)
{
    struct Case {
        const char* name;
        const char* address;
    };
    // An empty address is the built-in default; plain http elsewhere than this machine is refused.
    for (const Case c : {Case{"no address", ""}, Case{"unencrypted remote address", "http://games.example.com"}}) {
        SCOPED_TRACE(c.name);
        tests::OnlineGameRun run(Folder(c.name), c.address);
        ASSERT_TRUE(run.StepUntil([&] { return run.SettledIn("Login"); }));
        const engine::Object* social = run.Engine().FindObject("SocialLogin");
        ASSERT_NE(social, nullptr);
        EXPECT_FALSE(social->GetComponent<engine::Button>()->interactable);
        EXPECT_EQ(social->GetComponentInChildren<engine::Text>()->text, "Offline");
        ASSERT_TRUE(run.PlayToMenu());
        // Calls the login directly, past the disabled button, to check that the controller itself
        // refuses: no dialog opens and no login is left running.
        run.Database().LoginWithFaceBook();
        run.Frame();
        EXPECT_EQ(run.Engine().FindObjectOfType<game::LoginDialog>(), nullptr);
        EXPECT_FALSE(run.Database().IsLoggingIn());
    }
}

}  // namespace
