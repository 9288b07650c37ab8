/*
 * Takes HTTP requests off a queue one by one on a worker thread and keeps the answers until some
 * thread calls DeliverCompleted. Send queues a job, WorkerLoop lets Perform turn it into a
 * response, and that response joins a second queue together with its callback. Each queue has its
 * own mutex, and neither is held during network traffic. Shutdown works through m_stopping, which
 * the worker reads before it takes a job and again just before it connects.
 */
#include "platform/services/HttpClient.h"

#include "platform/engine/Log.h"
#include "platform/services/Url.h"

#include <exception>
#include <httplib.h>

namespace services {
namespace {

constexpr int kFirstSuccessStatus = 200;
constexpr int kFirstNonSuccessStatus = 300;

HttpResponse Failure(std::string error, int status = 0)
{
    HttpResponse response;
    response.status = status;
    response.error = std::move(error);
    return response;
}

bool IsSafeHeader(const std::pair<std::string, std::string>& header)
{
    // A line break in a header would let the caller write extra headers or a second request.
    auto hasBreak = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
    return !header.first.empty() && !hasBreak(header.first) && !hasBreak(header.second);
}

// The HTTP library takes its time-outs as this pair. 1,500 ms becomes 1,500,000 microseconds and
// so {1, 500000}; 10,000 ms becomes {10, 0}.
template <typename Duration>
std::pair<time_t, time_t> SecondsAndMicroseconds(Duration duration)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
    return {static_cast<time_t>(micros / 1'000'000), static_cast<time_t>(micros % 1'000'000)};
}

}  // namespace

HttpClient::HttpClient() : m_worker([this] { WorkerLoop(); }) {}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        if (!m_jobs.empty()) {
            LOG_DEBUG << "Cancelled " << m_jobs.size() << " queued HTTP requests at shutdown";
            m_jobs.clear();
        }
        if (m_interruptActive) {
            m_interruptActive();
        }
    }
    // The mutex is released by now, and must be: the worker needs it to wake up and see
    // m_stopping, so joining while holding it would deadlock.
    m_wake.notify_all();
    m_worker.join();
}

bool HttpClient::SupportsHttps()
{
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    return true;
#else
    return false;
#endif
}

void HttpClient::Send(HttpRequest request, HttpCallback callback)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(Job{std::move(request), std::move(callback)});
    }
    m_wake.notify_one();
}

std::size_t HttpClient::PendingDeliveries() const
{
    std::lock_guard lock(m_completedMutex);
    return m_completed.size();
}

std::size_t HttpClient::DeliverCompleted()
{
    std::vector<Completion> ready;
    {
        std::lock_guard lock(m_completedMutex);
        // Swapping empties the shared queue in one step, so requests that finish while the
        // callbacks run wait for the next call.
        ready.swap(m_completed);
    }
    // Outside the lock: a callback may well start the next request.
    for (const Completion& completion : ready) {
        Deliver(completion.callback, completion.response, completion.url);
    }
    return ready.size();
}

void HttpClient::WorkerLoop()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            // The predicate is also checked before sleeping, so a job queued while the worker was
            // busy is not missed. When both conditions hold, stopping wins over the queued jobs.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        HttpResponse response;
        try {
            // Runs without m_mutex, so Send does not block for the length of a request.
            response = Perform(job.request);
        } catch (const std::exception& exception) {
            // An escaped exception would end the whole game from this thread.
            response = Failure(std::string("request failed: ") + exception.what());
        }
        if (!response.ok) {
            LOG_WARNING << "HTTP " << (job.request.method == HttpMethod::Get ? "GET " : "POST ")
                        << Url::Redacted(job.request.url) << " failed: " << response.error;
        }
        std::lock_guard lock(m_completedMutex);
        // Failures are queued like successes, so the caller hears of them through the same
        // callback.
        m_completed.push_back(Completion{std::move(job.callback), std::move(response), std::move(job.request.url)});
    }
}

HttpResponse HttpClient::Perform(const HttpRequest& request)
{
    const std::optional<Url> url = Url::Parse(request.url);
    if (!url) {
        return Failure("not an http or https address");
    }
    if (url->scheme == "https" && !SupportsHttps()) {
        return Failure("https is not available in this build");
    }
    httplib::Headers headers;
    for (const auto& header : request.headers) {
        if (!IsSafeHeader(header)) {
            // Only the header's name goes into the error text, which WorkerLoop logs; its value,
            // perhaps an access token, stays out.
            return Failure("invalid header '" + header.first + "'");
        }
        headers.emplace(header.first, header.second);
    }

    httplib::Client client(url->SchemeHostPort());
    const auto [seconds, micros] = SecondsAndMicroseconds(request.timeout);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    client.set_write_timeout(seconds, micros);
    {
        // Checking the flag and setting the interrupt under one lock leaves no gap for the
        // destructor: it either ran first and is noticed here, or comes later and finds the
        // interrupt to call. Otherwise its join could have to wait for the request to time out.
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            return Failure("cancelled");
        }
        m_interruptActive = [&client] { client.stop(); };
    }
    httplib::Result result = request.method == HttpMethod::Get
                                 ? client.Get(url->target, headers)
                                 : client.Post(url->target, headers, request.body, request.contentType);
    {
        std::lock_guard lock(m_mutex);
        m_interruptActive = nullptr;
    }

    // An empty result means that no HTTP answer came, so status stays 0. A 404 is an answer and
    // goes on below.
    if (!result) {
        return Failure(httplib::to_string(result.error()));
    }
    HttpResponse response;
    response.status = result->status;
    response.body = std::move(result->body);
    // The range is half open: 299 is a success, 300 is not. A failed answer keeps its status and
    // body beside the error text.
    response.ok = response.status >= kFirstSuccessStatus && response.status < kFirstNonSuccessStatus;
    if (!response.ok) {
        response.error = "HTTP status " + std::to_string(response.status);
    }
    return response;
}

}  // namespace services
