/*
 * Runs the sequences of components, stepping them in the order they were started. Start runs a new
 * sequence up to its first wait, then File puts it into a heap if it sleeps for a time, or else
 * into the awake list. Advance moves due sleepers back to the awake list, steps what is there, and
 * finishes an entry, puts it to sleep or keeps it. The lists hold a slot and an order number
 * instead of pointers, so an entry that ended meanwhile is noticed by IsCurrent and dropped when
 * it comes up.
 */
#include "platform/engine/SequenceScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {
namespace {

// What the sequence is held up by: a sequence awaiting another waits on that one's wait.
const SequenceWait& InnermostWait(Sequence::Handle handle)
{
    // If an outer sequence awaits an inner one that waits 3 seconds, this yields the inner one's
    // timed wait, and the outer entry can sleep on it.
    while (handle.promise().wait.kind == SequenceWait::Kind::Child && handle.promise().child) {
        handle = handle.promise().child;
    }
    return handle.promise().wait;
}

bool ByOrder(const auto& a, const auto& b)
{
    return a.order < b.order;
}

}  // namespace

SequenceScheduler::~SequenceScheduler()
{
    Clear();
}

SequenceId SequenceScheduler::Start(Component& owner, Sequence sequence)
{
    if (!sequence.Valid()) {
        return 0;
    }
    const Slot slot = m_entries.Add();
    Entry& entry = m_entries[slot];
    // Order numbers are counted up and not reused, so they set the running order and also tell a
    // slot's new entry from its old one.
    entry.order = m_nextOrder++;
    entry.owner = &owner;
    entry.handle = sequence.Release();
    entry.handle.promise().clock = &m_clock;
    const SequenceId id = m_entries.HandleOf(slot);
    // Known to the owner before the body runs, so a StopAll from inside the body already reaches
    // it.
    owner.m_sequences.push_back(id);

    // Eager start: the body runs now, up to its first wait.
    entry.running = true;
    bool ended = false;
    try {
        entry.handle.resume();
        ended = entry.handle.done();
        // The promise stores what the body throws, so it does not come out of resume; rethrowing
        // brings it to the handlers below.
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
    if (ended || entry.stopRequested) {
        Finish(slot);
    } else {
        File(slot);
    }
    return id;
}

std::string SequenceScheduler::OwnerName(const Entry& entry)
{
    return entry.owner ? entry.owner->DebugName() : std::string("a stopped owner");
}

SequenceScheduler::Entry* SequenceScheduler::Find(SequenceId id) const
{
    Entry* entry = m_entries.Find(id);
    return entry && entry->handle ? entry : nullptr;
}

bool SequenceScheduler::IsCurrent(Slot slot, std::uint64_t order) const
{
    const Entry& entry = m_entries[slot];
    // A reused slot fails on the order, a finished entry on its emptied handle.
    return entry.order == order && entry.handle;
}

void SequenceScheduler::Finish(Slot slot)
{
    Entry& entry = m_entries[slot];
    const SequenceId id = m_entries.HandleOf(slot);
    if (entry.handle) {
        // Clear first: destroying the frame runs destructors that may stop sequences.
        auto handle = std::exchange(entry.handle, {});
        handle.destroy();
    }
    if (entry.owner) {
        std::erase(entry.owner->m_sequences, id);
        entry.owner = nullptr;
    }
    const bool asleep = entry.asleep;
    m_entries.Remove(slot);
    // A finished sleeper leaves its heap item behind. With 10 items in the two heaps, the sixth
    // ended one triggers the clean-up, which keeps stale items from piling up.
    if (asleep && ++m_endedSleepers > (m_gameSleepers.size() + m_realSleepers.size()) / 2) {
        PruneSleepers();
    }
}

void SequenceScheduler::PruneSleepers()
{
    for (std::vector<Sleeper>* sleepers : {&m_gameSleepers, &m_realSleepers}) {
        std::erase_if(*sleepers, [this](const Sleeper& sleeper) { return !IsCurrent(sleeper.slot, sleeper.order); });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(sleepers->begin(), sleepers->end());
    }
    m_endedSleepers = 0;
}

void SequenceScheduler::Stop(Component& owner, SequenceId id)
{
    // An id that has ended or belongs to another component is ignored.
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
            Finish(SlotPool<Entry>::SlotOf(id));
        }
    }
}

void SequenceScheduler::StopAll(Component& owner)
{
    // A copy, because Stop erases ids from the owner's own list.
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
    std::size_t count = 0;
    for (Slot slot = 0; slot < m_entries.SlotCount(); ++slot) {
        const Entry& entry = m_entries[slot];
        count += m_entries.InUse(slot) && entry.handle && !entry.stopRequested ? 1 : 0;
    }
    return count;
}

bool SequenceScheduler::Run(Entry& entry)
{
    entry.running = true;
    bool ended = false;
    try {
        // A WaitUntil condition is called inside Step and may throw too; that ends the sequence
        // like an error in its body.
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
    return ended || entry.stopRequested;
}

bool SequenceScheduler::Sleep(Slot slot)
{
    Entry& entry = m_entries[slot];
    const SequenceWait& wait = InnermostWait(entry.handle);
    // A wait that can never be due (not a number) is looked at every frame, as any other wait is.
    if (std::isnan(wait.until)) {
        return false;
    }
    if (wait.kind == SequenceWait::Kind::GameSeconds) {
        m_gameSleepers.push_back(Sleeper{wait.until, entry.order, slot});
        std::push_heap(m_gameSleepers.begin(), m_gameSleepers.end());
        entry.asleep = true;
        return true;
    }
    if (wait.kind == SequenceWait::Kind::RealSeconds) {
        m_realSleepers.push_back(Sleeper{wait.until, entry.order, slot});
        std::push_heap(m_realSleepers.begin(), m_realSleepers.end());
        entry.asleep = true;
        return true;
    }
    return false;
}

void SequenceScheduler::File(Slot slot)
{
    if (Sleep(slot)) {
        return;
    }
    const Awake item{m_entries[slot].order, slot};
    // Advance is walking m_awake by index, so new items must not be inserted there now.
    if (m_advancing) {
        m_started.push_back(item);
        return;
    }
    // Usually the newest, so it goes last; a sequence started by another's first step files first.
    m_awake.insert(std::upper_bound(m_awake.begin(), m_awake.end(), item, ByOrder<Awake, Awake>), item);
}

void SequenceScheduler::WakeFrom(std::vector<Sleeper>& sleepers, double now, std::vector<Awake>& woken)
{
    // Relies on the heap keeping the earliest end time at the front; the first item not yet due
    // ends the search.
    while (!sleepers.empty() && !(now < sleepers.front().until)) {
        std::pop_heap(sleepers.begin(), sleepers.end());
        const Sleeper due = sleepers.back();
        sleepers.pop_back();
        if (IsCurrent(due.slot, due.order)) {
            m_entries[due.slot].asleep = false;
            woken.push_back(Awake{due.order, due.slot});
        } else if (m_endedSleepers > 0) {
            // A stale item leaves the heap here, so it no longer counts towards the clean-up.
            --m_endedSleepers;
        }
    }
}

void SequenceScheduler::WakeDue()
{
    m_woken.clear();
    WakeFrom(m_gameSleepers, m_clock.Time(), m_woken);
    WakeFrom(m_realSleepers, m_clock.RealTime(), m_woken);
    if (m_woken.empty()) {
        return;
    }
    if (!std::is_sorted(m_woken.begin(), m_woken.end(), ByOrder<Awake, Awake>)) {
        std::sort(m_woken.begin(), m_woken.end(), ByOrder<Awake, Awake>);
    }
    // Both parts are sorted by order: awake 1, 4, 9 and woken 3, 7 become 1, 3, 4, 7, 9.
    const auto middle = static_cast<std::ptrdiff_t>(m_awake.size());
    m_awake.insert(m_awake.end(), m_woken.begin(), m_woken.end());
    std::inplace_merge(m_awake.begin(), m_awake.begin() + middle, m_awake.end(), ByOrder<Awake, Awake>);
}

void SequenceScheduler::Advance()
{
    WakeDue();
    // Sequences started during this pass wait in m_started for the next frame (their waits cannot
    // end in the frame they began). Ended entries drop out as the list is compacted.
    m_advancing = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_awake.size(); ++i) {
        const Awake item = m_awake[i];
        // An earlier step in this pass may have ended this sequence.
        if (!IsCurrent(item.slot, item.order)) {
            continue;
        }
        // Run is also false for a sequence woken in the frame its wait began, such as a
        // zero-second wait started earlier in frame 10: Sleep files it again and it goes on in
        // frame 11.
        if (Run(m_entries[item.slot])) {
            Finish(item.slot);
        } else if (!Sleep(item.slot)) {
            // kept never passes i, so writing here cannot overwrite an item still to be read.
            m_awake[kept++] = item;
        }
    }
    m_awake.resize(kept);
    m_advancing = false;
    if (!m_started.empty()) {
        // What was started in this pass has a higher order than what was awake before, so once
        // sorted it can simply go at the end.
        std::sort(m_started.begin(), m_started.end(), ByOrder<Awake, Awake>);
        m_awake.insert(m_awake.end(), m_started.begin(), m_started.end());
        m_started.clear();
    }
}

void SequenceScheduler::Clear()
{
    // In start order; destroying a frame may end others, so each is checked as it comes.
    std::vector<Awake> live;
    for (Slot slot = 0; slot < m_entries.SlotCount(); ++slot) {
        if (m_entries.InUse(slot) && m_entries[slot].handle) {
            live.push_back(Awake{m_entries[slot].order, slot});
        }
    }
    std::sort(live.begin(), live.end(), ByOrder<Awake, Awake>);
    for (const Awake& item : live) {
        if (m_entries.InUse(item.slot) && IsCurrent(item.slot, item.order)) {
            Finish(item.slot);
        }
    }
    m_awake.clear();
    m_started.clear();
    // Emptied after the loop, since Finish still counts and prunes sleepers while it runs.
    m_gameSleepers.clear();
    m_realSleepers.clear();
    m_endedSleepers = 0;
}

}  // namespace engine
