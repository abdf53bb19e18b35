#include "platform/render/Frustum.h"

namespace kestrova {

Frustum::Frustum(const Mat4& m) {
    // Rows of the matrix combined as left, right, bottom, top, near, far (clip-space -w <= x <= w...).
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 == 0 ? 1.0f : -1.0f;
        Vec3 n{m.At(3, 0) + sign * m.At(row, 0), m.At(3, 1) + sign * m.At(row, 1),
               m.At(3, 2) + sign * m.At(row, 2)};
        float d = m.At(3, 3) + sign * m.At(row, 3);
        float length = n.Length();
        if (length > 0) {
            n = n / length;
            d /= length;
        }
        planes_[i] = {n, d};
    }
}

bool Frustum::SphereVisible(Vec3 centre, float radius) const {
    for (const Plane& p : planes_) {
        if (Vec3::Dot(p.normal, centre) + p.distance < -radius) {
            return false;
        }
    }
    return true;
}

}  // namespace kestrova
