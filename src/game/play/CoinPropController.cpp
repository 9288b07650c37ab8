/*
 * Creates a reward coin, plays its short drop and hands it to the flight logic of RewardProp.
 * Spawn builds the object and calls Init, which chains two tweens, a hop and a fall; the end of
 * the fall starts FlyOrWait. PayCredit and ReturnToPool are the overrides that credit the gold and
 * give the coin back.
 */
#include "game/play/CoinPropController.h"

#include <string>
#include <utility>

#include "game/play/GameController.h"
#include "game/play/PropFactory.h"
#include "platform/engine/KeyText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

constexpr engine::Vec3 kHop{0.2f, 0.5f, 0.0f};
constexpr float kHopTime = 0.1f;
constexpr float kFallX = 0.35f;
constexpr float kFallY = -0.25f;
constexpr float kFallSpread = 0.1f;
constexpr float kFallTime = 0.15f;

}  // namespace

CoinPropController* CoinPropController::Spawn(engine::Engine& engine, std::string_view templateName,
                                              std::int32_t value, engine::Vec3 position, engine::Object* target,
                                              bool isDoubleCoin)
{
    engine::Object* object = engine.Instantiate(templateName, position);
    if (!object) {
        return nullptr;
    }
    // A template without this component is a data error, so the fresh copy is destroyed rather
    // than left in the scene with nothing driving it.
    auto* coin = object->GetComponent<CoinPropController>();
    if (!coin) {
        LOG_WARNING << "Template \"" << templateName << "\" makes no coin; the copy is removed";
        object->Destroy();
        return nullptr;
    }
    coin->Init(value, position, target, isDoubleCoin);
    return coin;
}

void CoinPropController::Init(std::int32_t coinValue, engine::Vec3 position, engine::Object* target,
                              bool isDoubleCoin)
{
    engine::Engine& engine = GetEngine();
    engine::Object& object = GetObject();
    object.SetActive(true);
    value = coinValue;
    object.SetPosition(position);
    BeginFlight(target);

    // The drop: a short hop up and aside, then a fall a little further on.
    const engine::Vec3 hopEnd = position + kHop;
    // The landing point is 0.25 to 0.45 to the right of the start and 0.25 below it, so coins
    // dropped at one spot spread out.
    const engine::Vec3 fallEnd =
        position + engine::Vec3{kFallX + engine.Rand().Range(-kFallSpread, kFallSpread), kFallY, 0.0f};
    auto apply = [&object](engine::Vec3 point) { object.SetPosition(point); };
    engine::TweenManager& tweens = engine.Tweens();
    // Built before the hop, because the hop needs this reference to chain to. The whole drop takes
    // 0.1 + 0.15 = 0.25 s.
    engine::TweenRef fall = tweens.Vector3(*this, hopEnd, fallEnd, kFallTime, apply)
                                .SetEase(engine::Ease::InQuad)
                                .OnComplete([this] { FlyOrWait("PropCoins"); });
    tweens.Vector3(*this, position, hopEnd, kHopTime, apply)
        .SetEase(engine::Ease::OutQuad)
        .SetKey(engine::KeyText() << "PropCoin" << engine.Time().Time() << fallEnd.x)
        .Then(fall);

    // Set in both cases, so a coin that goes through Init again does not keep its earlier badge.
    if (engine::Object* badge = doubleCoin.Get()) {
        badge->SetActive(isDoubleCoin);
    }
}

void CoinPropController::PayCredit()
{
    // The flow is looked up at landing time; without one the gold is lost and only the log tells.
    if (GameController* flow = GameController::Find(GetEngine())) {
        flow->IncreaseGold(value, false);
    } else {
        LOG_WARNING << "A coin of " << value << " gold landed with no level flow; nothing is credited";
    }
}

void CoinPropController::ReturnToPool()
{
    if (PropFactory* factory = PropFactory::Instance(GetEngine())) {
        factory->DisposeCoin(*this);
    }
}

}  // namespace game
