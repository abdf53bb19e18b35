#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"

namespace kestrova {

// The six planes of a view-projection matrix (perspective or orthographic), for culling.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere is wholly outside.
    bool SphereVisible(Vec3 centre, float radius) const;

private:
    struct Plane {
        Vec3 normal;
        float distance;
    };
    Plane planes_[6];
};

}  // namespace kestrova
