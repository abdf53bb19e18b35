#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"

namespace kestrova {

uint64_t Scheduler::Schedule(Action action, float delay) {
    return Add(std::move(action), delay, false, nullptr);
}

uint64_t Scheduler::Schedule(Action action, float delay, Ref<Component> owner) {
    return owner ? Add(std::move(action), delay, true, owner) : 0;
}

uint64_t Scheduler::Add(Action action, float delay, bool bound, Ref<Component> owner) {
    if (!action) {
        return 0;
    }
    double wait = delay > 0 ? static_cast<double>(delay) : 0.0;
    pending_.push_back({clock_ + wait, ++lastId_, std::move(action), bound, owner});
    std::push_heap(pending_.begin(), pending_.end(), Later);
    return lastId_;
}

bool Scheduler::Cancel(uint64_t id) {
    return Drop(id, nullptr);
}

bool Scheduler::Cancel(uint64_t id, const Component& owner) {
    return Drop(id, &owner);
}

// The heap keeps the call due first (of a tie, the first scheduled) on top.
bool Scheduler::Later(const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due > b.due : a.id > b.id;
}

bool Scheduler::Drop(uint64_t id, const Component* owner) {
    auto fits = [&](const Pending& p) {
        return p.id == id && p.action && (!owner || (p.bound && p.owner.Get() == owner));
    };
    auto waiting = std::find_if(pending_.begin(), pending_.end(), fits);
    if (waiting != pending_.end()) {
        pending_.erase(waiting);
        std::make_heap(pending_.begin(), pending_.end(), Later);
        return true;
    }
    // A call of the pass under way is only blanked: Run is walking that list.
    auto due = std::find_if(running_.begin(), running_.end(), fits);
    if (due != running_.end()) {
        due->action = nullptr;
        return true;
    }
    return false;
}

void Scheduler::Run(double gameTime) {
    clock_ = gameTime;
    // Taken off the heap in due order, so a pass costs what is due, not what waits.
    while (!pending_.empty() && pending_.front().due <= clock_) {
        std::pop_heap(pending_.begin(), pending_.end(), Later);
        running_.push_back(std::move(pending_.back()));
        pending_.pop_back();
    }
    // By index: a call may cancel a later one of this pass (blanking it) or schedule new ones
    // (which go to pending_), never reshape this list.
    for (size_t i = 0; i < running_.size(); ++i) {
        Action action = std::move(running_[i].action);
        running_[i].action = nullptr;
        // The one guard against a component that is gone, for every bound call.
        if (!action || (running_[i].bound && !running_[i].owner)) {
            continue;
        }
        action();
    }
    running_.clear();
}

}  // namespace kestrova
