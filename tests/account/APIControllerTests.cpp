/*
 * Checks how APIController posts JSON and handles the answer, with a fake HTTP client in place of
 * the network. Each test posts, decides the answer itself through the fake, has it delivered and
 * then looks at the log.
 */
#include "game/account/APIController.h"

#include <memory>

#include "platform/engine/Object.h"
#include "platform/services/FakeHttpClient.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

class APIControllerTest : public EngineFixture {
protected:
    APIControllerTest()
    {
        auto client = std::make_unique<services::FakeHttpClient>();
        // The pointer is taken before the move because the engine's services own the client from
        // then on.
        http = client.get();
        engine.Services().Add<services::IHttpClient>(std::move(client));
        engine.Scenes().Register("Test", [](engine::Scene&) {});
        engine.Scenes().LoadScene("Test");
        api = engine.CreateObject("API")->AddComponent<APIController>();
        StepFrames(1);
    }

    services::FakeHttpClient* http = nullptr;
    APIController* api = nullptr;
};

TEST_F(APIControllerTest, PostsJsonAndLogsTheOutcomeButNeverTheBody)
{
    struct Case {
        const char* name;
        bool ok;
        const char* expectedLine;
    };
    const Case cases[] = {{"an answer", true, "Form upload complete!"}, {"a failure", false, "Error : refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lines of the case before, so that each expectation sees its own case's
        // output.
        log.Clear();
        api->PostData(R"({"name":"level_start","value":"secret-device-id"})", "http://127.0.0.1:9/api/user/event");
        ASSERT_EQ(http->OpenRequestCount(), 1u);
        EXPECT_EQ(http->Requests().back().contentType, "application/json");
        EXPECT_EQ(http->Requests().back().body, R"({"name":"level_start","value":"secret-device-id"})");

        c.ok ? http->RespondOk("{}") : http->RespondFailure("refused");
        http->DeliverCompleted();
        EXPECT_TRUE(log.Contains(c.expectedLine));
        // The id is part of the posted body, so finding it in the log would mean the body was
        // written there.
        EXPECT_FALSE(log.Contains("secret-device-id"));
    }
}

TEST_F(APIControllerTest, AnswerAfterTheControllerIsGoneIsDropped)
{
    api->PostData("{}", "http://127.0.0.1:9/api/user/event");
    api->GetObject().Destroy();
    // A frame runs between the destruction and the answer, so the answer arrives with its receiver
    // already gone.
    StepFrames(1);
    http->RespondOk("{}");
    http->DeliverCompleted();
    EXPECT_FALSE(log.Contains("Form upload complete!"));
}

}  // namespace
}  // namespace game
