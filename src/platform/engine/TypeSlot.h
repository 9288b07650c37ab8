#pragma once

#include <cstddef>

namespace engine {

// A small dense number per type within a family, given out on first use: lookups by type index a
// vector instead of hashing the type's name.
template <typename Family>
std::size_t NextTypeSlot()
{
    static std::size_t next = 0;
    return next++;
}

template <typename Family, typename T>
std::size_t TypeSlot()
{
    static const std::size_t slot = NextTypeSlot<Family>();
    return slot;
}

}  // namespace engine
