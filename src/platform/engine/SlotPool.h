#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Records that come and go many times a second (tweens, sequence entries), kept side by side in
// blocks instead of a heap block each. A record keeps its address until it is removed, so callbacks
// may start more records while one runs. A removed record's slot is reused by the next one, and a
// handle carries its slot's generation: a handle kept past its record's end finds nothing, never the
// record that took the slot over.
template <typename T>
class SlotPool {
public:
    using Handle = std::uint64_t;  // 0 is never a handle
    using Slot = std::uint32_t;

    // A default-made record in a free slot.
    Slot Add()
    {
        if (!m_free.empty()) {
            const Slot slot = m_free.back();
            m_free.pop_back();
            m_used[slot] = true;
            return slot;
        }
        const Slot slot = static_cast<Slot>(m_generations.size());
        if (slot % kBlockSize == 0) {
            m_blocks.push_back(std::make_unique<T[]>(kBlockSize));
        }
        m_generations.push_back(1);
        m_used.push_back(true);
        return slot;
    }

    // Resets the record and frees its slot; handles to it find nothing from now on.
    void Remove(Slot slot)
    {
        (*this)[slot] = T{};
        ++m_generations[slot];
        m_used[slot] = false;
        m_free.push_back(slot);
    }

    T& operator[](Slot slot) { return m_blocks[slot / kBlockSize][slot % kBlockSize]; }
    const T& operator[](Slot slot) const { return m_blocks[slot / kBlockSize][slot % kBlockSize]; }

    static Slot SlotOf(Handle handle) { return static_cast<Slot>(handle) - 1u; }
    Handle HandleOf(Slot slot) const { return (static_cast<Handle>(m_generations[slot]) << 32) | (slot + 1u); }

    // The record a handle was given for, or null once it was removed.
    T* Find(Handle handle)
    {
        const auto slot = static_cast<std::uint64_t>(static_cast<std::uint32_t>(handle)) - 1;
        if (slot >= m_generations.size() || m_generations[slot] != static_cast<std::uint32_t>(handle >> 32)) {
            return nullptr;
        }
        return &(*this)[static_cast<Slot>(slot)];
    }
    const T* Find(Handle handle) const { return const_cast<SlotPool*>(this)->Find(handle); }

    // Slots given out so far, in use or free; with InUse, a walk over every record.
    Slot SlotCount() const { return static_cast<Slot>(m_generations.size()); }
    bool InUse(Slot slot) const { return m_used[slot]; }

    void Clear()
    {
        for (Slot slot = 0; slot < SlotCount(); ++slot) {
            if (m_used[slot]) {
                Remove(slot);
            }
        }
    }

private:
    static constexpr Slot kBlockSize = 256;

    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::vector<std::uint32_t> m_generations;  // by slot; a removal moves it on
    std::vector<bool> m_used;
    std::vector<Slot> m_free;  // reused newest first, while its memory is warm
};

}  // namespace engine
