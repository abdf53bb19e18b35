#include "platform/physics/TriggerTracker.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace kestrova {

namespace {

// Every active component of the collider's object hears of `other`. The list is copied because
// a callback may add components.
void Notify(Collider& self, Collider& other, bool enter) {
    GameObject& owner = self.Owner();
    if (!owner.ActiveInHierarchy()) {
        return;
    }
    std::vector<Ref<Component>> targets;
    targets.reserve(owner.Components().size());
    for (const auto& c : owner.Components()) {
        targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled() || c->IsBeingDestroyed()) {
            continue;
        }
        if (enter) {
            c->OnTriggerEnter(other);
        } else {
            c->OnTriggerExit(other);
        }
    }
}

// Part of a subtree whose removal is under way (its root is marked; the marks of the rest
// follow only after every OnDestroy of the subtree ran).
bool Dying(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (t->Owner().IsBeingDestroyed()) {
            return true;
        }
    }
    return false;
}

}  // namespace

TriggerTracker::Pair TriggerTracker::MakePair(uint64_t serialA, Collider* a, uint64_t serialB, Collider* b) {
    if (serialA < serialB) {
        return {serialA, serialB, a, b};
    }
    return {serialB, serialA, b, a};
}

void TriggerTracker::Update(std::vector<Pair>& found) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    auto oldIt = touching_.begin();
    auto newIt = found.begin();
    // One merge walk: pairs only in the old set ended, pairs only in the new set began.
    while (oldIt != touching_.end() || newIt != found.end()) {
        if (newIt == found.end() || (oldIt != touching_.end() && *oldIt < *newIt)) {
            Queue(*oldIt++, false);
        } else if (oldIt == touching_.end() || *newIt < *oldIt) {
            Queue(*newIt++, true);
        } else {
            ++oldIt;
            ++newIt;
        }
    }
    touching_.swap(found);
}

void TriggerTracker::Forget(uint64_t serial) {
    next_.clear();
    for (const Pair& pair : touching_) {
        if (pair.first == serial || pair.second == serial) {
            Queue(pair, false);
        } else {
            next_.push_back(pair);
        }
    }
    touching_.swap(next_);
}

bool TriggerTracker::Touching(uint64_t serialA, uint64_t serialB) const {
    Pair key = MakePair(serialA, nullptr, serialB, nullptr);
    return std::binary_search(touching_.begin(), touching_.end(), key);
}

void TriggerTracker::Queue(const Pair& pair, bool enter) {
    pending_.push_back({Ref<Collider>(pair.a), Ref<Collider>(pair.b), enter});
}

void TriggerTracker::Deliver() {
    // Exits before enters within one batch, so an object that moves from one volume straight
    // into another hears of leaving first.
    while (!pending_.empty()) {
        delivering_.clear();
        delivering_.swap(pending_);
        std::stable_partition(delivering_.begin(), delivering_.end(),
                              [](const Report& r) { return !r.enter; });
        for (const Report& report : delivering_) {
            Collider* a = report.a.Get();
            Collider* b = report.b.Get();
            if (!a || !b) {
                continue;
            }
            Notify(*a, *b, report.enter);
            if (report.b.Get() && report.a.Get()) {
                Notify(*b, *a, report.enter);
            }
        }
    }
}

void TriggerTracker::Depart(const Collider& leaving) {
    std::vector<Report> departing;
    auto stays = std::stable_partition(pending_.begin(), pending_.end(), [&leaving](const Report& r) {
        return r.a.Get() != &leaving && r.b.Get() != &leaving;
    });
    departing.assign(stays, pending_.end());
    pending_.erase(stays, pending_.end());
    for (const Report& report : departing) {
        // Resolved again for each report: an earlier callback may have removed the other side.
        Collider* a = report.a.Get();
        Collider* b = report.b.Get();
        if (report.enter || !a || !b) {
            continue;
        }
        if (!Dying(a->Owner())) {
            Notify(*a, *b, false);
        }
        if (report.b.Get() && report.a.Get() && !Dying(b->Owner())) {
            Notify(*b, *a, false);
        }
    }
}

void TriggerTracker::Clear() {
    touching_.clear();
    pending_.clear();
}

}  // namespace kestrova
