#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/StreamedList.h"

namespace kestrova {

class PhysicsWorld;

// The ray and overlap queries a stretch of frames asked of the physics world, kept so that a
// benchmark can ask them again alone and compare the game's frame with the bare query work in it.
class QueryLog {
public:
    struct Ray {
        BatchRay ray;
        uint32_t mask;
        TriggerQuery triggers;
    };
    // Counts of 32 bits leave the record without padding, which the streamed copy would read.
    struct Batch {
        uint32_t first;  // into batchRays_
        uint32_t count;
        uint32_t mask;
        TriggerQuery triggers;
        RayScope scope;
    };
    struct Overlap {
        Vec3 center;
        float radius;
        uint32_t mask;
        TriggerQuery triggers;
        OverlapScope scope;
    };

    void AddRay(const BatchRay& ray, uint32_t mask, TriggerQuery triggers);
    void AddBatch(std::span<const BatchRay> rays, uint32_t mask, TriggerQuery triggers, RayScope scope);
    void AddOverlap(Vec3 center, float radius, uint32_t mask, TriggerQuery triggers, OverlapScope scope);
    void Clear();
    // Forgets the queries but keeps room for `factor` times as many, in memory already written
    // to, so that logging a like stretch again costs its copies and no growth or first touches.
    void ClearKeepingRoom(double factor);

    // Asks every query again, in order; the number of hits found.
    size_t Replay(const PhysicsWorld& world) const;

    size_t RayCount() const { return rays_.Size() + batchRays_.Size(); }
    size_t OverlapCount() const { return overlaps_.Size(); }

private:
    StreamedList<Ray> rays_;
    StreamedList<BatchRay> batchRays_;
    StreamedList<Batch> batches_;
    StreamedList<Overlap> overlaps_;
    // Order of the calls: 0 single ray, 1 batch, 2 overlap.
    std::vector<uint8_t> order_;
};

}  // namespace kestrova
