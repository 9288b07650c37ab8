#include "game/account/APIController.h"

#include "game/core/LongLivedInstance.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/IHttpClient.h"

namespace game {

APIController* APIController::Instance(engine::Engine& engine)
{
    return engine.Instance<APIController>();
}

void APIController::Start()
{
    ClaimLongLivedInstance(*this, "web-request controller");
}

void APIController::PostData(const std::string& request, const std::string& url)
{
    services::IHttpClient* http = GetEngine().Service<services::IHttpClient>();
    if (!http) {
        LOG_WARNING << "Error : no HTTP client";
        return;
    }
    // The request carries the device's fields: only the outcome is logged, never the body.
    http->PostJson(url, request, {}, std::weak_ptr<void>(m_alive), [](const services::HttpResponse& response) {
        if (response.ok) {
            LOG_INFO << "Form upload complete!";
        } else {
            LOG_WARNING << "Error : " << response.error;
        }
    });
}

}  // namespace game
