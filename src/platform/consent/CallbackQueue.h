#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace kestrova {

class Time;

// Answers of the advertising and consent services, delivered the way their callers expect of an
// SDK: on the main thread, in a later frame than the call that asked, never inside it. Delays are in
// unscaled seconds, so a paused game (game speed 0) still gets its answers.
class CallbackQueue {
public:
    explicit CallbackQueue(const Time& time) : time_(time) {}

    // Runs `callback` in the first frame after this one in which `delay` unscaled seconds have passed.
    void Post(std::function<void()> callback, double delay = 0);
    // Runs what is due, in the order it was posted. Callbacks may post again; those wait at least for
    // the next frame.
    void RunDue();
    bool Empty() const { return pending_.empty(); }

private:
    struct Entry {
        double due;
        uint64_t postedInFrame;
        std::function<void()> callback;
    };

    const Time& time_;
    std::vector<Entry> pending_;
};

}  // namespace kestrova
