/*
 * Logs physics queries by kind in separate lists, with one byte per call in `order_` recording how
 * the kinds were interleaved. Replay walks those bytes and takes the next record from the matching
 * list, so each Add must push exactly one record and one byte, and clearing must empty all the
 * lists together.
 */
#include "platform/physics/QueryLog.h"

#include <span>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestrova {

namespace {

// Replay treats any value other than the first two as an overlap, so a new kind needs its own
// branch there.
enum Kind : uint8_t { kRay, kBatch, kOverlap };

}  // namespace

void QueryLog::AddRay(const BatchRay& ray, uint32_t mask, TriggerQuery triggers) {
    rays_.Push({ray, mask, triggers});
    order_.push_back(kRay);
}

void QueryLog::AddBatch(std::span<const BatchRay> rays, uint32_t mask, TriggerQuery triggers,
                        RayScope scope) {
    // The start index is read before the rays are appended: with 10 stored, a batch of 62 gets
    // first 10, and the next starts at 72.
    batches_.Push({static_cast<uint32_t>(batchRays_.Size()), static_cast<uint32_t>(rays.size()), mask,
                   triggers, scope});
    batchRays_.Append(rays);
    order_.push_back(kBatch);
}

void QueryLog::AddOverlap(Vec3 center, float radius, uint32_t mask, TriggerQuery triggers,
                          OverlapScope scope) {
    overlaps_.Push({center, radius, mask, triggers, scope});
    order_.push_back(kOverlap);
}

void QueryLog::Clear() {
    rays_.Clear();
    batchRays_.Clear();
    batches_.Clear();
    overlaps_.Clear();
    order_.clear();
}

void QueryLog::ClearKeepingRoom(double factor) {
    rays_.KeepRoom(factor);
    batchRays_.KeepRoom(factor);
    batches_.KeepRoom(factor);
    overlaps_.KeepRoom(factor);
    // Growing before clearing leaves written capacity behind: 1000 entries at factor 1.5 become
    // 1500, then none.
    order_.resize(static_cast<size_t>(static_cast<double>(order_.size()) * factor));
    order_.clear();
}

size_t QueryLog::Replay(const PhysicsWorld& world) const {
    size_t hits = 0;
    size_t ray = 0;
    size_t batch = 0;
    size_t overlap = 0;
    std::vector<RaycastHit> batchHits;
    std::vector<Collider*> touching;
    // For ray, batch, ray this reads rays_[0], batches_[0], rays_[1].
    for (uint8_t kind : order_) {
        if (kind == kRay) {
            const Ray& r = rays_[ray++];
            RaycastHit hit;
            hits += world.Raycast(r.ray.origin, r.ray.direction, hit, r.ray.maxDistance, r.mask, r.triggers);
        } else if (kind == kBatch) {
            const Batch& b = batches_[batch++];
            world.RaycastBatch(batchRays_.Items().subspan(b.first, b.count), batchHits, b.mask, b.triggers,
                               b.scope);
            for (const RaycastHit& hit : batchHits) {
                // An entry with a null collider adds nothing.
                hits += hit.collider != nullptr;
            }
        } else {
            const Overlap& o = overlaps_[overlap++];
            world.OverlapSphere(o.center, o.radius, touching, o.mask, o.triggers, o.scope);
            hits += touching.size();
        }
    }
    return hits;
}

}  // namespace kestrova
