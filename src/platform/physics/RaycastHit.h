#pragma once

#include <limits>

#include "platform/math/Vec3.h"

namespace kestrova {

class Collider;
class GameObject;

// One hit of a ray or line query. The pointers are valid for the frame of the query; keep a
// Ref if you need the collider later.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point;
    Vec3 normal;  // unit, facing the ray's origin
    float distance = 0;
};

// Whether a query sees trigger volumes. Taps must hit position volumes, so the default is yes.
enum class TriggerQuery { kHit, kIgnore };

// One ray of a batched query: as the arguments of PhysicsWorld::Raycast.
struct BatchRay {
    Vec3 origin;
    Vec3 direction;  // need not be unit
    float maxDistance = std::numeric_limits<float>::infinity();
};

// A fan of rays in one plane, as a view cone casts them: `count` rays of `length` from
// `origin`, spread evenly over `angle` degrees about `up` and centred on `forward` (one ray
// goes straight along `forward`).
struct RayFan {
    Vec3 origin;
    Vec3 forward{0, 0, 1};
    Vec3 up{0, 1, 0};
    float angle = 90;
    int count = 62;
    float length = 20;
};

// What a batched query looks at. kAll answers as Raycast does; kStaticGeometry sees only the
// merged static level geometry (walls, floors, crates: StaticGeometry), the cheapest query, and
// misses a merged collider moved since the last merge until the next step merges it again.
enum class RayScope { kAll, kStaticGeometry };

// What an overlap query looks at. kOutsideStaticGeometry leaves out the merged static level
// geometry, for a caller that follows that geometry's changes by StaticGeometryBuilds instead:
// testing a large sphere against the level's triangles is the costly part of an overlap.
enum class OverlapScope { kAll, kOutsideStaticGeometry };

}  // namespace kestrova
