/*
 * Resets parts of a transform in local space, so the world placement that results still follows
 * the parent.
 */
#include "state/TransformExtensions.h"

#include "platform/core/Transform.h"

namespace kestrova {

void TransformExtensions::ResetLocal(Transform& t) {
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalRotation(Quat::Identity());
}

void TransformExtensions::ResetScale(Transform& t) {
    t.SetLocalScale(Vec3::One());
}

}  // namespace kestrova
