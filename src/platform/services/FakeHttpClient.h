#pragma once

#include "platform/services/IHttpClient.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// An HTTP client a test answers by hand. Every request is recorded; Respond() answers the oldest open one and
// its callback runs at the next DeliverCompleted(), as with the real client.
class FakeHttpClient : public IHttpClient {
public:
    std::size_t DeliverCompleted() override;

    // Every request made, answered or not, in order.
    const std::vector<HttpRequest>& Requests() const { return m_requests; }
    std::size_t OpenRequestCount() const { return m_open.size(); }

    // Answers the oldest open request whose address starts with `urlPrefix` (empty: any). False when none is open.
    bool Respond(const HttpResponse& response, std::string_view urlPrefix = {});
    bool RespondOk(std::string body, std::string_view urlPrefix = {});
    bool RespondFailure(std::string error, std::string_view urlPrefix = {});

protected:
    void Send(HttpRequest request, HttpCallback callback) override;

private:
    struct Open {
        std::string url;
        HttpCallback callback;
    };
    struct Answered {
        std::string url;
        HttpCallback callback;
        HttpResponse response;
    };

    std::vector<HttpRequest> m_requests;
    std::vector<Open> m_open;
    std::vector<Answered> m_answered;
};

}  // namespace services
