#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace kestrova {

// Identifies one running routine so that it can be stopped; 0 is none.
using RoutineId = uint64_t;

// Runs the waiting routines of every component, after the delayed calls of each frame.
class RoutineRunner {
public:
    // Takes the routine, runs it to its first wait at once and keeps it until it ends.
    RoutineId Start(Component& owner, Routine routine, double gameTime, uint64_t frame);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    // Stops the routines of every component on `object` (it was hidden or removed).
    void StopAllOn(const GameObject& object);
    // As StopAllOn for each of `objects`, in one pass over the routines.
    void StopAllOn(const std::unordered_set<const GameObject*>& objects);
    // Resumes the routines that are due; routines started meanwhile wait for the next frame.
    void Tick(double gameTime, uint64_t frame);
    size_t RunningCount() const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        // The owner's object, compared and never followed, so that stopping an object's routines
        // looks no owner up: a live routine's object is its owner's, and one whose owner went is
        // dead whatever it matches.
        const GameObject* object;
        Routine routine;
        // When it is due, kept beside the entry: the walk reads neither the routine's frame nor
        // the owner's slot for a routine that is not due.
        double resumeAt = 0;
        uint64_t startFrame = 0;
        bool waitsForFrame = false;
        bool stopped = false;
    };
    void Schedule(Entry& entry, double gameTime, uint64_t frame);
    void Compact();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    bool ticking_ = false;
};

}  // namespace kestrova
