#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrova {

// Delayed calls in game time. Lives as long as the engine, so pending calls outlive the scene
// that scheduled them; a call runs once, in the first frame whose game clock has reached its due
// time, and cannot be cancelled.
class Scheduler {
public:
    using Action = std::function<void()>;

    // Schedules `action` `delay` seconds of game time after the current clock. A null action is
    // ignored. Never runs the action inside this call.
    void Schedule(Action action, float delay);
    // Advances the clock to `gameTime` and runs every call that is then due, in due order (ties in
    // scheduling order). Calls scheduled while running wait for the next pass.
    void Run(double gameTime);
    double Clock() const { return clock_; }
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Pending {
        double due;
        uint64_t order;
        Action action;
    };
    std::vector<Pending> pending_;
    double clock_ = 0;
    uint64_t nextOrder_ = 0;
};

}  // namespace kestrova
