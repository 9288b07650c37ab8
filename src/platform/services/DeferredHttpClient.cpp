/*
 * Forwards requests to a client built on first use. Without one, Send queues the callback and
 * DeliverCompleted answers it later, so a refusal is not reported from inside Send.
 */
#include "platform/services/DeferredHttpClient.h"

#include <utility>

namespace services {

DeferredHttpClient::DeferredHttpClient(Factory make) : m_make(std::move(make)) {}

void DeferredHttpClient::Send(HttpRequest request, HttpCallback callback)
{
    // The flag is set whatever the factory returns, so a failed attempt is not repeated.
    if (!m_made) {
        m_made = true;
        if (m_make) {
            m_client = m_make();
        }
    }
    if (!m_client) {
        m_refused.push_back({std::move(callback), std::move(request.url)});
        return;
    }
    m_client->SetTimeout(request.timeout);
    if (request.method == HttpMethod::Get) {
        m_client->Get(request.url, request.headers, std::move(callback));
    } else {
        m_client->PostJson(request.url, std::move(request.body), request.headers, std::move(callback));
    }
}

std::size_t DeferredHttpClient::DeliverCompleted()
{
    std::size_t delivered = 0;
    if (!m_refused.empty()) {
        // Emptying the queue first lets a callback send again: its refusal joins the fresh queue
        // for the next call, leaving this loop's vector untouched.
        const std::vector<Refused> refused = std::exchange(m_refused, {});
        HttpResponse response;
        response.error = "no HTTP transport could be loaded";
        for (const Refused& request : refused) {
            Deliver(request.callback, response, request.url);
        }
        delivered += refused.size();
    }
    if (m_client) {
        delivered += m_client->DeliverCompleted();
    }
    return delivered;
}

}  // namespace services
