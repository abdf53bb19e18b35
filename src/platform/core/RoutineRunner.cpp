/*
 * Keeps suspended coroutines in one vector and resumes each when its wait is over. Start runs a
 * routine to its first wait and stores what remains; Tick resumes the due entries, and Schedule
 * records when each is due again. Stopping only flags an entry; Compact erases the flagged ones,
 * but not while Tick is walking.
 */
#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace kestrova {

// Returns 0 for an invalid routine. One that ends without waiting still gets an id, but no entry
// is kept, so stopping it does nothing.
RoutineId RoutineRunner::Start(Component& owner, Routine routine, double gameTime, uint64_t frame) {
    if (!routine.Valid()) {
        return 0;
    }
    RoutineId id = nextId_++;
    routine.Resume();
    if (routine.Done()) {
        return id;
    }
    // Set only when an entry is kept; Scene's removal pass tests it to leave out objects that
    // never had one.
    owner.Owner().ranRoutines_ = true;
    Entry entry{id, Ref<Component>(owner), &owner.Owner(), std::move(routine)};
    Schedule(entry, gameTime, frame);
    entries_.push_back(std::move(entry));
    return id;
}

void RoutineRunner::Schedule(Entry& entry, double gameTime, uint64_t frame) {
    Routine::Wait wait = entry.routine.Waiting();
    entry.startFrame = frame;
    entry.waitsForFrame = wait == Routine::Wait::kFrame;
    // WaitSeconds{2} scheduled at game time 10 gives 12. A frame wait goes by startFrame instead
    // and ignores this value.
    entry.resumeAt = wait == Routine::Wait::kSeconds
                         ? gameTime + static_cast<double>(entry.routine.WaitSecondsValue())
                         : gameTime;
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : entries_) {
        if (e.id == id) {
            e.stopped = true;
        }
    }
    Compact();
}

void RoutineRunner::StopAll(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.owner.Get() == &owner) {
            e.stopped = true;
        }
    }
    Compact();
}

void RoutineRunner::StopAllOn(const GameObject& object) {
    for (Entry& e : entries_) {
        if (e.object == &object) {
            e.stopped = true;
        }
    }
    Compact();
}

void RoutineRunner::StopAllOn(const std::unordered_set<const GameObject*>& objects) {
    if (entries_.empty()) {
        return;
    }
    for (Entry& e : entries_) {
        if (objects.count(e.object) > 0) {
            e.stopped = true;
        }
    }
    Compact();
}

void RoutineRunner::Tick(double gameTime, uint64_t frame) {
    ticking_ = true;
    // Taken once, so entries appended by a resumed routine lie past the end of this walk.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        bool due = e.waitsForFrame ? frame > e.startFrame : gameTime >= e.resumeAt;
        if (e.stopped || !due) {
            continue;
        }
        // A routine whose owner went ends when it comes due.
        if (!e.owner) {
            e.stopped = true;
            continue;
        }
        // Resuming may start routines (growing entries_), so index again afterwards.
        Routine routine = std::move(e.routine);
        routine.Resume();
        Entry& after = entries_[i];
        after.routine = std::move(routine);
        if (after.routine.Done()) {
            after.stopped = true;
        } else {
            // A routine stopped during its own resume keeps its flag, since Schedule does not
            // clear it, and Compact then drops it.
            Schedule(after, gameTime, frame);
        }
    }
    ticking_ = false;
    Compact();
}

void RoutineRunner::Compact() {
    // A routine that stops itself (or is stopped while another runs) is dropped once the walk ends,
    // never while its frame is executing.
    if (ticking_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.stopped; });
}

// An entry whose owner is gone does not count, even before Tick has flagged it.
size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.stopped && e.owner; }));
}

}  // namespace kestrova
