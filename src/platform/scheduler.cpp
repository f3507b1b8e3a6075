/*
 * Drives coroutines in steps: start runs one to its first wait, then the two resume passes
 * continue it when that wait is over. Stopping only marks an entry, and collect frees marked and
 * finished ones once no routine is executing. That lets a routine stop itself, stop others or
 * start new ones while it runs.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace survexa {

RoutineHandle Scheduler::start(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    Entry& ref = *entry;
    m_entries.push_back(std::move(entry));
    step(ref);
    // The id is read before collect, which frees the entry if the routine has already ended.
    RoutineHandle handle{ref.id};
    collect();
    return handle;
}

void Scheduler::step(Entry& entry) {
    if (entry.stopped || entry.routine.done()) return;
    auto h = entry.routine.handle();
    // Cleared so that a wait from an earlier step cannot be taken for a new one.
    h.promise().wait = WaitKind::None;
    // A count rather than a flag, because a routine may start another one and steps then nest.
    ++m_running;
    h.resume();
    --m_running;
    if (h.promise().exception) {
        auto exception = h.promise().exception;
        // Marking the entry first keeps a failed routine from being resumed after the exception
        // leaves for the caller.
        entry.stopped = true;
        std::rethrow_exception(exception);
    }
    if (h.done()) {
        entry.stopped = true;
        return;
    }
    entry.suspendedFrame = m_frame;
    if (h.promise().wait == WaitKind::Seconds) entry.resumeAt = m_now + h.promise().seconds;
}

void Scheduler::stop(RoutineHandle handle) {
    for (auto& e : m_entries)
        if (e->id == handle.id) e->stopped = true;
    collect();
}

void Scheduler::stopAll(const Behaviour& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) e->stopped = true;
    collect();
}

bool Scheduler::running(RoutineHandle handle) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return e->id == handle.id && !e->stopped; });
}

int Scheduler::count(const Behaviour& owner) const {
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [&](const auto& e) { return e->owner == &owner && !e->stopped; }));
}

int Scheduler::count() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e->stopped; }));
}

void Scheduler::resumeDue(double now, long frame) {
    setClock(now, frame);
    // Routines started during this pass wait at least until the next frame.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped || e.routine.done()) continue;
        auto wait = e.routine.handle().promise().wait;
        // Comparing frames holds a routine back until a later frame even when it waits for zero
        // seconds. A 0.5 s wait begun at 2.0 is due once now reaches 2.5, with 1e-9 allowed for
        // rounding.
        bool due = false;
        if (wait == WaitKind::NextFrame) due = e.suspendedFrame < frame;
        else if (wait == WaitKind::Seconds) due = e.suspendedFrame < frame && now + 1e-9 >= e.resumeAt;
        if (due) step(e);
    }
    collect();
}

void Scheduler::resumeEndOfFrame(long frame) {
    m_frame = frame;
    // The count is fixed up front, so routines started by a resumed one wait for the next end of
    // frame.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n && i < m_entries.size(); ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped || e.routine.done()) continue;
        if (e.routine.handle().promise().wait == WaitKind::EndOfFrame) step(e);
    }
    collect();
}

void Scheduler::dropInvisible() {
    for (auto& e : m_entries)
        if (!e->owner->object().visible()) e->stopped = true;
    collect();
}

void Scheduler::forget(const Behaviour& owner) {
    for (auto& e : m_entries)
        if (e->owner == &owner) e->stopped = true;
    collect();
}

void Scheduler::clear() {
    for (auto& e : m_entries) e->stopped = true;
    collect();
}

void Scheduler::collect() {
    // A routine that is resuming right now cannot be destroyed under itself; it is collected on
    // the next pass.
    if (m_running > 0) return;
    std::erase_if(m_entries, [](const auto& e) { return e->stopped || e->routine.done(); });
}

}  // namespace survexa
