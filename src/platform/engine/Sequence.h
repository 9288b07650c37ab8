#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Clock;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;               // game or real time at which the wait ends
    std::uint64_t startFrame = 0;     // a wait never ends in the frame it began
    std::function<bool()> condition;  // for Until
};

// A timed sequence: a C++20 coroutine that waits game seconds, real seconds,
// frames, conditions or other sequences. It does nothing until a component
// starts it (Component::StartSequence), then runs at once up to its first
// wait and is resumed by the engine once per frame, after the per-frame calls.
class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceWait wait;
        const Clock* clock = nullptr;
        std::coroutine_handle<promise_type> child;  // the awaited sequence, owned by the awaiter
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : m_handle(handle) {}
    Sequence(Sequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    Handle Release() { return std::exchange(m_handle, {}); }

    // Awaiting a sequence runs it at once and resumes the caller when it ends.
    // An exception escaping the awaited sequence is rethrown in the caller.
    struct Awaiter;
    Awaiter operator co_await() &&;

    // Runs the sequence one step if its wait is over. True once it has ended.
    static bool Step(Handle handle);
    // Checks a wait against the clock.
    static bool IsWaitOver(const SequenceWait& wait, const Clock& clock);

private:
    void Reset()
    {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }

    Handle m_handle;
};

struct Sequence::Awaiter {
    Sequence child;
    bool await_ready() const noexcept { return !child.Valid(); }
    bool await_suspend(Handle parent);
    void await_resume()
    {
        if (child.Valid() && child.m_handle.promise().error) {
            std::rethrow_exception(child.m_handle.promise().error);
        }
    }
};

inline Sequence::Awaiter Sequence::operator co_await() && { return Awaiter{std::move(*this)}; }

namespace detail {
template <SequenceWait::Kind K>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until `seconds` of game time have passed (stands still while the time scale is 0).
inline detail::TimedWait<SequenceWait::Kind::GameSeconds> WaitSeconds(double seconds) { return {seconds}; }
// Waits until `seconds` of real time have passed, also while the game is frozen.
inline detail::TimedWait<SequenceWait::Kind::RealSeconds> WaitRealSeconds(double seconds) { return {seconds}; }

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Waits until `condition` holds; checked once per frame, first in the next frame.
// g++ 12 destroys a temporary built inside a co_await expression twice (a lambda
// or a captured shared_ptr freed twice), so a WaitUntil is awaited by name only:
// `WaitUntil ready{[..] {..}}; co_await ready;`. Awaiting a temporary does not compile.
struct WaitUntil {
    std::function<bool()> condition;
    WaitUntil& operator co_await() & { return *this; }
    void operator co_await() && = delete;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle);
    void await_resume() const noexcept {}
};

// Progress of an asynchronous engine operation (a scene load, say).
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
};

// Waits until an asynchronous operation is done: `WaitUntil loaded = WaitAsync(op); co_await loaded;`.
inline WaitUntil WaitAsync(std::shared_ptr<const AsyncOperation> operation)
{
    return WaitUntil{[operation] { return !operation || operation->isDone; }};
}

}  // namespace engine
