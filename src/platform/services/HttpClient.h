#pragma once

#include "platform/services/IHttpClient.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace services {

// Real HTTP and HTTPS requests, made one at a time on a worker thread.
//
// Finished requests wait in a completion queue until DeliverCompleted() runs their callbacks on the owner's
// thread (the engine calls it once per frame on the main thread). Destroying the client cancels queued requests,
// interrupts the one in flight and joins the worker; none of their callbacks run.
class HttpClient : public IHttpClient {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::size_t DeliverCompleted() override;
    // Finished requests whose callbacks wait for DeliverCompleted.
    std::size_t PendingDeliveries() const;

    // False when the HTTP library was built without TLS; https requests then fail with an error.
    static bool SupportsHttps();

protected:
    void Send(HttpRequest request, HttpCallback callback) override;

private:
    struct Job {
        HttpRequest request;
        HttpCallback callback;
    };
    struct Completion {
        HttpCallback callback;
        HttpResponse response;
        std::string url;
    };

    void WorkerLoop();
    HttpResponse Perform(const HttpRequest& request);

    mutable std::mutex m_mutex;  // guards the jobs, the stop flag and the interrupt of the request in flight
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::function<void()> m_interruptActive;

    mutable std::mutex m_completedMutex;
    std::vector<Completion> m_completed;

    std::thread m_worker;  // last, so it starts after everything it uses exists
};

}  // namespace services
