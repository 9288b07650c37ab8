/*
 * Tests a client that puts off creating its real transport until a request needs it. Requests go
 * through to the transport unchanged, and callbacks wait for DeliverCompleted. If the factory
 * returns null, the client answers the requests itself with errors at the next delivery.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/DeferredHttpClient.h"
#include "platform/services/FakeHttpClient.h"

namespace {

using services::DeferredHttpClient;
using services::FakeHttpClient;
using services::HttpMethod;
using services::HttpResponse;

TEST(DeferredHttpClient, MakesItsClientAtTheFirstRequestAndPassesRequestsOnAsTheyWereMade)
{
    FakeHttpClient* made = nullptr;
    int makes = 0;
    // The return type is spelled out because the body returns a pointer to the derived fake. The
    // raw pointer kept in made is valid while the client owns the fake.
    DeferredHttpClient client([&]() -> std::unique_ptr<services::IHttpClient> {
        ++makes;
        auto fake = std::make_unique<FakeHttpClient>();
        made = fake.get();
        return fake;
    });
    // Polling before the first request must not create the transport.
    EXPECT_EQ(client.DeliverCompleted(), 0u);
    EXPECT_EQ(makes, 0) << "nothing was sent yet";

    std::vector<std::string> answers;
    // No transport exists yet, so the client has to remember the timeout and hand it over later;
    // the recorded request proves it did.
    client.SetTimeout(std::chrono::milliseconds(1500));
    client.Get("http://localhost/a", {{"X-Key", "1"}}, [&](const HttpResponse& r) { answers.push_back(r.body); });
    client.PostJson("http://localhost/b", R"({"n":1})", {}, [&](const HttpResponse& r) { answers.push_back(r.body); });
    ASSERT_EQ(makes, 1);
    ASSERT_EQ(made->Requests().size(), 2u);
    EXPECT_EQ(made->Requests()[0].method, HttpMethod::Get);
    EXPECT_EQ(made->Requests()[0].headers.size(), 1u);
    EXPECT_EQ(made->Requests()[0].timeout, std::chrono::milliseconds(1500));
    EXPECT_EQ(made->Requests()[1].method, HttpMethod::Post);
    EXPECT_EQ(made->Requests()[1].body, R"({"n":1})");
    EXPECT_EQ(made->Requests()[1].contentType, "application/json");

    made->RespondOk("first");
    made->RespondOk("second");
    EXPECT_TRUE(answers.empty()) << "answers wait for the delivery";
    EXPECT_EQ(client.DeliverCompleted(), 2u);
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
}

TEST(DeferredHttpClient, WithoutATransportEveryRequestIsAnsweredWithAnErrorAtTheNextDelivery)
{
    int makes = 0;
    DeferredHttpClient client([&] {
        ++makes;
        return std::unique_ptr<services::IHttpClient>();
    });
    std::vector<HttpResponse> answers;
    client.Get("http://localhost/a", {}, [&](const HttpResponse& r) { answers.push_back(r); });
    client.PostJson("http://localhost/b", "{}", {}, [&](const HttpResponse& r) { answers.push_back(r); });
    // The failure is known at once, yet the callbacks must not run inside Get or PostJson.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(client.DeliverCompleted(), 2u);
    ASSERT_EQ(answers.size(), 2u);
    for (const HttpResponse& answer : answers) {
        EXPECT_FALSE(answer.ok);
        // Status 0 because no HTTP reply arrived; the reason is in the error text.
        EXPECT_EQ(answer.status, 0);
        EXPECT_FALSE(answer.error.empty());
    }
    // Two requests, one call of the factory: the null result is remembered, not tried again.
    EXPECT_EQ(makes, 1) << "a transport that cannot be had is asked for once";
    EXPECT_FALSE(client.HasClient());
}

}  // namespace
