#include "platform/services/FakeHttpClient.h"

#include <gtest/gtest.h>

namespace services {
namespace {

using namespace std::chrono_literals;

TEST(FakeHttpClient, RecordsEveryRequest)
{
    FakeHttpClient client;
    client.SetTimeout(3s);

    // Null callbacks are allowed here, as this test looks only at what was recorded.
    client.Get("https://example.com/config", {{"Accept", "application/json"}}, nullptr);
    client.PostJson("https://example.com/events", R"({"name":"level_start"})", {}, nullptr);

    ASSERT_EQ(client.Requests().size(), 2u);
    const HttpRequest& get = client.Requests()[0];
    EXPECT_EQ(get.method, HttpMethod::Get);
    EXPECT_EQ(get.url, "https://example.com/config");
    EXPECT_EQ(get.headers, (HttpHeaders{{"Accept", "application/json"}}));
    EXPECT_EQ(get.timeout, 3s);
    const HttpRequest& post = client.Requests()[1];
    EXPECT_EQ(post.method, HttpMethod::Post);
    EXPECT_EQ(post.body, R"({"name":"level_start"})");
    EXPECT_EQ(post.contentType, "application/json");
    // Neither request was answered, so both still count as open.
    EXPECT_EQ(client.OpenRequestCount(), 2u);
}

TEST(FakeHttpClient, AnswersReachCallbacksOnlyAtDeliverCompleted)
{
    FakeHttpClient client;
    std::vector<std::string> answers;
    auto record = [&](const HttpResponse& response) {
        answers.push_back(response.ok ? response.body : response.error);
    };
    client.Get("https://example.com/a", {}, record);
    client.Get("https://example.com/b", {}, record);

    // The URL picks the second request although the first is older. The next answer names no URL
    // and goes to the one left open.
    EXPECT_TRUE(client.RespondFailure("offline", "https://example.com/b"));
    EXPECT_TRUE(client.RespondOk("body a"));
    EXPECT_TRUE(answers.empty());

    EXPECT_EQ(client.DeliverCompleted(), 2u);
    // Callbacks run in the order of the answers, not of the requests.
    EXPECT_EQ(answers, (std::vector<std::string>{"offline", "body a"}));
    // Both requests are used up, so there is nothing to answer and the call says so.
    EXPECT_FALSE(client.RespondOk("nobody asked"));
}

TEST(FakeHttpClient, ExpiredOwnerSkipsTheCallback)
{
    FakeHttpClient client;
    bool called = false;
    auto owner = std::make_shared<int>(0);
    client.Get("https://example.com/", {}, owner, [&](const HttpResponse&) { called = true; });
    // Drops the last reference. This works only if the client holds the owner weakly.
    owner.reset();

    client.RespondOk("late");
    client.DeliverCompleted();

    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace services
