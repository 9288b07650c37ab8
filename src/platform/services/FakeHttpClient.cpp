/*
 * Keeps sent requests open until the test answers them, then holds the answers until
 * DeliverCompleted runs their callbacks. Respond moves an entry from m_open to m_answered, while
 * m_requests keeps the full history.
 */
#include "platform/services/FakeHttpClient.h"

#include <algorithm>
#include <utility>

namespace services {

namespace {
constexpr int kOkStatus = 200;
}  // namespace

void FakeHttpClient::Send(HttpRequest request, HttpCallback callback)
{
    // The URL is copied here before the next line moves the request away; swapping the two would
    // store an emptied URL.
    m_open.push_back(Open{request.url, std::move(callback)});
    m_requests.push_back(std::move(request));
}

bool FakeHttpClient::Respond(const HttpResponse& response, std::string_view urlPrefix)
{
    // New requests are appended, so the first match is the oldest.
    auto it = std::find_if(m_open.begin(), m_open.end(),
                           [&](const Open& open) { return std::string_view(open.url).starts_with(urlPrefix); });
    if (it == m_open.end()) {
        return false;
    }
    m_answered.push_back(Answered{std::move(it->url), std::move(it->callback), response});
    m_open.erase(it);
    return true;
}

bool FakeHttpClient::RespondOk(std::string body, std::string_view urlPrefix)
{
    HttpResponse response;
    response.ok = true;
    response.status = kOkStatus;
    response.body = std::move(body);
    return Respond(response, urlPrefix);
}

bool FakeHttpClient::RespondFailure(std::string error, std::string_view urlPrefix)
{
    HttpResponse response;
    response.error = std::move(error);
    return Respond(response, urlPrefix);
}

std::size_t FakeHttpClient::DeliverCompleted()
{
    // Swapped out first: a callback may send a new request or answer another.
    std::vector<Answered> ready;
    ready.swap(m_answered);
    for (const Answered& answered : ready) {
        Deliver(answered.callback, answered.response, answered.url);
    }
    // Counts this batch alone; answers added by a callback wait for the next call.
    return ready.size();
}

}  // namespace services
