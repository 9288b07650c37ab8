#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The web-request controller of the event log: posts JSON texts and logs how each ended. The caller gets no
// result, and the body is never logged (it carries the device's fields).
class APIController : public engine::Component {
public:
    static constexpr std::string_view kEventPath = "/api/user/event";

    static APIController* Instance(engine::Engine& engine);

    // Starts a POST of `request` (UTF-8, "Content-Type" "application/json") to `url` and returns at once;
    // logs "Form upload complete!" or "Error : " + the error when it ends.
    void PostData(const std::string& request, const std::string& url);

protected:
    void Start() override;

private:
    // Lets answers that arrive after this controller is gone be dropped.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

}  // namespace game
