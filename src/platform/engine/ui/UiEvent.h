#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Trackable.h"

namespace engine {

// A list of handlers, each bound to an owner (an object or a component): a
// handler whose owner is destroyed is skipped and dropped, so a closed screen
// never hears a click again. Handlers run in the order they were added; one
// that throws is logged and the rest still run.
template <typename... Args>
class UiEvent {
public:
    using Handler = std::function<void(Args...)>;

    void AddListener(const Trackable& owner, Handler handler)
    {
        m_listeners.push_back({owner.LifeToken(), &owner, std::move(handler)});
    }
    // Removes every handler bound to `owner`.
    void RemoveListeners(const Trackable& owner)
    {
        std::erase_if(m_listeners, [&](const Listener& listener) { return listener.owner == &owner; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    // Handlers whose owner is alive.
    std::size_t ListenerCount() const
    {
        std::size_t count = 0;
        for (const Listener& listener : m_listeners) {
            count += listener.alive.expired() ? 0 : 1;
        }
        return count;
    }

    void Invoke(Args... args)
    {
        std::erase_if(m_listeners, [](const Listener& listener) { return listener.alive.expired(); });
        // A copy: handlers may add or remove handlers (or destroy owners) while we go.
        const std::vector<Listener> listeners = m_listeners;
        for (const Listener& listener : listeners) {
            if (listener.alive.expired()) {
                continue;
            }
            try {
                listener.handler(args...);
            } catch (const std::exception& error) {
                LogFailure(listener, error.what());
            } catch (...) {
                LogFailure(listener, "unknown error");
            }
        }
    }

private:
    struct Listener {
        std::weak_ptr<const void> alive;
        const Trackable* owner;
        Handler handler;
    };

    static void LogFailure(const Listener& listener, const char* message)
    {
        const std::string owner =
            listener.alive.expired() ? std::string("a destroyed owner") : listener.owner->DebugName();
        LOG_ERROR << "UI handler failed on " << owner << ": " << message;
    }

    std::vector<Listener> m_listeners;
};

}  // namespace engine
