#include "platform/core/Scheduler.h"

#include <algorithm>

namespace kestrova {

void Scheduler::Schedule(Action action, float delay) {
    if (!action) {
        return;
    }
    pending_.push_back({clock_ + static_cast<double>(delay), nextOrder_++, std::move(action)});
}

void Scheduler::Run(double gameTime) {
    clock_ = gameTime;
    // Most frames have nothing due: skip the partition and its scratch buffer then.
    if (std::none_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due <= clock_; })) {
        return;
    }
    std::vector<Pending> due;
    auto firstLater = std::stable_partition(pending_.begin(), pending_.end(),
                                            [&](const Pending& p) { return p.due <= clock_; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) {
        p.action();
    }
}

}  // namespace kestrova
