#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace engine {

class Clock;

// Runs the sequences started by components, in start order, once per frame.
// A sequence stopped while it runs (its owner disabled itself, say) is
// destroyed as soon as its current step returns.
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
        SequenceId id = 0;
        Component* owner = nullptr;  // null once stopped: owners stop their sequences before they go
        Sequence::Handle handle;
        bool running = false;
        bool stopRequested = false;
    };

    // Resumes one entry; true once it has ended (finished, failed or stopped).
    bool Run(Entry& entry);
    void Finish(Entry& entry);
    Entry* Find(SequenceId id) const;
    static std::string OwnerName(const Entry& entry);

    const Clock& m_clock;
    SequenceId m_nextId = 1;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<SequenceId, Entry*> m_live;
};

}  // namespace engine
