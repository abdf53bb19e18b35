/*
 * Holds posted callbacks and runs those that are due, in a later frame than the one they were
 * posted in.
 */
#include "platform/consent/CallbackQueue.h"

#include "platform/core/Time.h"

namespace kestrova {

void CallbackQueue::Post(std::function<void()> callback, double delay) {
    pending_.push_back({time_.UnscaledTime() + delay, time_.FrameCount(), std::move(callback)});
}

void CallbackQueue::RunDue() {
    uint64_t frame = time_.FrameCount();
    double now = time_.UnscaledTime();
    std::vector<std::function<void()>> due;
    std::erase_if(pending_, [&](Entry& e) {
        if (e.postedInFrame >= frame || e.due > now + 1e-9) {
            return false;
        }
        due.push_back(std::move(e.callback));
        return true;
    });
    // Run after the sweep over `pending_`, since a callback may call Post and grow it.
    for (auto& callback : due) {
        callback();
    }
}

}  // namespace kestrova
