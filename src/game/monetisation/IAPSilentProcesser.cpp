#include "game/monetisation/IAPSilentProcesser.h"

#include "platform/engine/Log.h"

namespace game {

void IAPSilentProcesser::Start()
{
    StartSequence(IEProcess());
}

engine::Sequence IAPSilentProcesser::IEProcess()
{
    co_await engine::WaitRealSeconds(kStartDelay);
    // Named: the compiler mishandles temporary awaiters that hold a capture.
    engine::WaitUntil allowed{[this] { return m_canProcessIAP; }};
    co_await allowed;
    // Pending purchases come with the purchase service; with none there is nothing to fulfil or save.
    LOG_INFO << "No pending purchases to fulfil";
    Destroy();
}

}  // namespace game
