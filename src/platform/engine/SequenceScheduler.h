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
        // A timed wait copied out of the sequence: until then it is not even looked at.
        SequenceWait::Kind sleepKind = SequenceWait::Kind::None;
        double sleepUntil = 0.0;
    };

    // Resumes one entry; true once it has ended (finished, failed or stopped).
    bool Run(Entry& entry);
    static void NoteSleep(Entry& entry);
    bool IsAsleep(const Entry& entry) const;
    void Finish(Entry& entry);
    Entry* Find(SequenceId id) const;
    static std::string OwnerName(const Entry& entry);

    const Clock& m_clock;
    SequenceId m_nextId = 1;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::unordered_map<SequenceId, Entry*> m_live;
    std::size_t m_finished = 0;  // ended entries waiting to be swept out of m_entries
};

}  // namespace engine
