#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace kestrova {

class Collider;

// The trigger pairs touching after the last step, and the enter/exit reports still to deliver.
// Pairs are keyed by the colliders' registration serials so report order does not depend on
// memory addresses.
class TriggerTracker {
public:
    struct Pair {
        uint64_t first;  // smaller serial
        uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
        bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
    };
    static Pair MakePair(uint64_t serialA, Collider* a, uint64_t serialB, Collider* b);

    // Replaces the touching set with `found` (sorted and deduplicated here), queueing an exit for
    // each pair that ended and an enter for each that began.
    void Update(std::vector<Pair>& found);
    // A collider left the world: its pairs end, with an exit each (delivered by the next Deliver).
    void Forget(uint64_t serial);
    // `leaving` is being destroyed and still exists: its queued exits go out now to every side that
    // lives on (the other collider's object, and its own object when only the component goes),
    // and no report refers to it afterwards. Its queued enters are dropped.
    void Depart(const Collider& leaving);
    bool Touching(uint64_t serialA, uint64_t serialB) const;
    // Calls OnTriggerExit / OnTriggerEnter on the active components of both objects. Reports
    // queued by those callbacks are delivered in the same call; a report whose collider is gone
    // is dropped.
    void Deliver();
    size_t PairCount() const { return touching_.size(); }
    void Clear();

private:
    struct Report {
        Ref<Collider> a;
        Ref<Collider> b;
        bool enter;
    };
    void Queue(const Pair& pair, bool enter);

    std::vector<Pair> touching_;
    std::vector<Pair> next_;
    std::vector<Report> pending_;
    std::vector<Report> delivering_;
};

}  // namespace kestrova
