#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

// Named builders of object trees (templates). A builder fills the root object
// it is given: components, fields, children. Engine::Instantiate runs it and
// then wakes the new tree.
class TemplateRegistry {
public:
    using Builder = std::function<void(Object& root)>;

    void Register(std::string name, Builder builder) { m_builders[std::move(name)] = std::move(builder); }
    bool Has(std::string_view name) const { return m_builders.find(name) != m_builders.end(); }
    const Builder* Find(std::string_view name) const
    {
        auto it = m_builders.find(name);
        return it == m_builders.end() ? nullptr : &it->second;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& [name, builder] : m_builders) {
            names.push_back(name);
        }
        return names;
    }

private:
    std::map<std::string, Builder, std::less<>> m_builders;
};

}  // namespace engine
