/*
 * Implements the waiting side of sequences: each await_suspend records in the coroutine's promise
 * what it waits for, and Step later compares that record with the clock and resumes the coroutine
 * once the wait is over. A sequence awaiting another forms a chain of child handles, which Step
 * follows to the innermost one.
 */
#include "platform/engine/Sequence.h"

#include "platform/engine/Clock.h"

namespace engine {
namespace {

// A 0.5 second wait begun at frame 10 and time 2.0 stores until 2.5 and startFrame 10, so it ends
// in frame 11 at the earliest.
void BeginWait(Sequence::Handle handle, SequenceWait::Kind kind, double seconds)
{
    auto& promise = handle.promise();
    const Clock* clock = promise.clock;
    promise.wait = SequenceWait{};
    promise.wait.kind = kind;
    if (clock) {
        promise.wait.startFrame = clock->FrameCount();
        const double now = kind == SequenceWait::Kind::RealSeconds ? clock->RealTime() : clock->Time();
        promise.wait.until = now + seconds;
    }
}

}  // namespace

namespace detail {
template <SequenceWait::Kind K>
void TimedWait<K>::await_suspend(Sequence::Handle handle) const
{
    BeginWait(handle, K, seconds);
}
template struct TimedWait<SequenceWait::Kind::GameSeconds>;
template struct TimedWait<SequenceWait::Kind::RealSeconds>;
}  // namespace detail

void NextFrame::await_suspend(Sequence::Handle handle) const
{
    BeginWait(handle, SequenceWait::Kind::Frame, 0.0);
}

void WaitUntil::await_suspend(Sequence::Handle handle)
{
    BeginWait(handle, SequenceWait::Kind::Until, 0.0);
    // Set after BeginWait, which replaces the whole wait record.
    handle.promise().wait.condition = std::move(condition);
}

bool Sequence::Awaiter::await_suspend(Handle parent)
{
    Handle child_handle = child.m_handle;
    // The child needs the clock before it runs, as its first wait reads it.
    child_handle.promise().clock = parent.promise().clock;
    child_handle.resume();
    if (child_handle.done()) {
        return false;  // ended without waiting: the caller goes straight on
    }
    auto& promise = parent.promise();
    promise.wait = SequenceWait{};
    promise.wait.kind = SequenceWait::Kind::Child;
    promise.child = child_handle;
    return true;
}

bool Sequence::IsWaitOver(const SequenceWait& wait, const Clock& clock)
{
    switch (wait.kind) {
    case SequenceWait::Kind::None: return true;
    case SequenceWait::Kind::Frame: return clock.FrameCount() > wait.startFrame;
    case SequenceWait::Kind::GameSeconds:
        return clock.FrameCount() > wait.startFrame && clock.Time() >= wait.until;
    case SequenceWait::Kind::RealSeconds:
        return clock.FrameCount() > wait.startFrame && clock.RealTime() >= wait.until;
    case SequenceWait::Kind::Until:
        return clock.FrameCount() > wait.startFrame && (!wait.condition || wait.condition());
    case SequenceWait::Kind::Child: return false;
    }
    return true;
}

bool Sequence::Step(Handle handle)
{
    auto& promise = handle.promise();
    if (promise.wait.kind == SequenceWait::Kind::Child) {
        // When the child ends in this step, the parent resumes in the same step and loses no
        // frame.
        if (!promise.child || !Step(promise.child)) {
            return false;
        }
        promise.child = {};
    } else if (!promise.clock || !IsWaitOver(promise.wait, *promise.clock)) {
        return false;
    }
    // Cleared before resuming, because the body's next co_await writes the new wait here.
    promise.wait = SequenceWait{};
    handle.resume();
    return handle.done();
}

}  // namespace engine
