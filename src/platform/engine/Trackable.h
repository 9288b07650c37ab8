#pragma once

#include <memory>
#include <string>

namespace engine {

// Base of everything a weak reference can point at (objects, components).
// The life token is shared only with weak references; it dies with the
// instance, so a WeakRef reads as null from then on.
class Trackable {
public:
    Trackable() : m_lifeToken(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;
    virtual ~Trackable() = default;

    std::weak_ptr<const void> LifeToken() const { return m_lifeToken; }
    // A readable name for log lines (an object's path, a component's object path).
    virtual std::string DebugName() const = 0;

private:
    std::shared_ptr<const char> m_lifeToken;
};

// A reference that reads as null once its target is destroyed. Fetch with
// Get(), check, and use within one call; never keep the raw pointer.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* target)  // NOLINT: implicit on purpose, like a pointer
    {
        if (target) {
            m_alive = target->LifeToken();
            m_target = target;
        }
    }

    template <typename U>
    WeakRef(const WeakRef<U>& other) : m_alive(other.Token()), m_target(other.Get())
    {
    }

    T* Get() const { return m_alive.expired() ? nullptr : m_target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset()
    {
        m_alive.reset();
        m_target = nullptr;
    }
    // Identity, also for dead references (two dead references to one target compare equal).
    bool operator==(const WeakRef& other) const { return m_target == other.m_target; }
    bool operator==(const T* other) const { return Get() == other; }

    const std::weak_ptr<const void>& Token() const { return m_alive; }

private:
    std::weak_ptr<const void> m_alive;
    T* m_target = nullptr;
};

}  // namespace engine
