/*
 * Moves an object along one cubic Bezier route at a time. Update starts a walk whenever none is
 * running, and the walk moves the object once a frame, then picks the next route and lets Update
 * start again. The flag m_coroutineAllowed is the handshake between the two.
 */
#include "game/play/BezierFollow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

constexpr std::size_t kControlPoints = 4;

}  // namespace

void BezierFollow::Awake()
{
    routeToGo = 0;
    tParam = 0.0f;
    speedModifier = 0.5f;
    m_coroutineAllowed = true;
}

void BezierFollow::Update()
{
    if (m_coroutineAllowed && !routes.empty()) {
        StartSequence(GoByTheRoute(routeToGo));
    }
}

engine::Sequence BezierFollow::GoByTheRoute(int routeNum)
{
    // Cleared for the whole walk, because two walks at once would both advance tParam.
    m_coroutineAllowed = false;
    engine::Vec2 points[kControlPoints];
    const engine::Object* route =
        routeNum >= 0 && static_cast<std::size_t>(routeNum) < routes.size() ? routes[routeNum].Get() : nullptr;
    if (!route || route->ChildCount() < kControlPoints) {
        // A route without its four points is skipped rather than followed to nowhere.
        LOG_WARNING << GetObject().Path() << ": route " << routeNum << " has no four control points; skipped";
    } else {
        for (std::size_t i = 0; i < kControlPoints; ++i) {
            points[i] = route->Child(i)->Position().XY();
        }
        engine::Engine& engine = GetEngine();
        while (tParam < 1.0f) {
            tParam += engine.Time().DeltaTime() * speedModifier;
            const float t = tParam;
            const float u = 1.0f - t;
            // Bernstein weights that add up to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and
            // 0.125.
            objectPosition = points[0] * (u * u * u) + points[1] * (3.0f * u * u * t) + points[2] * (3.0f * u * t * t) +
                             points[3] * (t * t * t);
            GetObject().SetPosition({objectPosition.x, objectPosition.y, 0.0f});
            co_await engine::NextFrame{};
        }
    }
    tParam = 0.0f;
    ++routeToGo;
    // With three routes the index runs 0, 1, 2 and then back to 0. A skipped route advances it
    // too.
    if (routeToGo > static_cast<int>(routes.size()) - 1) {
        routeToGo = 0;
    }
    m_coroutineAllowed = true;
}

}  // namespace game
