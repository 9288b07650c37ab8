/*
 * Stores a callable of varying type in one fixed buffer and reaches it through a static table of
 * four functions, one table for each stored type. The converting constructor chooses what to
 * store, the callable itself or a std::function around it, and records the matching table;
 * copying, moving, calling and destroying then go through that table. A null table pointer means
 * that the buffer holds no object, and Clear brings a callback back to that state.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class TrackEntry;

// A track entry's start or complete callback: a std::function<void(TrackEntry&)> that holds a callable of
// up to kCapacity bytes (a few pointers or weak references) in place, so setting, copying and calling it
// allocate nothing; a larger one lives in a std::function of its own, as before.
namespace detail {
inline constexpr std::size_t kTrackCallbackCapacity = 48;
// The move must not throw because TrackCallback's own moves are noexcept: an exception there would
// end the program. A small callable with a throwing move is therefore boxed too.
template <typename Callable>
inline constexpr bool kTrackCallbackInPlace = sizeof(Callable) <= kTrackCallbackCapacity &&
                                              alignof(Callable) <= alignof(std::max_align_t) &&
                                              std::is_nothrow_move_constructible_v<Callable>;
}  // namespace detail

class TrackCallback {
public:
    static constexpr std::size_t kCapacity = detail::kTrackCallbackCapacity;

private:
    // `to` must be storage without a live object, as copy and move construct there and do not
    // assign. After move the source object still exists, so the caller has to destroy it.
    struct Ops {
        void (*call)(void* callable, TrackEntry& entry);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* callable) noexcept;
    };

    template <typename Callable>
    static constexpr Ops kOps = {
        [](void* callable, TrackEntry& entry) { (*static_cast<Callable*>(callable))(entry); },
        [](void* to, const void* from) { ::new (to) Callable(*static_cast<const Callable*>(from)); },
        [](void* to, void* from) noexcept { ::new (to) Callable(std::move(*static_cast<Callable*>(from))); },
        [](void* callable) noexcept { static_cast<Callable*>(callable)->~Callable(); },
    };

public:
    TrackCallback() = default;
    TrackCallback(std::nullptr_t) {}  // NOLINT: implicit, as for std::function
    // Leaving out TrackCallback itself makes copying a non-const TrackCallback use the copy
    // constructor; otherwise this template would match better and wrap one callback in another.
    template <typename F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, TrackCallback> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<void, std::remove_cvref_t<F>&, TrackEntry&>)
    TrackCallback(F&& callable)  // NOLINT: implicit, as for std::function
    {
        using Callable = std::remove_cvref_t<F>;
        if constexpr (detail::kTrackCallbackInPlace<Callable>) {
            ::new (static_cast<void*>(m_storage)) Callable(std::forward<F>(callable));
            m_ops = &kOps<Callable>;
        } else {
            using Boxed = std::function<void(TrackEntry&)>;
            static_assert(detail::kTrackCallbackInPlace<Boxed>);
            ::new (static_cast<void*>(m_storage)) Boxed(std::forward<F>(callable));
            m_ops = &kOps<Boxed>;
        }
    }
    TrackCallback(const TrackCallback& other) : m_ops(other.m_ops)
    {
        if (m_ops) {
            m_ops->copy(m_storage, other.m_storage);
        }
    }
    TrackCallback(TrackCallback&& other) noexcept : m_ops(other.m_ops)
    {
        if (m_ops) {
            m_ops->move(m_storage, other.m_storage);
            other.Clear();
        }
    }
    TrackCallback& operator=(const TrackCallback& other)
    {
        if (this != &other) {
            // The copy is made before the old callable goes, so if copying throws, this callback
            // is unchanged.
            TrackCallback copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    TrackCallback& operator=(TrackCallback&& other) noexcept
    {
        if (this != &other) {
            Clear();
            if (other.m_ops) {
                other.m_ops->move(m_storage, other.m_storage);
                m_ops = other.m_ops;
                other.Clear();
            }
        }
        return *this;
    }
    TrackCallback& operator=(std::nullptr_t) noexcept
    {
        Clear();
        return *this;
    }
    ~TrackCallback() { Clear(); }

    explicit operator bool() const { return m_ops != nullptr; }
    // Throws std::bad_function_call when empty, as std::function does.
    void operator()(TrackEntry& entry) const
    {
        if (!m_ops) {
            throw std::bad_function_call();
        }
        // The callable is run as non-const, so a mutable lambda can change its own state through a
        // const callback.
        m_ops->call(const_cast<unsigned char*>(m_storage), entry);
    }

private:
    void Clear() noexcept
    {
        if (m_ops) {
            const Ops* ops = m_ops;
            // Marked empty before the destructor runs, so code that it triggers finds an empty
            // callback and cannot destroy the callable twice.
            m_ops = nullptr;
            ops->destroy(m_storage);
        }
    }

    // Left uninitialised; it holds an object only while m_ops is set.
    alignas(std::max_align_t) unsigned char m_storage[kCapacity];
    const Ops* m_ops = nullptr;
};

}  // namespace engine
