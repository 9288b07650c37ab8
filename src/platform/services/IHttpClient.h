#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;         // PostJson only
    std::string contentType;  // PostJson only: application/json
    std::chrono::milliseconds timeout{0};
};

// ok: the server answered with a 2xx status. Otherwise status is the server's answer (0 when none came) and
// error says what went wrong.
struct HttpResponse {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// HTTP requests whose answers reach the game on the main thread only.
//
// A request never calls back from inside Get or PostJson, nor from another thread: the answer waits until the
// owner calls DeliverCompleted(), which the engine does once per frame on the main thread. A caller that may be
// gone by then passes a weak `owner`; the callback is skipped once the owner has expired.
class IHttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

    virtual ~IHttpClient() = default;

    void Get(const std::string& url, const HttpHeaders& headers, HttpCallback callback);
    void Get(const std::string& url, const HttpHeaders& headers, std::weak_ptr<void> owner, HttpCallback callback);
    void PostJson(const std::string& url, std::string jsonBody, const HttpHeaders& headers, HttpCallback callback);
    void PostJson(const std::string& url, std::string jsonBody, const HttpHeaders& headers, std::weak_ptr<void> owner,
                  HttpCallback callback);

    // Applies to requests made afterwards: each of connecting, sending and waiting for the answer.
    void SetTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds Timeout() const { return m_timeout; }

    // Runs the callbacks of the requests finished since the last call, on the calling thread, and returns how
    // many finished. A callback that throws is logged and the others still run.
    virtual std::size_t DeliverCompleted() = 0;

protected:
    virtual void Send(HttpRequest request, HttpCallback callback) = 0;
    // Runs one callback for DeliverCompleted: an empty one is skipped, an exception is logged with the address.
    static void Deliver(const HttpCallback& callback, const HttpResponse& response, const std::string& url);

private:
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
};

}  // namespace services
