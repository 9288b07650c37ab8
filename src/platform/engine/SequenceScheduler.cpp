#include "platform/engine/SequenceScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

SequenceScheduler::~SequenceScheduler()
{
    Clear();
}

SequenceId SequenceScheduler::Start(Component& owner, Sequence sequence)
{
    if (!sequence.Valid()) {
        return 0;
    }
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    entry->owner = &owner;
    entry->handle = sequence.Release();
    entry->handle.promise().clock = &m_clock;
    Entry& ref = *entry;
    m_live[ref.id] = &ref;
    m_entries.push_back(std::move(entry));
    owner.m_sequences.push_back(ref.id);

    // Eager start: the body runs now, up to its first wait.
    ref.running = true;
    bool ended = false;
    try {
        ref.handle.resume();
        ended = ref.handle.done();
        if (ended && ref.handle.promise().error) {
            std::rethrow_exception(ref.handle.promise().error);
        }
    } catch (const std::exception& error) {
        LOG_ERROR << "Sequence failed on " << OwnerName(ref) << ": " << error.what();
        ended = true;
    } catch (...) {
        LOG_ERROR << "Sequence failed on " << OwnerName(ref) << " with an unknown error";
        ended = true;
    }
    ref.running = false;
    const SequenceId id = ref.id;
    if (ended || ref.stopRequested) {
        Finish(ref);
    } else {
        NoteSleep(ref);
    }
    return id;
}

std::string SequenceScheduler::OwnerName(const Entry& entry)
{
    return entry.owner ? entry.owner->DebugName() : std::string("a stopped owner");
}

SequenceScheduler::Entry* SequenceScheduler::Find(SequenceId id) const
{
    auto it = m_live.find(id);
    return it == m_live.end() ? nullptr : it->second;
}

void SequenceScheduler::Finish(Entry& entry)
{
    m_live.erase(entry.id);
    if (entry.handle) {
        ++m_finished;
        // Clear first: destroying the frame runs destructors that may stop sequences.
        auto handle = std::exchange(entry.handle, {});
        handle.destroy();
    }
    if (entry.owner) {
        std::erase(entry.owner->m_sequences, entry.id);
        entry.owner = nullptr;
    }
}

void SequenceScheduler::Stop(Component& owner, SequenceId id)
{
    if (std::find(owner.m_sequences.begin(), owner.m_sequences.end(), id) == owner.m_sequences.end()) {
        return;
    }
    if (Entry* entry = Find(id)) {
        if (entry->running) {
            // Destroyed once its step returns. The step may free the owner (a scene load,
            // say), so the entry lets go of it now.
            entry->stopRequested = true;
            std::erase(owner.m_sequences, id);
            entry->owner = nullptr;
        } else {
            Finish(*entry);
        }
    }
}

void SequenceScheduler::StopAll(Component& owner)
{
    const std::vector<SequenceId> ids = owner.m_sequences;
    for (SequenceId id : ids) {
        Stop(owner, id);
    }
}

bool SequenceScheduler::IsRunning(SequenceId id) const
{
    const Entry* entry = Find(id);
    return entry && !entry->stopRequested;
}

std::size_t SequenceScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) {
        return entry->handle && !entry->stopRequested;
    }));
}

bool SequenceScheduler::Run(Entry& entry)
{
    entry.running = true;
    bool ended = false;
    try {
        ended = Sequence::Step(entry.handle);
        if (ended && entry.handle.promise().error) {
            std::rethrow_exception(entry.handle.promise().error);
        }
    } catch (const std::exception& error) {
        LOG_ERROR << "Sequence failed on " << OwnerName(entry) << ": " << error.what();
        ended = true;
    } catch (...) {
        LOG_ERROR << "Sequence failed on " << OwnerName(entry) << " with an unknown error";
        ended = true;
    }
    entry.running = false;
    if (!ended && entry.handle) {
        NoteSleep(entry);
    }
    return ended || entry.stopRequested;
}

void SequenceScheduler::NoteSleep(Entry& entry)
{
    const SequenceWait& wait = entry.handle.promise().wait;
    const bool timed = wait.kind == SequenceWait::Kind::GameSeconds || wait.kind == SequenceWait::Kind::RealSeconds;
    entry.sleepKind = timed ? wait.kind : SequenceWait::Kind::None;
    entry.sleepUntil = wait.until;
}

bool SequenceScheduler::IsAsleep(const Entry& entry) const
{
    switch (entry.sleepKind) {
    case SequenceWait::Kind::GameSeconds: return m_clock.Time() < entry.sleepUntil;
    case SequenceWait::Kind::RealSeconds: return m_clock.RealTime() < entry.sleepUntil;
    default: return false;
    }
}

void SequenceScheduler::Advance()
{
    // Index loop: sequences started during this pass are appended and wait
    // for the next frame (their waits cannot end in the frame they began).
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& entry = *m_entries[i];
        if (!entry.handle || IsAsleep(entry)) {
            continue;
        }
        if (Run(entry)) {
            Finish(entry);
        }
    }
    if (m_finished > 0) {
        std::erase_if(m_entries, [](const auto& entry) { return !entry->handle; });
        m_finished = 0;
    }
}

void SequenceScheduler::Clear()
{
    for (auto& entry : m_entries) {
        Finish(*entry);
    }
    m_entries.clear();
    m_live.clear();
    m_finished = 0;
}

}  // namespace engine
