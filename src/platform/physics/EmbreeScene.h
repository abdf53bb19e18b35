#pragma once

#include <string>
#include <vector>

#include "platform/math/Vec3.h"

struct RTCDeviceTy;
struct RTCSceneTy;

namespace kestrova {

// A triangle soup in an Embree 3 scene, for answering many rays against the merged static
// geometry quickly (Embree's vectorised BVH walk is about ten times faster than Bullet's
// per-ray one on a level mesh). It knows triangles by index only; StaticGeometry maps them to
// their colliders. Embree's triangles are grown a little, so that they cover every hit Bullet's
// tolerant test would count, and each candidate is then decided by that test itself.
class EmbreeScene {
public:
    // Decides whether the triangle of a candidate hit counts; the ray then stops there or
    // goes on. `user` is the pointer given to Intersect.
    using TriangleFilter = bool (*)(const void* user, unsigned triangle);

    struct Hit {
        float fraction = 0;  // of the way from `from` to `to`
        Vec3 normal;         // unit, facing the ray's origin
        unsigned triangle = 0;
    };

    EmbreeScene();
    ~EmbreeScene();
    EmbreeScene(const EmbreeScene&) = delete;
    EmbreeScene& operator=(const EmbreeScene&) = delete;

    // Replaces the scene with these world-space triangles (three indices each). False, with
    // `error` set and the scene empty, when Embree fails.
    bool Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices, std::string& error);
    void Clear();
    bool Empty() const { return scene_ == nullptr; }

    // The nearest triangle the filter accepts (all when it is null) on the segment from `from`
    // to `to`, decided by the same arithmetic as Bullet's ray test on a triangle mesh, so both
    // give the same hit, fraction and normal.
    bool Intersect(Vec3 from, Vec3 to, TriangleFilter filter, const void* user, Hit& hit) const;

private:
    RTCDeviceTy* device_ = nullptr;  // made on the first build, kept for later ones
    RTCSceneTy* scene_ = nullptr;
    std::vector<Vec3> corners_;  // three per triangle, as given (Embree holds grown copies)
};

}  // namespace kestrova
