#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace kestrova {

class Component;

// Delayed calls in game time. Lives as long as the engine, so pending calls outlive the scene
// that scheduled them; a call runs once, in the first frame whose game clock has reached its due
// time, unless it was cancelled first.
class Scheduler {
public:
    using Action = std::function<void()>;

    // Schedules `action` `delay` seconds of game time after the current clock (a negative or NaN
    // delay counts as 0) and answers its id, never 0. A null action is ignored and answers 0.
    // Never runs the action inside this call.
    uint64_t Schedule(Action action, float delay);
    // The same, bound to `owner`: when the owner is gone at the due time (removed, or its scene
    // unloaded) the call does nothing. A null owner schedules nothing.
    uint64_t Schedule(Action action, float delay, Ref<Component> owner);
    // Drops a pending call, also one due later in the pass that is running. False when `id` is not
    // pending (already run, cancelled, or never scheduled): harmless.
    bool Cancel(uint64_t id);
    // Cancels only when the call is bound to `owner`, so a component cannot drop another's calls.
    bool Cancel(uint64_t id, const Component& owner);

    // Advances the clock to `gameTime` and runs every call that is then due, in due order (ties in
    // scheduling order). Calls scheduled while running wait for the next pass.
    void Run(double gameTime);
    double Clock() const { return clock_; }
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        double due;
        uint64_t id;
        Action action;  // null once cancelled
        bool bound;
        Ref<Component> owner;
    };
    static bool Later(const Pending& a, const Pending& b);
    uint64_t Add(Action action, float delay, bool bound, Ref<Component> owner);
    bool Drop(uint64_t id, const Component* owner);

    std::vector<Pending> pending_;  // a heap, the next due call first
    std::vector<Pending> running_;  // the due calls of the pass under way
    double clock_ = 0;
    uint64_t lastId_ = 0;
};

}  // namespace kestrova
