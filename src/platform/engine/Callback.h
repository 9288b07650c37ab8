#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class Callback;

namespace detail {
template <typename T>
constexpr bool kIsStdFunction = false;
template <typename S>
constexpr bool kIsStdFunction<std::function<S>> = true;
}  // namespace detail

// A move-only callable for callbacks the engine starts by the hundred (tween steps and completions).
// std::function keeps a capture in place only up to two pointers and only when it is trivially
// copyable, so a lambda holding a WeakRef goes to the heap; this keeps captures of up to kInlineSize
// bytes (a few pointers or weak references, or a std::function) in place. A bigger callable still
// works, on the heap. An empty std::function or a null pointer makes an empty callback.
template <typename R, typename... Args>
class Callback<R(Args...)> {
public:
    static constexpr std::size_t kInlineSize = 48;
    static constexpr std::size_t kInlineAlign = alignof(void*);

    Callback() = default;
    Callback(std::nullptr_t) {}  // NOLINT: implicit, like std::function

    template <typename F, typename D = std::decay_t<F>>
        requires(!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>)
    Callback(F&& callable)  // NOLINT: implicit, like std::function
    {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || detail::kIsStdFunction<D>) {
            if (!static_cast<bool>(callable)) {
                return;
            }
        }
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(m_storage)) D(std::forward<F>(callable));
            m_ops = &kInlineOps<D>;
        } else {
            ::new (static_cast<void*>(m_storage)) D*(new D(std::forward<F>(callable)));
            m_ops = &kHeapOps<D>;
        }
    }

    Callback(Callback&& other) noexcept { TakeFrom(other); }
    Callback& operator=(Callback&& other) noexcept
    {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const { return m_ops != nullptr; }

    // Like std::function: calling an empty one throws std::bad_function_call.
    R operator()(Args... args) const
    {
        if (!m_ops) {
            throw std::bad_function_call();
        }
        return m_ops->invoke(const_cast<unsigned char*>(m_storage), std::forward<Args>(args)...);
    }

    void Reset()
    {
        if (m_ops) {
            m_ops->destroy(m_storage);
            m_ops = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void* storage, Args&&... args);
        void (*relocate)(void* from, void* to) noexcept;  // moves the callable over and ends it at `from`
        void (*destroy)(void* storage) noexcept;
    };

    template <typename D>
    static constexpr bool kFitsInline = sizeof(D) <= kInlineSize && alignof(D) <= kInlineAlign &&
                                        std::is_nothrow_move_constructible_v<D>;

    template <typename D>
    static constexpr Ops kInlineOps{
        [](void* storage, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(storage), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept {
            D* source = static_cast<D*>(from);
            ::new (to) D(std::move(*source));
            source->~D();
        },
        [](void* storage) noexcept { static_cast<D*>(storage)->~D(); },
    };

    template <typename D>
    static constexpr Ops kHeapOps{
        [](void* storage, Args&&... args) -> R {
            return std::invoke(**static_cast<D**>(storage), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept { ::new (to) D*(*static_cast<D**>(from)); },
        [](void* storage) noexcept { delete *static_cast<D**>(storage); },
    };

    void TakeFrom(Callback& other) noexcept
    {
        if (other.m_ops) {
            other.m_ops->relocate(other.m_storage, m_storage);
            m_ops = std::exchange(other.m_ops, nullptr);
        }
    }

    alignas(kInlineAlign) unsigned char m_storage[kInlineSize];
    const Ops* m_ops = nullptr;
};

}  // namespace engine
