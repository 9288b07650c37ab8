#pragma once

#include "platform/services/IHttpClient.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// An IHttpClient that makes its real client when the first request is sent, so a run that sends none never
// loads the transport (nor the HTTP and TLS libraries it links). When no client can be made, every request
// is answered with an error on the next DeliverCompleted().
class DeferredHttpClient : public IHttpClient {
public:
    using Factory = std::function<std::unique_ptr<IHttpClient>()>;

    explicit DeferredHttpClient(Factory make);

    std::size_t DeliverCompleted() override;
    // Whether the real client has been made (false until the first request, and when it could not be).
    bool HasClient() const { return m_client != nullptr; }

protected:
    void Send(HttpRequest request, HttpCallback callback) override;

private:
    struct Refused {
        HttpCallback callback;
        std::string url;
    };

    Factory m_make;
    bool m_made = false;
    std::unique_ptr<IHttpClient> m_client;
    std::vector<Refused> m_refused;
};

}  // namespace services
