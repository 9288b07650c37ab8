/*
 * Turns each Get or PostJson call into an HttpRequest and passes it to the virtual Send, which
 * decides how it is carried out. The overloads with an owner wrap the callback and then go through
 * the plain ones. The time-out is copied into the request at that moment, so a later SetTimeout
 * does not change requests already made. On the way back, Deliver keeps a callback's exception
 * from reaching the code that delivers the answers.
 */
#include "platform/services/IHttpClient.h"

#include "platform/engine/Log.h"
#include "platform/services/Url.h"

#include <exception>

namespace services {
namespace {

// The wrapper holds only a weak reference, so a waiting request does not prolong the owner's life.
// An empty weak_ptr counts as expired: its callback is never run.
HttpCallback GuardedBy(std::weak_ptr<void> owner, HttpCallback callback)
{
    return [owner = std::move(owner), callback = std::move(callback)](const HttpResponse& response) {
        // Holding the owner for the call keeps it alive while its callback runs.
        if (std::shared_ptr<void> alive = owner.lock(); alive && callback) {
            callback(response);
        }
    };
}

}  // namespace

void IHttpClient::Get(const std::string& url, const HttpHeaders& headers, HttpCallback callback)
{
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = url;
    request.headers = headers;
    request.timeout = m_timeout;
    Send(std::move(request), std::move(callback));
}

void IHttpClient::Get(const std::string& url, const HttpHeaders& headers, std::weak_ptr<void> owner,
                      HttpCallback callback)
{
    Get(url, headers, GuardedBy(std::move(owner), std::move(callback)));
}

void IHttpClient::PostJson(const std::string& url, std::string jsonBody, const HttpHeaders& headers,
                           HttpCallback callback)
{
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url;
    request.headers = headers;
    request.body = std::move(jsonBody);
    request.contentType = "application/json";
    request.timeout = m_timeout;
    Send(std::move(request), std::move(callback));
}

void IHttpClient::PostJson(const std::string& url, std::string jsonBody, const HttpHeaders& headers,
                           std::weak_ptr<void> owner, HttpCallback callback)
{
    PostJson(url, std::move(jsonBody), headers, GuardedBy(std::move(owner), std::move(callback)));
}

void IHttpClient::SetTimeout(std::chrono::milliseconds timeout)
{
    // Zero and negative values leave the earlier setting in force: SetTimeout(0 ms) on a new
    // client keeps 10,000 ms.
    if (timeout.count() <= 0) {
        LOG_WARNING << "Refused an HTTP time-out of " << timeout.count() << " ms; keeping " << m_timeout.count()
                    << " ms";
        return;
    }
    m_timeout = timeout;
}

void IHttpClient::Deliver(const HttpCallback& callback, const HttpResponse& response, const std::string& url)
{
    if (!callback) {
        return;
    }
    try {
        callback(response);
    } catch (const std::exception& exception) {
        LOG_ERROR << "The callback for " << Url::Redacted(url) << " failed: " << exception.what();
    } catch (...) {
        LOG_ERROR << "The callback for " << Url::Redacted(url) << " failed with an unknown exception";
    }
}

}  // namespace services
