/*
 * Keeps a table of sphere overlaps, one entry per asker, in which each slot remembers an index and
 * the free list hands back released ones. Scan runs the frame's batch first, then finds its entry,
 * records the current query for the next batch, and either reuses the batched answer or overlaps
 * again.
 */
#include "enemies/NearSightScans.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {

NearSightScans::NearSightScans(Engine& engine) : engine_(engine) {}

NearSightScans& NearSightScans::Of(Engine& engine) {
    if (NearSightScans* scans = engine.GetModule<NearSightScans>()) {
        return *scans;
    }
    return engine.AddModule(std::make_unique<NearSightScans>(engine));
}

const std::vector<Collider*>& NearSightScans::Scan(const void* asker, Slot& slot, const Transform& eye,
                                                   float radius, uint32_t mask) {
    const PhysicsWorld* physics = engine_.GetModule<PhysicsWorld>();
    if (!physics) {
        return none_;
    }
    uint64_t frame = engine_.GetTime().FrameCount();
    if (aheadFrame_ != frame) {
        aheadFrame_ = frame;
        AskAhead(*physics, frame);
    }
    // Looked up only after the batch, which frees entries without an eye and would release one
    // just created here.
    Entry& entry = EntryFor(asker, slot);
    entry.eye = &eye;
    entry.radius = radius;
    entry.mask = mask;
    // Written even when the batched answer serves, since this alone keeps the entry in the next
    // frame's batch.
    entry.askedFrame = frame;
    Vec3 center = eye.Position();
    if (!StillHolds(entry, *physics, center, radius, mask)) {
        physics->OverlapSphere(center, radius, entry.found, mask);
    }
    // A batched answer serves one call; a second scan in the same frame overlaps again.
    entry.ahead = false;
    return entry.found;
}

void NearSightScans::AskAhead(const PhysicsWorld& physics, uint64_t frame) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (!entry.asker) {
            continue;
        }
        const Transform* eye = entry.eye.Get();
        // An entry last asked in frame 41 is renewed in frame 42; one last asked in 40 is freed.
        if (!eye || entry.askedFrame + 1 != frame) {
            // Clearing the asker stops the old slot from matching and keeps this index from being
            // freed twice.
            entry = Entry{};
            free_.push_back(i);
            continue;
        }
        entry.center = eye->Position();
        entry.changes = physics.LayerChanges(entry.mask);
        entry.staticBuilds = physics.StaticGeometryBuilds();
        physics.OverlapSphere(entry.center, entry.radius, entry.found, entry.mask);
        entry.ahead = true;
    }
}

// Between physics steps the world moves nothing by itself; anything else that changes what an
// overlap meets (a collider that comes, goes or changes layer, shape or trigger-ness) is counted
// in its layers' changes at once.
bool NearSightScans::StillHolds(const Entry& entry, const PhysicsWorld& physics, Vec3 center, float radius,
                                uint32_t mask) const {
    // Positions compare exactly, so the slightest eye movement forces a new overlap. The masks
    // must match before the change counts are comparable.
    return entry.ahead && entry.center == center && entry.radius == radius && entry.mask == mask &&
           entry.changes == physics.LayerChanges(mask) &&
           entry.staticBuilds == physics.StaticGeometryBuilds();
}

NearSightScans::Entry& NearSightScans::EntryFor(const void* asker, Slot& slot) {
    // An index alone proves nothing, as a freed entry may since have gone to another asker.
    if (slot.index < entries_.size() && entries_[slot.index].asker == asker) {
        return entries_[slot.index];
    }
    if (free_.empty()) {
        slot.index = entries_.size();
        entries_.emplace_back();
    } else {
        slot.index = free_.back();
        free_.pop_back();
    }
    entries_[slot.index].asker = asker;
    return entries_[slot.index];
}

}  // namespace kestrova
