/*
 * Runs HttpClient against a real HTTP server on the loopback address and checks what callbacks
 * receive, when they run and how failures are reported. A request finishes in the background, then
 * its response waits until DeliverCompleted runs the callback on the calling thread. Tests
 * therefore start requests, call WaitForCompletions and only then deliver, which lets callbacks
 * write to plain locals without a lock. The /slow route holds its reply until released, providing
 * a request that times out or is still in flight.
 */
#include "platform/services/HttpClient.h"

#include "platform/engine/Log.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace services {
namespace {

using namespace std::chrono_literals;

// Polls until `done` holds; the deadline only stops a broken test from hanging.
template <typename Predicate>
bool WaitFor(Predicate done)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The condition is tested before the clock, so one that already holds returns at once, without
    // a sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// A real server on 127.0.0.1 and a free port, answering on its own threads.
class LocalServer {
public:
    LocalServer()
    {
        m_server.Get("/echo-header", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("header=" + request.get_header_value("X-Test"), "text/plain");
        });
        m_server.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.status = 201;
            // Joins body, content type and header into one text, so a single comparison in the
            // test covers all three.
            response.set_content(request.body + "|" + request.get_header_value("Content-Type") + "|" +
                                     request.get_header_value("X-Test"),
                                 "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            // Counted before blocking, so a test can tell that the request has arrived while its
            // reply is still held back.
            ++m_slowRequests;
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wake-ups as well as a release that came before this
            // wait began.
            m_releaseSlow.wait(lock, [this] { return m_released; });
            response.set_content("late", "text/plain");
        });
        // Binding first makes the port known before a test asks for a Url. listen_after_bind
        // blocks until the server stops, so it runs on its own thread, and the wait gives that
        // thread time to get going.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        WaitFor([this] { return m_server.is_running(); });
    }

    ~LocalServer()
    {
        // Must come before stop and join: a handler still blocked in /slow would keep the server
        // thread from ending, and join would hang.
        ReleaseSlowRequests();
        m_server.stop();
        m_thread.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    int SlowRequests() const { return m_slowRequests; }

    void ReleaseSlowRequests()
    {
        {
            // The flag changes under the mutex so that a handler between testing it and falling
            // asleep cannot miss the notification.
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_releaseSlow.notify_all();
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_releaseSlow;
    // Never goes back to false, so once released, later /slow requests are answered without
    // waiting.
    bool m_released = false;
    // Atomic because server threads increment it while the test thread reads it.
    std::atomic<int> m_slowRequests{0};
};

// A port that is bound but not listening, so connecting to it is refused at once, with no race for the port.
class RefusingPort {
public:
    RefusingPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        // Zeroed, so the port is 0 and the system picks a free one. getsockname then reads back
        // the chosen port, in network byte order, hence the ntohs.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    // Holding the socket open until here is what keeps another program from taking the port.
    ~RefusingPort() { ::close(m_socket); }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    int m_socket;
    int m_port = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Waits until the worker has finished `count` requests, without delivering them.
    void WaitForCompletions(std::size_t count)
    {
        ASSERT_TRUE(WaitFor([&] { return m_client.PendingDeliveries() >= count; }));
    }

    // Declared before the client, so it is destroyed after it and the server is still up while the
    // client shuts down.
    LocalServer m_server;
    HttpClient m_client;
};

TEST_F(HttpClientTest, GetWithHeadersIsDeliveredOnlyByDeliverCompleted)
{
    std::optional<HttpResponse> received;
    std::thread::id callbackThread;
    m_client.Get(m_server.Url("/echo-header"), {{"X-Test", "tomato"}}, [&](const HttpResponse& response) {
        received = response;
        callbackThread = std::this_thread::get_id();
    });

    WaitForCompletions(1);
    // The request has finished by now, so an empty value shows that finishing alone does not run
    // the callback.
    EXPECT_FALSE(received.has_value());

    EXPECT_EQ(m_client.DeliverCompleted(), 1u);
    ASSERT_TRUE(received.has_value());
    EXPECT_TRUE(received->ok);
    EXPECT_EQ(received->status, 200);
    EXPECT_EQ(received->body, "header=tomato");
    EXPECT_TRUE(received->error.empty());
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    // A response is handed out once; a second call finds nothing left.
    EXPECT_EQ(m_client.DeliverCompleted(), 0u);
}

TEST_F(HttpClientTest, PostJsonSendsBodyContentTypeAndHeaders)
{
    std::optional<HttpResponse> received;
    m_client.PostJson(m_server.Url("/echo"), R"({"dish":"soup"})", {{"X-Test", "lid"}},
                      [&](const HttpResponse& response) { received = response; });

    WaitForCompletions(1);
    m_client.DeliverCompleted();

    ASSERT_TRUE(received.has_value());
    EXPECT_TRUE(received->ok);
    // The route answers 201, so this also shows that success is not limited to status 200.
    EXPECT_EQ(received->status, 201);
    EXPECT_EQ(received->body, R"({"dish":"soup"}|application/json|lid)");
}

TEST_F(HttpClientTest, FailuresReportAnError)
{
    const RefusingPort refusing;
    struct Case {
        const char* name;
        std::string url;
        HttpHeaders headers;
        int status;
    };
    // Status 0 marks a request that got no HTTP response. The 404 row did get one, so it keeps its
    // status, yet it still counts as failed and carries an error text. The line break in the last
    // row would otherwise turn one header into two.
    const Case cases[] = {
        {"connection refused", refusing.Url(), {}, 0},
        {"time-out", m_server.Url("/slow"), {}, 0},
        {"error status", m_server.Url("/missing"), {}, 404},
        {"unsupported scheme", "ftp://127.0.0.1/file", {}, 0},
        {"malformed address", "http://", {}, 0},
        {"header with a line break", m_server.Url("/echo-header"), {{"X-Test", "a\r\nX-Other: b"}}, 0},
    };
    // Short enough for the time-out row to end quickly, since nothing releases /slow during this
    // test.
    m_client.SetTimeout(200ms);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        engine::LogCapture log;
        std::optional<HttpResponse> received;
        m_client.Get(row.url, row.headers, [&](const HttpResponse& response) { received = response; });

        // Waiting for one is right in every round, because the delivery below empties the queue
        // before the next row starts.
        WaitForCompletions(1);
        m_client.DeliverCompleted();

        ASSERT_TRUE(received.has_value());
        EXPECT_FALSE(received->ok);
        EXPECT_EQ(received->status, row.status);
        EXPECT_FALSE(received->error.empty());
        EXPECT_TRUE(log.Contains("failed"));
    }
}

TEST_F(HttpClientTest, ExpiredOwnerSkipsTheCallback)
{
    auto kept = std::make_shared<int>(1);
    auto gone = std::make_shared<int>(2);
    bool keptCalled = false;
    bool goneCalled = false;
    m_client.Get(m_server.Url("/echo-header"), {}, kept, [&](const HttpResponse&) { keptCalled = true; });
    m_client.PostJson(m_server.Url("/echo"), "{}", {}, gone, [&](const HttpResponse&) { goneCalled = true; });
    // Callbacks run only inside DeliverCompleted, so the owner is surely gone before delivery,
    // however fast the server answers. It also requires that the client does not keep the owner
    // alive itself.
    gone.reset();

    WaitForCompletions(2);
    // The skipped callback is still counted: two responses are taken off the queue though one
    // callback runs.
    EXPECT_EQ(m_client.DeliverCompleted(), 2u);

    EXPECT_TRUE(keptCalled);
    EXPECT_FALSE(goneCalled);
}

TEST_F(HttpClientTest, ThrowingCallbackIsLoggedAndTheOthersStillRun)
{
    int calls = 0;
    // Requested ahead of the counting one; its exception must neither leave DeliverCompleted nor
    // stop the other callback.
    m_client.Get(m_server.Url("/echo-header"), {}, [](const HttpResponse&) { throw std::runtime_error("burnt"); });
    m_client.Get(m_server.Url("/echo-header"), {}, [&](const HttpResponse&) { ++calls; });
    WaitForCompletions(2);
    engine::LogCapture log;

    EXPECT_EQ(m_client.DeliverCompleted(), 2u);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("burnt"));
}

TEST_F(HttpClientTest, DestructionDropsQueuedAndInFlightRequests)
{
    bool called = false;
    {
        // Uses a client of its own in an inner scope, so it is destroyed while the server and
        // `called` still exist.
        HttpClient client;
        client.SetTimeout(5s);
        client.Get(m_server.Url("/slow"), {}, [&](const HttpResponse&) { called = true; });
        client.Get(m_server.Url("/echo-header"), {}, [&](const HttpResponse&) { called = true; });
        // Makes sure the first request has reached the server and is being held there when the
        // scope ends and the client is destroyed.
        ASSERT_TRUE(WaitFor([&] { return m_server.SlowRequests() == 1; }));
    }
    EXPECT_FALSE(called);
}

TEST(HttpClientDefaults, TimeoutIsTenSecondsAndRefusesNonPositiveValues)
{
    HttpClient client;
    EXPECT_EQ(client.Timeout(), 10s);

    // Zero is ignored and the earlier value stays in force.
    client.SetTimeout(0ms);
    EXPECT_EQ(client.Timeout(), 10s);

    client.SetTimeout(250ms);
    EXPECT_EQ(client.Timeout(), 250ms);
}

}  // namespace
}  // namespace services
