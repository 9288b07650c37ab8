#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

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
        m_order.push_back(std::type_index(typeid(T)));
        m_services.emplace(std::type_index(typeid(T)), Holder{std::shared_ptr<void>(std::move(service))});
        return ref;
    }

    // Null when no service of type T was registered.
    template <typename T>
    T* Get() const
    {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second.service.get());
    }

    template <typename T>
    void Remove()
    {
        const std::type_index key(typeid(T));
        if (m_services.erase(key) > 0) {
            std::erase(m_order, key);
        }
    }

    void Clear()
    {
        while (!m_order.empty()) {
            m_services.erase(m_order.back());
            m_order.pop_back();
        }
    }

private:
    struct Holder {
        std::shared_ptr<void> service;  // type-erased owner; deleter of the real type
    };
    std::unordered_map<std::type_index, Holder> m_services;
    std::vector<std::type_index> m_order;
};

}  // namespace engine
