#include "platform/physics/EmbreeScene.h"

#include <btBulletCollisionCommon.h>
#include <embree3/rtcore.h>

#include <cmath>
#include <cstddef>

namespace kestrova {

namespace {

// Bullet's ray-triangle test counts a point up to 1e-4 of the triangle's height over an edge
// outside that edge (so a ray along a box's edge hits it). Growing every triangle about its
// centre by kGrowth moves each edge out by kGrowth / 3 of that height, comfortably more, so
// Embree offers every triangle Bullet could hit.
constexpr float kGrowth = 1e-3f;

// Embree hands the filter its own context; ours travels behind it.
struct FilterContext {
    RTCIntersectContext base;
    const std::vector<Vec3>* corners;
    btVector3 from;
    btVector3 to;
    EmbreeScene::TriangleFilter filter;
    const void* user;
    bool found = false;
    EmbreeScene::Hit best;
};

// btTriangleRaycastCallback::processTriangle's arithmetic, step for step (the same float
// operations in the same order give the same answers): the fraction along from-to where the
// segment crosses the triangle's plane, the point inside the triangle with Bullet's tolerance.
bool BulletTriangleHit(const FilterContext& c, unsigned triangle, btScalar& fraction, btVector3& normal) {
    const Vec3* corner = &(*c.corners)[3 * static_cast<size_t>(triangle)];
    btVector3 vert0(corner[0].x, corner[0].y, corner[0].z);
    btVector3 vert1(corner[1].x, corner[1].y, corner[1].z);
    btVector3 vert2(corner[2].x, corner[2].y, corner[2].z);
    btVector3 v10 = vert1 - vert0;
    btVector3 v20 = vert2 - vert0;
    btVector3 triangleNormal = v10.cross(v20);
    const btScalar dist = vert0.dot(triangleNormal);
    btScalar distA = triangleNormal.dot(c.from);
    distA -= dist;
    btScalar distB = triangleNormal.dot(c.to);
    distB -= dist;
    if (distA * distB >= btScalar(0)) {
        return false;
    }
    const btScalar projLength = distA - distB;
    const btScalar distance = distA / projLength;
    btScalar edgeTolerance = triangleNormal.length2();
    edgeTolerance *= btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(c.from, c.to, distance);
    btVector3 v0p = vert0 - point;
    btVector3 v1p = vert1 - point;
    btVector3 cp0 = v0p.cross(v1p);
    if (cp0.dot(triangleNormal) < edgeTolerance) {
        return false;
    }
    btVector3 v2p = vert2 - point;
    btVector3 cp1 = v1p.cross(v2p);
    if (cp1.dot(triangleNormal) < edgeTolerance) {
        return false;
    }
    btVector3 cp2 = v2p.cross(v0p);
    if (cp2.dot(triangleNormal) < edgeTolerance) {
        return false;
    }
    triangleNormal.normalize();
    normal = distA <= btScalar(0) ? -triangleNormal : triangleNormal;
    fraction = distance;
    return true;
}

// Keeps the nearest candidate that Bullet's test and the caller's filter accept; Embree goes on
// past the others.
void Filter(const RTCFilterFunctionNArguments* args) {
    auto* context = reinterpret_cast<FilterContext*>(args->context);
    for (unsigned i = 0; i < args->N; ++i) {
        if (args->valid[i] == 0) {
            continue;
        }
        unsigned triangle = RTCHitN_primID(args->hit, args->N, i);
        btScalar fraction = 0;
        btVector3 normal;
        bool accepted = BulletTriangleHit(*context, triangle, fraction, normal) &&
                        (!context->found || fraction < context->best.fraction) &&
                        (!context->filter || context->filter(context->user, triangle));
        if (!accepted) {
            args->valid[i] = 0;
            continue;
        }
        context->found = true;
        context->best.fraction = fraction;
        context->best.normal = {normal.x(), normal.y(), normal.z()};
        context->best.triangle = triangle;
    }
}

std::string DeviceError(RTCDevice device, const char* what) {
    return std::string("Embree: ") + what + " failed (error " + std::to_string(rtcGetDeviceError(device)) +
           ")";
}

}  // namespace

EmbreeScene::EmbreeScene() = default;

EmbreeScene::~EmbreeScene() {
    Clear();
    if (device_) {
        rtcReleaseDevice(device_);
    }
}

bool EmbreeScene::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                        std::string& error) {
    Clear();
    size_t triangles = indices.size() / 3;
    if (triangles == 0) {
        return true;
    }
    if (!device_) {
        // One build thread: level meshes are small, and the game's frame stays on one core.
        device_ = rtcNewDevice("threads=1");
        if (!device_) {
            error = "Embree: no device could be made";
            return false;
        }
    }
    RTCGeometry geometry = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    if (!geometry) {
        error = DeviceError(device_, "making the triangle geometry");
        return false;
    }
    // Each triangle gets vertices of its own, pushed out from its centre by kGrowth.
    auto* v = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * triangles));
    auto* t = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
    if (!v || !t) {
        error = DeviceError(device_, "allocating the mesh buffers");
        rtcReleaseGeometry(geometry);
        return false;
    }
    for (size_t i = 0; i < triangles * 3; i += 3) {
        Vec3 corners[3];
        for (size_t k = 0; k < 3; ++k) {
            corners[k] = vertices[static_cast<size_t>(indices[i + k])];
        }
        Vec3 centre = (corners[0] + corners[1] + corners[2]) * (1.0f / 3);
        for (size_t k = 0; k < 3; ++k) {
            Vec3 grown = centre + (corners[k] - centre) * (1 + kGrowth);
            v[3 * (i + k)] = grown.x;
            v[3 * (i + k) + 1] = grown.y;
            v[3 * (i + k) + 2] = grown.z;
            t[i + k] = static_cast<unsigned>(i + k);
        }
    }
    corners_.clear();
    corners_.reserve(3 * triangles);
    for (size_t i = 0; i < triangles * 3; ++i) {
        corners_.push_back(vertices[static_cast<size_t>(indices[i])]);
    }
    rtcCommitGeometry(geometry);
    scene_ = rtcNewScene(device_);
    rtcSetSceneFlags(scene_, RTC_SCENE_FLAG_ROBUST | RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
    rtcSetSceneBuildQuality(scene_, RTC_BUILD_QUALITY_HIGH);
    rtcAttachGeometry(scene_, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene_);
    if (rtcGetDeviceError(device_) != RTC_ERROR_NONE) {
        error = DeviceError(device_, "building the scene");
        Clear();
        return false;
    }
    return true;
}

void EmbreeScene::Clear() {
    if (scene_) {
        rtcReleaseScene(scene_);
        scene_ = nullptr;
    }
    corners_.clear();
}

bool EmbreeScene::Intersect(Vec3 from, Vec3 to, TriangleFilter filter, const void* user, Hit& hit) const {
    if (!scene_) {
        return false;
    }
    Vec3 along = to - from;
    float length = along.Length();
    if (!(length > 0)) {
        return false;
    }
    Vec3 unit = along * (1 / length);
    FilterContext context;
    rtcInitIntersectContext(&context.base);
    context.base.filter = &Filter;
    context.corners = &corners_;
    context.from = btVector3(from.x, from.y, from.z);
    context.to = btVector3(to.x, to.y, to.z);
    context.filter = filter;
    context.user = user;
    RTCRayHit query;
    query.ray.org_x = from.x;
    query.ray.org_y = from.y;
    query.ray.org_z = from.z;
    query.ray.dir_x = unit.x;
    query.ray.dir_y = unit.y;
    query.ray.dir_z = unit.z;
    // A little past both ends: Bullet's test decides the ends themselves.
    query.ray.tnear = 0;
    query.ray.tfar = length * (1 + 1e-5f) + 1e-5f;
    query.ray.time = 0;
    query.ray.mask = ~0u;
    query.ray.id = 0;
    query.ray.flags = 0;
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.primID = RTC_INVALID_GEOMETRY_ID;
    query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(scene_, &context.base, &query);
    if (!context.found) {
        return false;
    }
    hit = context.best;
    return true;
}

}  // namespace kestrova
