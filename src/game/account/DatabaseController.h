#pragma once

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace game {

// The cloud save. For now only the push: a guest (setting "LOGIN_TYPE" 2) pushes nothing; a signed-in
// player's push waits for the cloud service, which comes with the account features.
class DatabaseController : public engine::Component {
public:
    static constexpr int kLoginTypeGuest = 2;

    static DatabaseController* Instance(engine::Engine& engine);

    void PostData();

protected:
    void Start() override;
};

}  // namespace game
