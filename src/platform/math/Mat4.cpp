/*
 * Builds the transforms that carry points from object to world, view and clip space, and applies,
 * combines and inverts them. Each builder starts from the identity that a new Mat4 holds and
 * writes just the entries that differ. Products act from right to left on column vectors, so the
 * order of factors decides the result. Perspective relies on the flipped z that View produces.
 */
#include "platform/math/Mat4.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

Mat4 Mat4::Translation(Vec3 t) {
    Mat4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// The columns are the images of the three axes under q, which is all a linear map needs.
Mat4 Mat4::Rotation(Quat q) {
    Mat4 r;
    Vec3 c0 = q * Vec3::Right();
    Vec3 c1 = q * Vec3::Up();
    Vec3 c2 = q * Vec3::Forward();
    r.At(0, 0) = c0.x, r.At(1, 0) = c0.y, r.At(2, 0) = c0.z;
    r.At(0, 1) = c1.x, r.At(1, 1) = c1.y, r.At(2, 1) = c1.z;
    r.At(0, 2) = c2.x, r.At(1, 2) = c2.y, r.At(2, 2) = c2.z;
    return r;
}

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    // Scale acts first, then rotation, then translation: with scale 2, no turn and a shift of 5, x
    // = 1 becomes 7. Shifting first would give 12.
    return Translation(t) * Rotation(r) * Scale(s);
}

// Undoes the camera's placement in reverse order, position first and then rotation, and flips z
// last. For an unturned camera at z = -10, the world origin moves to z = 10 and ends at -10, in
// front of the viewer.
Mat4 Mat4::View(Vec3 position, Quat rotation) {
    Mat4 flipZ = Scale({1, 1, -1});
    return flipZ * Rotation(rotation.Inverse()) * Translation(-position);
}

Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    Mat4 r;
    r.At(0, 0) = f / aspect;
    r.At(1, 1) = f;
    r.At(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    r.At(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    // This row makes w equal to -z, the distance ahead, so the later divide shrinks far things.
    // With near 1 and far 3 the depth row is -2z - 3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3
    // / 3 = 1.
    r.At(3, 2) = -1;
    r.At(3, 3) = 0;
    return r;
}

// Maps each range linearly onto [-1, 1] and leaves w at 1, so distance does not change size. With
// left 0 and right 1280, x = 0 gives -1 and x = 1280 gives 1. The two limits of a pair must
// differ, or the scale divides by zero.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearClip, float farClip) {
    Mat4 r;
    r.At(0, 0) = 2 / (right - left);
    r.At(1, 1) = 2 / (top - bottom);
    r.At(2, 2) = -2 / (farClip - nearClip);
    r.At(0, 3) = -(right + left) / (right - left);
    r.At(1, 3) = -(top + bottom) / (top - bottom);
    r.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += At(row, k) * o.At(k, col);
            }
            r.At(row, col) = sum;
        }
    }
    return r;
}

Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, so directions and offsets turn and scale but do not shift.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Vec3 Mat4::Project(Vec3 p, float& w) const {
    Vec3 q = TransformPoint(p);
    w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Too close to zero to divide by: the point comes back undivided, and the caller can tell from
    // w.
    if (std::fabs(w) < 1e-12f) {
        return q;
    }
    return q / w;
}

// Divides the adjugate by the determinant. The entries of inv are already transposed cofactors in
// the layout of m, so they copy across index by index.
Mat4 Mat4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Row 0 of the adjugate times column 0 of the matrix gives the determinant without further
    // cofactors.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so very small scales count as singular too: a uniform scale of 1e-7
    // has determinant 1e-21 and yields the identity.
    if (std::fabs(det) < 1e-20f) {
        return Identity();
    }
    Mat4 r;
    for (int i = 0; i < 16; ++i) {
        r.m[i] = inv[i] / det;
    }
    return r;
}

}  // namespace kestrova
