#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vec3.h"

namespace kestrova {

class Collider;
class Engine;
class PhysicsWorld;

// The near-sight scans of a crowd of soldiers, asked together. A soldier's scan is one sphere
// overlap in its own Update, between reads of its own cold objects, and there the broadphase
// walk costs half as much again as when the scans follow one another. So the first scan of a
// frame asks, back to back, the scans of every soldier that scanned in the frame before; each
// soldier later takes its answer if nothing the overlap depends on changed since (its eye's
// place, radius and mask, and what the physics world can show on that mask), or asks again.
// Either way it gets exactly what an overlap asked at that moment finds.
class NearSightScans final : public EngineModule {
public:
    // Where a soldier's scans are kept; held by the soldier, empty at first.
    struct Slot {
        size_t index = SIZE_MAX;
    };

    explicit NearSightScans(Engine& engine);

    // The engine's scans, made on first use.
    static NearSightScans& Of(Engine& engine);

    // The colliders on `mask`'s layers within `radius` of the eye, as PhysicsWorld::OverlapSphere
    // finds them now, for the soldier `asker`. Valid until the next call for the same slot.
    const std::vector<Collider*>& Scan(const void* asker, Slot& slot, const Transform& eye, float radius,
                                       uint32_t mask);

private:
    struct Entry {
        const void* asker = nullptr;  // null: a free entry
        Ref<const Transform> eye;
        float radius = 0;
        uint32_t mask = 0;
        uint64_t askedFrame = 0;
        // The answer asked ahead in the batch, and what it was asked at and against.
        bool ahead = false;
        Vec3 center;
        uint64_t changes = 0;
        size_t staticBuilds = 0;
        std::vector<Collider*> found;
    };

    // Asks ahead for every soldier that scanned last frame, and frees the entries of the others.
    void AskAhead(const PhysicsWorld& physics, uint64_t frame);
    bool StillHolds(const Entry& entry, const PhysicsWorld& physics, Vec3 center, float radius,
                    uint32_t mask) const;
    Entry& EntryFor(const void* asker, Slot& slot);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::vector<size_t> free_;
    uint64_t aheadFrame_ = UINT64_MAX;
    std::vector<Collider*> none_;
};

}  // namespace kestrova
