/*
 * Answers sphere overlaps for simple shapes by finding the shape's point nearest the sphere's
 * centre and comparing squared distances, which avoids square roots. SphereTouches picks the test
 * by Bullet's shape type, and just touching counts as an overlap.
 */
#include "platform/physics/SphereOverlap.h"

#include <algorithm>

namespace kestrova::physics_detail {

namespace {

bool TouchesCapsule(const btCapsuleShape& capsule, const btTransform& placement, const btVector3& centre,
                    btScalar radius) {
    btVector3 axis(0, 0, 0);
    axis[capsule.getUpAxis()] = capsule.getHalfHeight();
    btVector3 a = placement * -axis;
    btVector3 b = placement * axis;
    btVector3 ab = b - a;
    btScalar length2 = ab.length2();
    // Clamping keeps the nearest point on the segment: with ends at y = -1 and 1 and the centre at
    // y = 3, t is 8 / 4 = 2, cut to 1, the upper end. A zero-length segment takes t = 0 to avoid
    // dividing by zero.
    btScalar t = length2 > 0 ? std::clamp((centre - a).dot(ab) / length2, btScalar(0), btScalar(1)) : 0;
    btScalar reach = capsule.getRadius() + radius;
    return (a + ab * t - centre).length2() <= reach * reach;
}

bool TouchesBox(const btBoxShape& box, const btTransform& placement, const btVector3& centre,
                btScalar radius) {
    btVector3 local = placement.invXform(centre);
    btVector3 half = box.getHalfExtentsWithMargin();
    // In the box's own axes, a centre inside is its own nearest point, so the distance is 0 and it
    // overlaps.
    btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                      std::clamp(local.z(), -half.z(), half.z()));
    return (local - nearest).length2() <= radius * radius;
}

}  // namespace

std::optional<bool> SphereTouches(const btCollisionObject& object, const btVector3& centre, btScalar radius) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& placement = object.getWorldTransform();
    switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            btScalar reach = static_cast<const btSphereShape*>(shape)->getRadius() + radius;
            return (placement.getOrigin() - centre).length2() <= reach * reach;
        }
        case CAPSULE_SHAPE_PROXYTYPE:
            return TouchesCapsule(*static_cast<const btCapsuleShape*>(shape), placement, centre, radius);
        case BOX_SHAPE_PROXYTYPE:
            return TouchesBox(*static_cast<const btBoxShape*>(shape), placement, centre, radius);
        default:
            return std::nullopt;
    }
}

}  // namespace kestrova::physics_detail
