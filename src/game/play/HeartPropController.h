#pragma once

#include <cstdint>
#include <string_view>

#include "game/play/RewardProp.h"

namespace engine {
class Engine;
}

namespace game {

// A heart given by a pleased customer in a hearts level; landing counts one heart.
class HeartPropController : public RewardProp {
public:
    std::int32_t value = 1;

    static HeartPropController* Spawn(engine::Engine& engine, std::string_view templateName, std::int32_t value,
                                      engine::Vec3 position, engine::Object* target);
    void Init(std::int32_t value, engine::Vec3 position, engine::Object* target);

protected:
    void PayCredit() override;
    void ReturnToPool() override;
};

}  // namespace game
