#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A small dense number per type within a family, given out on first use: lookups by type index a
// vector instead of hashing the type's name. Engines run on several threads at once, so the count is
// atomic and each number, once given, never changes.
template <typename Family>
std::size_t NextTypeSlot()
{
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

template <typename Family, typename T>
std::size_t TypeSlot()
{
    static const std::size_t slot = NextTypeSlot<Family>();
    return slot;
}

// Whether a concrete component type (by its number) is a given target type (by its number), learned
// once per pair. Each engine owns one: nothing here is shared between threads.
class TypeVerdicts {
public:
    enum : std::int8_t { kUnknown = 0, kIs = 1, kIsNot = -1 };

    std::int8_t Get(std::size_t target, std::size_t type) const
    {
        if (target < m_rows.size() && type < m_rows[target].size()) {
            return m_rows[target][type];
        }
        return kUnknown;
    }

    void Set(std::size_t target, std::size_t type, bool is)
    {
        if (target >= m_rows.size()) {
            m_rows.resize(target + 1);
        }
        std::vector<std::int8_t>& row = m_rows[target];
        if (type >= row.size()) {
            row.resize(type + 1, kUnknown);
        }
        row[type] = is ? kIs : kIsNot;
    }

private:
    std::vector<std::vector<std::int8_t>> m_rows;  // by target number, then by component type number
};

}  // namespace engine
