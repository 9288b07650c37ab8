/*
 * Redeems gift codes end to end: a code is typed into the menu's popup, answered, and paid out
 * through the reward popup into the stored gold and rubies. One fixture plays a game against a
 * test server up to a menu with nothing over it; a derived one then swaps the HTTP client for a
 * fake, so a test picks the reply and the moment it arrives. The last test skips the popup and
 * checks the parsing of a reply by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/monetisation/VideoGifts.h"
#include "game/scenes/DetailPanelTemplates.h"
#include "game/upgrades/DetailPanelController.h"
#include "game/account/APIController.h"
#include "game/account/GiftCodePanelController.h"
#include "game/menu/RewardPanelController.h"
#include "game/monetisation/OrvoAdsController.h"
#include "game/scenes/AccountPopupTemplates.h"
#include "game/scenes/MainMenuScene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/FakeHttpClient.h"
#include "server/Database.h"
#include "server/GiftCodes.h"
#include "support/OnlineGameRun.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

// Gift codes typed into the menu's popup, redeemed at the development server and paid by the reward popup.
namespace {

using game::GiftCodePanelController;
using game::AccountPopupTemplates;

server::GiftCodes::Definition Code(std::string code, int gold, int ruby, int giftType, int uses)
{
    server::GiftCodes::Definition definition;
    definition.code = std::move(code);
    definition.gold = gold;
    definition.ruby = ruby;
    definition.giftType = giftType;
    definition.uses = uses;
    return definition;
}

class GiftCodeTest : public ::testing::Test {
protected:
    GiftCodeTest() : run(folder.Path() / "data", server.BaseUrl())
    {
        EXPECT_TRUE(run.PlayToMenu());
        // The menu blocks taps while its start sequence credits and chooses.
        EXPECT_TRUE(run.StepUntil([&] { return run.Engine().FindObject("BlockLayer") == nullptr; }));
        // Coming back to the menu opens the restaurant's panel over it; the player closes it first.
        if (const auto* detail = run.Engine().FindObjectOfType<game::DetailPanelController>();
            detail && detail->IsShown()) {
            EXPECT_TRUE(run.Tap(std::string(game::DetailPanelTemplates::kCloseButton)));
            run.StepSeconds(0.5);
        }
        // Closing it may offer free coins for a video; the player declines.
        if (run.Engine().FindObjectOfType<game::FreeCoinPanelController>()) {
            run.Engine().GetInput().QueueBackKey();
            run.StepSeconds(0.5);
        }
    }

    // Opens the popup, types `code` and sends it.
    GiftCodePanelController* Send(const std::string& code)
    {
        // The steps wait for one another: the popup needs time to open before it is looked up, and
        // the text needs frames to reach the field before send is tapped. Gives null when the
        // button can't be tapped or no popup appears, so callers assert on it. It returns without
        // waiting for the reply.
        if (!run.Tap(std::string(game::MainMenuScene::kGiftCodeButton))) {
            return nullptr;
        }
        run.StepSeconds(0.5);
        auto* popup = run.Engine().FindObjectOfType<GiftCodePanelController>();
        if (!popup) {
            ADD_FAILURE() << "no gift-code popup";
            return nullptr;
        }
        run.Engine().GetInput().QueueText(code);
        run.Frame();
        run.Frame();
        run.Tap(std::string(AccountPopupTemplates::kGiftSend));
        return popup;
    }

    game::RewardPanelController* OpenReward()
    {
        // A popup whose canClaimReward is not set counts as none, so a null result means there is
        // nothing to claim.
        auto* reward = run.Engine().FindObjectOfType<game::RewardPanelController>(true);
        return reward && reward->canClaimReward ? reward : nullptr;
    }

    std::string FailureText()
    {
        const engine::Object* text = run.Engine().FindObject(std::string(AccountPopupTemplates::kGiftFailure));
        return text ? text->GetComponent<engine::Text>()->text : std::string();
    }

    // Declaration order matters: run is built from the address of server and the path of folder,
    // so both come before it, and it is destroyed before them.
    tests::TestServer server;
    tests::TempDir folder;
    tests::OnlineGameRun run;
};

TEST_F(GiftCodeTest, RepliesOfTheServerPayOnceOrShowTheirMessage)
{
    // The last argument is the number of uses: with 0 the code is known but already used up.
    // GOLD50 has uses left after its first payment, so its second refusal comes from this player
    // having redeemed it.
    server::GiftCodes::Add(server.Database(), Code("GOLD50", 50, 0, 0, 10));
    server::GiftCodes::Add(server.Database(), Code("NEWSOLD", 0, 9, 2, 0));
    server::GiftCodes::Add(server.Database(), Code("NEWS", 0, 5, 2, 10));
    struct Case {
        const char* name;
        const char* code;
        int paidGold;
        int paidRuby;
        std::string message;
        int subscribed;
    };
    // The rows run in order on one save and build on each other: the third needs the second to
    // have paid GOLD50. The subscribed value is the state after the row, not a change, so it stays
    // 1 once the fourth row has set it.
    const Case cases[] = {
        {"unknown code", "NOPE", 0, 0, server::GiftCodes::kUnknownText, 0},
        {"a gift pays", "GOLD50", 50, 0, "", 0},
        {"the same code again pays nothing", "GOLD50", 0, 0, server::GiftCodes::kUsedHereText, 0},
        {"a used-up subscription still subscribes", "NEWSOLD", 0, 0, server::GiftCodes::kUsedUpText, 1},
        {"a subscription pays and subscribes", "NEWS", 0, 5, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int gold = run.Store().gameData.gold;
        const int ruby = run.Store().gameData.ruby;
        GiftCodePanelController* popup = Send(c.code);
        ASSERT_NE(popup, nullptr);
        // A paid gift destroys the popup, so the raw pointer must not be read after the reply; the
        // weak reference turns null instead.
        engine::WeakRef<GiftCodePanelController> weak(popup);
        ASSERT_TRUE(run.StepUntil([&] { return !weak.Get() || !weak->IsSending(); }));
        if (c.message.empty()) {
            EXPECT_EQ(weak.Get(), nullptr) << "a paid gift closes the popup";
            game::RewardPanelController* reward = OpenReward();
            ASSERT_NE(reward, nullptr);
            reward->OnClickClaim();
            run.StepSeconds(3.0);
        } else {
            ASSERT_NE(weak.Get(), nullptr);
            EXPECT_EQ(FailureText(), c.message);
            EXPECT_EQ(OpenReward(), nullptr);
            weak->OnClickClose();
            run.StepSeconds(0.5);
        }
        EXPECT_EQ(run.Store().gameData.gold, gold + c.paidGold);
        EXPECT_EQ(run.Store().gameData.ruby, ruby + c.paidRuby);
        EXPECT_EQ(run.Store().Subcribed(), c.subscribed);
    }
}

class GiftCodeReplyTest : public GiftCodeTest {
protected:
    GiftCodeReplyTest()
    {
        // The cross-promotion list is fetched 4 s after start: it is let through to the server first, so the
        // stand-in client below sees the gift-code requests alone.
        EXPECT_TRUE(run.StepUntil([&] {
            const game::OrvoAdsController* promo = game::OrvoAdsController::Instance(run.Engine());
            return !promo || promo->IsIdle();
        }));
        // Replaces the client behind the IHttpClient interface. The services own the fake and http
        // only borrows it, so it must not outlive run. The cast relies on Add handing back the
        // object just passed in.
        http = &static_cast<services::FakeHttpClient&>(
            run.Engine().Services().Add<services::IHttpClient>(std::make_unique<services::FakeHttpClient>()));
    }
    services::FakeHttpClient* http = nullptr;
};

TEST_F(GiftCodeReplyTest, TransportAndBadRepliesShowTheirTextAndAnEmptyOneWaitsForANewCode)
{
    struct Case {
        const char* name;
        services::HttpResponse response;
        std::optional<std::string> shown;  // nullopt: the entry view stays
    };
    // An HTTP error shows the client's own text and broken JSON shows the fixed bad-reply text,
    // while an empty body with status 200 shows no failure and leaves the entry view.
    const Case cases[] = {
        {"HTTP 500", {false, 500, "", "HTTP status 500"}, "HTTP status 500"},
        {"not a reply", {true, 200, "{\"code\":", ""}, std::string(game::APIController::kBadReplyText)},
        {"empty reply", {true, 200, "", ""}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiftCodePanelController* popup = Send("ANY");
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(http->OpenRequestCount(), 1u);
        http->Respond(c.response);
        run.StepSeconds(0.1);
        // None of these replies pays, so the popup stays and the raw pointer may still be used.
        EXPECT_FALSE(popup->IsSending());
        EXPECT_EQ(popup->sendFailurePanel->ActiveSelf(), c.shown.has_value());
        if (c.shown) {
            EXPECT_EQ(FailureText(), *c.shown);
        }
        EXPECT_EQ(OpenReward(), nullptr);
        popup->OnClickClose();
        run.StepSeconds(0.5);
    }
}

TEST_F(GiftCodeReplyTest, DoubleTapsSendOnceAndALateGiftStillPays)
{
    GiftCodePanelController* popup = Send("TWICE");
    ASSERT_NE(popup, nullptr);
    run.Tap(std::string(AccountPopupTemplates::kGiftSend));
    // Calls the handler directly as well, which shows that the guard sits behind the button and
    // not just in its disabled state.
    popup->OnClickRewardBtn();
    EXPECT_EQ(http->OpenRequestCount(), 1u) << "send is off while a request is in flight";

    // Closed mid-request: a late failure is dropped, a late gift still pays.
    popup->OnClickClose();
    run.StepSeconds(0.5);
    ASSERT_EQ(run.Engine().FindObjectOfType<GiftCodePanelController>(), nullptr);
    http->RespondFailure("late");
    run.StepSeconds(0.1);
    EXPECT_EQ(OpenReward(), nullptr);

    popup = Send("LATE");
    ASSERT_NE(popup, nullptr);
    popup->OnClickClose();
    run.StepSeconds(0.5);
    // Gold is read after the popup closed and before the reply, so the 30 can come from the late
    // gift alone.
    const int gold = run.Store().gameData.gold;
    http->RespondOk(R"({"code":0,"result":{"giftType":0,"gift":{"RubyAmount":0,"GoldAmount":30,)"
                    R"("UnlimitedEnergyTime":0,"ItemId":[],"ItemAmount":[]},"message":""}})");
    run.StepSeconds(0.1);
    game::RewardPanelController* reward = OpenReward();
    ASSERT_NE(reward, nullptr);
    reward->OnClickClaim();
    run.StepSeconds(3.0);
    EXPECT_EQ(run.Store().gameData.gold, gold + 30);
}

TEST_F(GiftCodeReplyTest, GiftsAreCheckedBeforeTheyPay)
{
    struct Case {
        const char* name;
        const char* gift;
        int gold;
        std::vector<int> ids;
        std::vector<int> amounts;
    };
    // Each gift is a fragment of JSON; fields it leaves out count as 0 or empty. Ids and amounts
    // are paired by position: two ids with one amount leave one pair, and dropping the unknown
    // 999999 drops its 5 too, so 100000 keeps its 6. Amounts end between 0 and kMaxAmount: 1e12
    // comes down to the limit and -4 goes up to 0.
    const Case cases[] = {
        {"lists of different lengths use the shorter", R"("GoldAmount":1,"ItemId":[100000,100100],"ItemAmount":[2])", 1,
         {100000}, {2}},
        {"unknown items are dropped", R"("ItemId":[999999,100000],"ItemAmount":[5,6])", 0, {100000}, {6}},
        {"amounts are clamped", R"("GoldAmount":1e12,"ItemId":[100000],"ItemAmount":[-4])", game::GiftPack::kMaxAmount,
         {100000}, {0}},
        {"an empty gift pays nothing", "", 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text =
            std::string(R"({"code":0,"result":{"giftType":0,"message":"","gift":{)") + c.gift + "}}}";
        const auto reply = game::APIController::ParseGiftReply(run.Engine(), text);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->gift.GoldAmount, c.gold);
        EXPECT_EQ(reply->gift.ItemId, c.ids);
        EXPECT_EQ(reply->gift.ItemAmount, c.amounts);
    }
}

}  // namespace
