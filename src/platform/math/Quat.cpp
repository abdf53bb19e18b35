#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"

namespace kestrova {

namespace {

// Row-major 3x3 rotation matrix, in double: near the vertical the Euler angles come from
// entries of the order of the cosine of the pitch, which float rounding would swamp.
struct Basis {
    double m[3][3];
};

Basis ToBasis(Quat q) {
    double x = q.x, y = q.y, z = q.z, w = q.w;
    double norm = std::sqrt(x * x + y * y + z * z + w * w);
    if (norm < kMathEpsilon) {
        return {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    }
    x /= norm, y /= norm, z /= norm, w /= norm;
    double xx = x * x, yy = y * y, zz = z * z;
    double xy = x * y, xz = x * z, yz = y * z;
    double wx = w * x, wy = w * y, wz = w * z;
    return {{{1 - 2 * (yy + zz), 2 * (xy - wz), 2 * (xz + wy)},
             {2 * (xy + wz), 1 - 2 * (xx + zz), 2 * (yz - wx)},
             {2 * (xz - wy), 2 * (yz + wx), 1 - 2 * (xx + yy)}}};
}

// Any direction at right angles to the unit vector `v`.
Vec3 Perpendicular(Vec3 v) {
    Vec3 axis = Vec3::Cross(v, Vec3::Right());
    return axis.LengthSquared() < kMathEpsilon ? Vec3::Cross(v, Vec3::Up()) : axis;
}

// Quaternion of an orthonormal basis given by its columns.
Quat FromColumns(Vec3 c0, Vec3 c1, Vec3 c2) {
    float m00 = c0.x, m01 = c1.x, m02 = c2.x;
    float m10 = c0.y, m11 = c1.y, m12 = c2.y;
    float m20 = c0.z, m21 = c1.z, m22 = c2.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float WrapDegrees(float degrees) {
    float r = Repeat(degrees, 360.0f);
    // Values a hair below 360 come from rounding; read them as 0.
    return r > 360.0f - 1e-4f ? 0.0f : r;
}

// Row 1 of the basis is (sin z cos x, cos z cos x, -sin x).
double CosPitch(const Basis& b) {
    return std::hypot(b.m[1][0], b.m[1][1]);
}

bool NearVertical(double cosPitch) {
    return !(cosPitch > 1e-5);
}

double YawRadians(const Basis& b, double cosPitch) {
    // Looking straight up or down (to float rounding): the z turn folds into the y turn.
    return NearVertical(cosPitch) ? std::atan2(-b.m[2][0], b.m[0][0]) : std::atan2(b.m[0][2], b.m[2][2]);
}

float Degrees(double radians) {
    return WrapDegrees(static_cast<float>(radians * kRadToDeg));
}

}  // namespace

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n.LengthSquared() < kMathEpsilon) {
        return Identity();
    }
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float xDegrees, float yDegrees, float zDegrees) {
    return AngleAxis(yDegrees, Vec3::Up()) * AngleAxis(xDegrees, Vec3::Right()) *
           AngleAxis(zDegrees, Vec3::Forward());
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    // A level look under the world's up (an agent's heading, a soldier facing someone) is a turn
    // about up alone: its half-angle form takes one root. Near a half turn the general way is kept.
    if (forward.y == 0 && up == Vec3::Up()) {
        float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        if (length >= kMathEpsilon && forward.z > -0.999f * length) {
            // Not Normalized(): for a short look its length may lie below that one's cut-off.
            float w = length + forward.z;
            float norm = std::sqrt(forward.x * forward.x + w * w);
            return {0, forward.x / norm, 0, w / norm};
        }
    }
    Vec3 f = forward.Normalized();
    if (f.LengthSquared() < kMathEpsilon) {
        return Identity();
    }
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.LengthSquared() < kMathEpsilon) {
        // Looking along `up`: keep the turn about the forward axis as small as possible.
        return FromToRotation(Vec3::Forward(), f);
    }
    Vec3 u = Vec3::Cross(f, r);
    return FromColumns(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a.LengthSquared() < kMathEpsilon || b.LengthSquared() < kMathEpsilon) {
        return Identity();
    }
    Vec3 half = (a + b).Normalized();
    if (half.LengthSquared() < kMathEpsilon) {
        // Opposite directions: a half-turn about any axis at right angles to them.
        return AngleAxis(180, Perpendicular(a));
    }
    // Twice the turn from `a` to the half-way direction; unlike acos of Dot(a, b) this keeps its
    // precision next to 0 and 180 degrees.
    Vec3 axis = Vec3::Cross(a, half);
    return Quat{axis.x, axis.y, axis.z, Vec3::Dot(a, half)}.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    float cosine = Dot(a, b);
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    if (cosine > 1.0f - 1e-5f) {
        // So close that the straight blend is exact, and the sines below would lose it.
        return Nlerp(a, b, t);
    }
    float theta = std::acos(cosine);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return Quat{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb}
        .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
    // The turn left over from a to b; atan2 of its parts stays exact for small angles, where
    // acos of the dot product reads anything below about 0.2 degrees as 0.
    Quat d = a.Normalized().Inverse() * b.Normalized();
    float sinHalf = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(d.w)) * kRadToDeg;
}

Quat::AngleLimit::AngleLimit(float degrees) {
    float tangent = std::tan(degrees * kDegToRad * 0.5f);
    halfTangentSquared = tangent * tangent;
}

bool Quat::WithinAngle(Quat a, Quat b, AngleLimit limit) {
    // The turn's half angle compared by its tangent, sin over |cos|: both scale alike with the
    // lengths, so neither rotation needs normalising, and no arc function is called.
    Quat d = a.Inverse() * b;
    return d.x * d.x + d.y * d.y + d.z * d.z < limit.halfTangentSquared * d.w * d.w;
}

Quat Quat::RotateTowards(Quat a, Quat b, float maxDegrees) {
    float angle = Angle(a, b);
    if (angle < kMathEpsilon) {
        return b;
    }
    return Slerp(a, b, std::min(1.0f, maxDegrees / angle));
}

Vec3 Quat::EulerAngles() const {
    Basis b = ToBasis(*this);
    double cosX = CosPitch(b);
    // atan2 keeps the pitch exact near the vertical, where asin loses it.
    double ex = std::atan2(-b.m[1][2], cosX);
    double ez = NearVertical(cosX) ? 0 : std::atan2(b.m[1][0], b.m[1][1]);
    return {Degrees(ex), Degrees(YawRadians(b, cosX)), Degrees(ez)};
}

float Quat::Yaw() const {
    Basis b = ToBasis(*this);
    return Degrees(YawRadians(b, CosPitch(b)));
}

}  // namespace kestrova
