#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/TypeSlot.h"

namespace engine {

// Owns the engine's services by type. Services are destroyed in the reverse
// order of their registration, so a later service may rely on an earlier one
// for its whole life.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry() { Clear(); }

    // Registers `service` under the type T (an interface or the concrete type).
    // A second registration of the same type replaces the first.
    template <typename T>
    T& Add(std::unique_ptr<T> service)
    {
        T& ref = *service;
        Remove<T>();
        const std::size_t slot = SlotOf<T>();
        if (slot >= m_services.size()) {
            m_services.resize(slot + 1);
        }
        m_services[slot] = std::shared_ptr<void>(std::move(service));
        m_order.push_back(slot);
        return ref;
    }

    // Null when no service of type T was registered.
    template <typename T>
    T* Get() const
    {
        const std::size_t slot = SlotOf<T>();
        return slot < m_services.size() ? static_cast<T*>(m_services[slot].get()) : nullptr;
    }

    template <typename T>
    void Remove()
    {
        const std::size_t slot = SlotOf<T>();
        if (slot < m_services.size() && m_services[slot]) {
            m_services[slot].reset();
            std::erase(m_order, slot);
        }
    }

    void Clear()
    {
        while (!m_order.empty()) {
            m_services[m_order.back()].reset();
            m_order.pop_back();
        }
    }

private:
    template <typename T>
    static std::size_t SlotOf()
    {
        return TypeSlot<ServiceRegistry, std::remove_cv_t<T>>();
    }

    std::vector<std::shared_ptr<void>> m_services;  // by SlotOf<T>; type-erased owners, deleters of the real types
    std::vector<std::size_t> m_order;               // registration order
};

}  // namespace engine
