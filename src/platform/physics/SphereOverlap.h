#pragma once

// Exact sphere overlap tests for the primitive shapes, for PhysicsWorld's overlap query; not
// part of the engine's interface.

#include <btBulletCollisionCommon.h>

#include <optional>

namespace kestrova::physics_detail {

// Whether a sphere touches `object`'s shape where it stands: known at once for spheres, capsules
// and boxes; empty for any other shape, which needs Bullet's general test.
std::optional<bool> SphereTouches(const btCollisionObject& object, const btVector3& centre, btScalar radius);

}  // namespace kestrova::physics_detail
