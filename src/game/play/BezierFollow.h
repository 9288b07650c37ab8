#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Trackable.h"

namespace engine {
class Object;
}

namespace game {

// A scene decoration that moves its object along a loop of cubic curves. Each route's first four
// children are its control points; a route takes about 2 s of game time.
class BezierFollow : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::Object>> routes;
    int routeToGo = 0;
    float tParam = 0.0f;
    engine::Vec2 objectPosition;
    float speedModifier = 0.5f;

    engine::Sequence GoByTheRoute(int routeNum);

protected:
    void Awake() override;
    void Update() override;

private:
    bool m_coroutineAllowed = true;
};

}  // namespace game
