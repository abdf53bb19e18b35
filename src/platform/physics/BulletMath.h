#pragma once

#include <btBulletCollisionCommon.h>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

// Conversions between our math types and Bullet's. Bullet's quaternion product and vector
// rotation are the same Hamilton conventions ours use, so no axis flips are needed.
namespace kestrova::bullet {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

}  // namespace kestrova::bullet
