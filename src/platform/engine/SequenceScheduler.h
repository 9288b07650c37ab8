#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/SlotPool.h"

namespace engine {

class Clock;

// Runs the sequences started by components, in start order, once per frame.
// A sequence stopped while it runs (its owner disabled itself, say) is
// destroyed as soon as its current step returns.
//
// A sequence in a timed wait sleeps in a queue by wake time and costs
// nothing per frame until it is due; the others are looked at every frame.
class SequenceScheduler {
public:
    explicit SequenceScheduler(const Clock& clock) : m_clock(clock) {}
    ~SequenceScheduler();

    SequenceId Start(Component& owner, Sequence sequence);
    void Stop(Component& owner, SequenceId id);
    void StopAll(Component& owner);
    bool IsRunning(SequenceId id) const;
    std::size_t RunningCount() const;

    // Engine hook: resumes every sequence whose wait is over.
    void Advance();
    void Clear();

private:
    struct Entry {
        std::uint64_t order = 0;     // start order, the order sequences run in; 0 for a free slot
        Component* owner = nullptr;  // null once stopped: owners stop their sequences before they go
        Sequence::Handle handle;
        bool running = false;
        bool stopRequested = false;
        bool asleep = false;  // filed with the sleepers
    };
    using Slot = SlotPool<Entry>::Slot;

    // An entry to look at this frame, by start order.
    struct Awake {
        std::uint64_t order;
        Slot slot;
    };
    // A sleeping entry: due once its clock reaches `until`.
    struct Sleeper {
        double until;
        std::uint64_t order;
        Slot slot;
        // Earliest first (a min-heap with the standard heap calls); start order among equals.
        bool operator<(const Sleeper& other) const
        {
            return until != other.until ? until > other.until : order > other.order;
        }
    };

    // Resumes one entry; true once it has ended (finished, failed or stopped).
    bool Run(Entry& entry);
    // Files a waiting entry with the sleepers or with the entries looked at every frame.
    void File(Slot slot);
    // Files an entry in a timed wait with its sleepers; false for any other wait.
    bool Sleep(Slot slot);
    // Moves the sleepers that are due into m_awake, keeping it in start order.
    void WakeDue();
    void WakeFrom(std::vector<Sleeper>& sleepers, double now, std::vector<Awake>& woken);
    bool IsCurrent(Slot slot, std::uint64_t order) const;
    // Takes out the sleepers of ended entries once they are half of them (long waits stopped early).
    void PruneSleepers();
    void Finish(Slot slot);
    Entry* Find(SequenceId id) const;
    static std::string OwnerName(const Entry& entry);

    const Clock& m_clock;
    mutable SlotPool<Entry> m_entries;
    std::uint64_t m_nextOrder = 1;
    std::vector<Awake> m_awake;           // in start order
    std::vector<Sleeper> m_gameSleepers;  // heaps, on game time and on real time
    std::vector<Sleeper> m_realSleepers;
    std::size_t m_endedSleepers = 0;  // sleepers whose entry has ended, still in the heaps
    std::vector<Awake> m_started;         // started during a pass: looked at from the next frame
    std::vector<Awake> m_woken;           // scratch for WakeDue
    bool m_advancing = false;
};

}  // namespace engine
