#include "enemies/FieldOfView.h"

#include <cmath>
#include <cstdlib>

#include "enemies/ConeWork.h"
#include "enemies/DusmanAI.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/CameraVisibility.h"
#include "platform/render/MeshRenderer.h"

namespace kestrova {

namespace {

// The squared length is compared, so the limit is a length of 1e-5. A zero vector also stands for
// "no point found" in an EdgeInfo, which ConePoints tests with this.
bool IsZeroPoint(Vec3 p) {
    return p.LengthSquared() < 1e-10f;
}

// Unit vector, or zero when shorter than 1e-5.
Vec3 Direction(Vec3 v) {
    float length = v.Length();
    return length < 1e-5f ? Vec3::Zero() : v / length;
}

const Quat::AngleLimit kRedrawTurn(FieldOfView::kRedrawAngle);

}  // namespace

FieldOfView::FieldOfView() = default;
FieldOfView::~FieldOfView() = default;

void FieldOfView::Reflect(Reflector& r) {
    r.Field("viewRadius", viewRadius);
    r.Field("viewAngle", viewAngle);
    r.Field("posYeri", posYeri);
    r.Field("targetMask", targetMask);
    r.Field("obstacleMask", obstacleMask);
    r.Field("visibleTarget", visibleTarget);
    r.Field("dAI", dAI);
    r.Field("meshResolution", meshResolution);
    r.Field("edgeResolveIterations", edgeResolveIterations);
    r.Field("edgeDstThreshold", edgeDstThreshold);
    r.Field("viewMeshFilter", viewMeshFilter);
    r.Field("globalTarget", globalTarget);
    r.Field("viewMesh", viewMesh);
    r.Field("target", target);
    r.Field("distance", distance);
    r.Method("FindTargetsWithDelay", &FieldOfView::FindTargetsWithDelay);
    r.Method("FindVisibleTargets", &FieldOfView::FindVisibleTargets);
    r.Method("DrawFieldOfView", &FieldOfView::DrawFieldOfView);
    r.Method("DirFromAngle", &FieldOfView::DirFromAngle);
    r.Method("ViewCast", &FieldOfView::ViewCast);
    r.Method("FindEdge", &FieldOfView::FindEdge);
}

void FieldOfView::Start() {
    // Remembered so that LateUpdate skips the drawing; the periodic check still starts and copes
    // with a missing eye by itself.
    broken_ = !FindEyePoint();
    mesh_ = std::make_unique<MeshData>("View Mesh");
    // mesh_ owns the mesh, while viewMesh and the renderer only refer to it, so it has to live as
    // long as they use it.
    viewMesh = mesh_.get();
    if (MeshRenderer* holder = viewMeshFilter.Get()) {
        holder->mesh = viewMesh;
    } else {
        Fail("viewMeshFilter is empty, so the cone has no mesh holder to be drawn in");
    }
    // The routine waits before its first check, so the AI and the player may be looked up after it
    // is started.
    StartRoutine(FindTargetsWithDelay(kCheckInterval));
    dAI = Owner().GetComponent<DusmanAI>();
    // The player is looked up just this once. If he is not in the scene yet, target keeps its
    // scene value.
    if (GameObject* player = GetEngine().Find("Karakter")) {
        target = &player->GetTransform();
    }
}

bool FieldOfView::FindEyePoint() {
    // An eye point set in the scene wins over the child.
    if (!posYeri) {
        posYeri = GetTransform().Find("Dusman");
    }
    if (!posYeri) {
        Fail("no eye point: posYeri is empty and there is no child \"Dusman\", so the cone sees nothing");
        return false;
    }
    return true;
}

void FieldOfView::FixedUpdate() {
    ++physicsSteps_;
}

void FieldOfView::LateUpdate() {
    if (!broken_ && viewMeshFilter && SeenByACamera() && DueForRedraw()) {
        ConeKey key = CurrentKey();
        bool changed = !drawn_ || !key.Matches(drawnKey_);
        bool catchUp = awaitingStep_ && physicsSteps_ != drawnAtStep_;
        if (changed || catchUp) {
            // The rays see obstacles where the last physics step left them; an eye that moved
            // sees from its new place at once.
            bool obstaclesMoved = !drawn_ || key.obstaclesVersion != drawnKey_.obstaclesVersion;
            DrawCone(key);
            awaitingStep_ = obstaclesMoved;
        }
    }
    if (DusmanAI* ai = dAI.Get()) {
        ai->zekiModGorme = globalTarget.Get() != nullptr;
    }
}

// The delay is taken by value, so it lives in the routine's own frame across the waits.
Routine FieldOfView::FindTargetsWithDelay(float delay) {
    while (true) {
        co_await WaitSeconds{delay};
        FindVisibleTargets();
    }
}

void FieldOfView::FindVisibleTargets() {
    // Both results are emptied first, so every early return below means "not seen".
    visibleTarget.clear();
    globalTarget = nullptr;
    Transform* eye = posYeri.Get();
    Transform* player = target.Get();
    PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    if (!eye || !player) {
        return;
    }
    Vec3 playerPosition = player->Position();
    // Measured from this object, while the angle and the ray below start at the eye. It is stored
    // before the range test, so it is also current for a player out of range.
    distance = Vec3::Distance(GetTransform().Position(), playerPosition);
    if (distance >= viewRadius) {
        return;
    }
    Vec3 direction = Direction(playerPosition - eye->Position());
    // The angle is taken in three dimensions, so a height difference counts too. With a viewAngle
    // of 90 the limit is 45 degrees: 44 passes, 45 does not.
    if (Vec3::Angle(eye->Forward(), direction) >= viewAngle / 2) {
        return;
    }
    // The ray reaches as far as a point one unit above the player's feet.
    float reach = Vec3::Distance(eye->Position(), playerPosition + Vec3{0, 1, 0});
    RaycastHit hit;
    // With no physics world, or with the player exactly at the eye, no ray is cast and the player
    // counts as seen.
    if (physics && !IsZeroPoint(direction) &&
        physics->Raycast(eye->Position(), direction, hit, reach, obstacleMask, TriggerQuery::kIgnore)) {
        return;
    }
    visibleTarget.push_back(player);
    globalTarget = &player->Owner();
}

// Yaw 0 points along +z and yaw 90 along +x; y stays 0, which keeps the fan flat. For an eye yaw
// of 60, a relative angle of 30 becomes 90 and gives about (1, 0, 0).
Vec3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
    if (!angleIsGlobal) {
        angleInDegrees += EyeYaw();
    }
    float radians = angleInDegrees * kDegToRad;
    return {std::sin(radians), 0, std::cos(radians)};
}

FieldOfView::ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    std::vector<ViewCastInfo> fan;
    CastFan({globalAngle}, fan);
    return fan.front();
}

FieldOfView::EdgeInfo FieldOfView::FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const {
    std::vector<EdgeSearch> searches{{minViewCast,
                                      minViewCast.angle,
                                      maxViewCast.angle,
                                      {},
                                      DirFromAngle(minViewCast.angle, true),
                                      DirFromAngle(maxViewCast.angle, true)}};
    FindEdges(searches);
    return searches.front().edge;
}

// Every edge's search halves its angle at the same pace, so each halving asks one batch of rays
// for all the edges of the fan.
void FieldOfView::FindEdges(std::vector<EdgeSearch>& searches) const {
    Scratch& work = Work();
    std::vector<float>& angles = work.edgeAngles;
    std::vector<BatchRay>& rays = work.rays;
    angles.resize(searches.size());
    rays.resize(searches.size());
    Vec3 origin = EyeOrigin();
    for (int i = 0; i < edgeResolveIterations && !searches.empty(); ++i) {
        for (size_t e = 0; e < searches.size(); ++e) {
            const EdgeSearch& search = searches[e];
            angles[e] = (search.minAngle + search.maxAngle) / 2;
            rays[e] = {origin, HalfwayDirection(search, angles[e]), viewRadius};
        }
        CastRays(angles, work.edgeCasts);
        for (size_t e = 0; e < searches.size(); ++e) {
            EdgeSearch& search = searches[e];
            const ViewCastInfo& cast = work.edgeCasts[e];
            // Always measured against the first ray, not the latest one.
            bool sameSide =
                cast.hit == search.first.hit && !(std::abs(search.first.dst - cast.dst) > edgeDstThreshold);
            if (sameSide) {
                search.minAngle = angles[e];
                search.minDirection = rays[e].direction;
                search.edge.pointA = cast.point;
            } else {
                search.maxAngle = angles[e];
                search.maxDirection = rays[e].direction;
                search.edge.pointB = cast.point;
            }
        }
    }
}

// Between neighbouring rays the normalised sum of their directions, without a sine and a
// cosine; searches far apart (a caller's FindEdge) turn the halfway angle into a direction.
Vec3 FieldOfView::HalfwayDirection(const EdgeSearch& search, float halfwayAngle) const {
    if (Vec3::Dot(search.minDirection, search.maxDirection) > 0) {
        return (search.minDirection + search.maxDirection).Normalized();
    }
    return DirFromAngle(halfwayAngle, true);
}

void FieldOfView::DrawFieldOfView() {
    // Draws without comparing keys, but DrawCone records this key, so LateUpdate compares against
    // this drawing.
    DrawCone(CurrentKey());
}

void FieldOfView::DrawCone(const ConeKey& key) {
    drawnKey_ = key;
    drawnAtStep_ = physicsSteps_;
    drawn_ = true;
    if (!posYeri || !mesh_) {
        return;
    }
    long steps = std::lrint(viewAngle * meshResolution);
    if (steps < 1) {
        // A cone of no steps has no rays to draw; the scene is expected to give at least one.
        mesh_->Clear();
        return;
    }
    float stepAngle = viewAngle / static_cast<float>(steps);
    float firstAngle = EyeYaw() - viewAngle / 2;
    FanRays(firstAngle, stepAngle, steps);
    CastDrawnFan(firstAngle, stepAngle);
    Scratch& work = Work();
    FindEdges(work.searches);
    const Transform& eye = *posYeri.Get();
    ConePoints(work.fan, eye, mesh_->positions);
    BuildMesh(eye);
}

// Each ray of the fan is the one before it turned by one step: a few products instead of a sine
// and a cosine per ray, drifting by well under a millimetre across the fan.
void FieldOfView::FanRays(float firstAngle, float stepAngle, long steps) const {
    Scratch& work = Work();
    Vec3 origin = EyeOrigin();
    float sine = std::sin(firstAngle * kDegToRad);
    float cosine = std::cos(firstAngle * kDegToRad);
    float stepSine = std::sin(stepAngle * kDegToRad);
    float stepCosine = std::cos(stepAngle * kDegToRad);
    size_t count = static_cast<size_t>(steps) + 1;
    work.rays.resize(count);
    for (size_t i = 0; i < count; ++i) {
        work.rays[i] = {origin, {sine, 0, cosine}, viewRadius};
        float turnedSine = sine * stepCosine + cosine * stepSine;
        cosine = cosine * stepCosine - sine * stepSine;
        sine = turnedSine;
    }
}

void FieldOfView::CastFan(const std::vector<float>& angles, std::vector<ViewCastInfo>& fan) const {
    Vec3 origin = EyeOrigin();
    std::vector<BatchRay>& rays = Work().rays;
    rays.clear();
    for (float angle : angles) {
        rays.push_back({origin, DirFromAngle(angle, true), viewRadius});
    }
    CastRays(angles, fan);
}

void FieldOfView::CastRays(const std::vector<float>& angles, std::vector<ViewCastInfo>& fan) const {
    const std::vector<BatchRay>& rays = Work().rays;
    const std::vector<RaycastHit>& hits = CastWorkRays();
    fan.resize(rays.size());
    for (size_t i = 0; i < rays.size(); ++i) {
        fan[i] = Cast(rays[i], hits[i], angles[i]);
    }
}

// An edge lies between neighbouring rays where one hits and the other does not, or where both
// hit at distances further apart than edgeDstThreshold.
void FieldOfView::CastDrawnFan(float firstAngle, float stepAngle) const {
    Scratch& work = Work();
    const std::vector<BatchRay>& rays = work.rays;
    const std::vector<RaycastHit>& hits = CastWorkRays();
    std::vector<ViewCastInfo>& fan = work.fan;
    fan.resize(rays.size());
    work.searches.clear();
    work.edgeBefore.clear();
    for (size_t i = 0; i < rays.size(); ++i) {
        fan[i] = Cast(rays[i], hits[i], firstAngle + stepAngle * static_cast<float>(i));
        if (i == 0) {
            continue;
        }
        const ViewCastInfo& previous = fan[i - 1];
        const ViewCastInfo& current = fan[i];
        bool farApart = std::abs(previous.dst - current.dst) > edgeDstThreshold;
        if (previous.hit != current.hit || (previous.hit && current.hit && farApart)) {
            work.searches.push_back(
                {previous, previous.angle, current.angle, {}, rays[i - 1].direction, rays[i].direction});
            work.edgeBefore.push_back(i);
        }
    }
}

// The work's rays' hits, one per ray: a null collider where a ray meets nothing.
const std::vector<RaycastHit>& FieldOfView::CastWorkRays() const {
    Scratch& work = Work();
    work.hits.clear();
    if (const PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>()) {
        physics->RaycastBatch(work.rays, work.hits, obstacleMask, TriggerQuery::kIgnore);
    }
    work.hits.resize(work.rays.size());
    return work.hits;
}

FieldOfView::ViewCastInfo FieldOfView::Cast(const BatchRay& ray, const RaycastHit& hit, float angle) const {
    bool blocked = hit.collider != nullptr;
    return {blocked, blocked ? hit.point : ray.origin + ray.direction * viewRadius,
            blocked ? hit.distance : viewRadius, angle};
}

FieldOfView::Scratch& FieldOfView::Work() const {
    if (!work_) {
        work_ = &ConeWork::Of(GetEngine());
    }
    return *work_;
}

Vec3 FieldOfView::EyeOrigin() const {
    const Transform* eye = posYeri.Get();
    return eye ? eye->Position() : GetTransform().Position();
}

// The apex, then the fan's end points in order with the two points found around every listed
// edge, each in the eye's space.
void FieldOfView::ConePoints(const std::vector<ViewCastInfo>& fan, const Transform& eye,
                             std::vector<Vec3>& positions) const {
    const Scratch& work = Work();
    const Transform::ToLocalMap toEye = eye.ToLocal();
    // Room for every point first, then stores by index: a crowd's cones write their meshes every
    // frame or two, and a growth check per point cost more than the mapping.
    positions.resize(1 + fan.size() + 2 * work.searches.size());
    Vec3* out = positions.data();
    *out++ = Vec3::Zero();
    size_t next = 0;
    for (size_t i = 0; i < fan.size(); ++i) {
        if (next < work.searches.size() && work.edgeBefore[next] == i) {
            const EdgeInfo& edge = work.searches[next++].edge;
            if (!IsZeroPoint(edge.pointA)) {
                *out++ = toEye.Apply(edge.pointA);
            }
            if (!IsZeroPoint(edge.pointB)) {
                *out++ = toEye.Apply(edge.pointB);
            }
        }
        *out++ = toEye.Apply(fan[i].point);
    }
    positions.resize(static_cast<size_t>(out - positions.data()));
}

// Only the positions change from one drawing to the next as a rule: the triangles depend on the
// point count alone and the normal on the eye's tilt, so those are written when they differ,
// and a new point count only trims or extends them (every triangle and normal keeps its value).
void FieldOfView::BuildMesh(const Transform& eye) {
    const std::vector<Vec3>& positions = mesh_->positions;
    mesh_->uvs.clear();
    std::vector<uint32_t>& indices = mesh_->indices;
    uint32_t triangles = positions.size() < 2 ? 0 : static_cast<uint32_t>(positions.size() - 2);
    auto kept = static_cast<uint32_t>(indices.size() / 3);
    indices.resize(3 * static_cast<size_t>(triangles));
    for (uint32_t k = kept; k < triangles; ++k) {
        indices[3 * k] = 0;
        indices[3 * k + 1] = k + 1;
        indices[3 * k + 2] = k + 2;
    }
    Vec3 normal = FanNormal(eye);
    std::vector<Vec3>& normals = mesh_->normals;
    if (!normals.empty() && normals.front() != normal) {
        normals.clear();
    }
    normals.resize(positions.size(), normal);
    ++mesh_->version;
}

// Every ray runs level from the eye and the fan turns left to right seen from above, so the fan
// faces the world's up: in the eye's space that is up turned back and scaled as normals are (the
// same normal smoothing over the triangles gives, without summing them).
Vec3 FieldOfView::FanNormal(const Transform& eye) {
    Vec3 scale = eye.LossyScale();
    Vec3 normal = Vec3::Scale(eye.Rotation().Inverse() * Vec3::Up(), scale);
    return (scale.x * scale.y * scale.z < 0 ? -normal : normal).Normalized();
}

// Obstacles that move within reach (a door, a crate, another soldier) change the cone as much as
// the eye does, so their places are part of the key.
FieldOfView::ConeKey FieldOfView::CurrentKey() {
    ConeKey key;
    const Transform* eye = posYeri.Get();
    if (eye) {
        key.eyePosition = eye->Position();
        key.eyeRotation = eye->Rotation();
    }
    key.viewRadius = viewRadius;
    key.viewAngle = viewAngle;
    key.meshResolution = meshResolution;
    key.edgeResolveIterations = edgeResolveIterations;
    key.edgeDstThreshold = edgeDstThreshold;
    key.obstacleMask = obstacleMask;
    const PhysicsWorld* physics = GetEngine().GetModule<PhysicsWorld>();
    if (!physics || !eye) {
        return key;
    }
    key.staticBuilds = physics->StaticGeometryBuilds();
    key.obstaclesVersion = ObstaclesWithinReach(*physics, eye->Position());
    return key;
}

uint64_t FieldOfView::ObstaclesWithinReach(const PhysicsWorld& physics, Vec3 eyePosition) {
    // Only a change in the physics world tells the cone something its eye's place does not: while
    // nothing there changed, the list stands even for an eye that moved (that eye redraws anyway,
    // and a list from the new place tells the next change apart just as well).
    uint64_t changes = physics.LayerChanges(obstacleMask);
    if (listedOnce_ && changes == listedChanges_ && obstacleMask == listedMask_) {
        return listedVersion_;
    }
    listedOnce_ = true;
    listedChanges_ = changes;
    listedMask_ = obstacleMask;
    // The merged level geometry is followed by its build count in the key.
    physics.OverlapSphere(eyePosition, viewRadius, nearby_, obstacleMask, TriggerQuery::kIgnore,
                          OverlapScope::kOutsideStaticGeometry);
    listing_.clear();
    for (const Collider* collider : nearby_) {
        const Transform& t = collider->GetTransform();
        listing_.push_back({collider->Handle(), t.Position(), t.Rotation()});
    }
    if (!(listing_ == listed_)) {
        listed_.swap(listing_);
        ++listedVersion_;
    }
    return listedVersion_;
}

bool FieldOfView::ConeKey::Matches(const ConeKey& drawn) const {
    return (eyePosition - drawn.eyePosition).LengthSquared() < kRedrawDistance * kRedrawDistance &&
           Quat::WithinAngle(eyeRotation, drawn.eyeRotation, kRedrawTurn) && viewRadius == drawn.viewRadius &&
           viewAngle == drawn.viewAngle && meshResolution == drawn.meshResolution &&
           edgeResolveIterations == drawn.edgeResolveIterations &&
           edgeDstThreshold == drawn.edgeDstThreshold && obstacleMask == drawn.obstacleMask &&
           staticBuilds == drawn.staticBuilds && obstaclesVersion == drawn.obstaclesVersion;
}

// A cone no camera can see is not redrawn; it catches up, by its key, once one can.
bool FieldOfView::SeenByACamera() const {
    CameraVisibility* cameras = GetEngine().GetModule<CameraVisibility>();
    const Transform* eye = posYeri.Get();
    // The sphere around the eye encloses every ray of the fan. When there is no visibility module
    // or no eye the cone counts as seen, so drawing is not held back.
    return !cameras || !eye || cameras->SphereVisible(eye->Position(), viewRadius);
}

// A far cone redraws on every second or third frame while it changes; cones of one distance
// band take their frames in turn, by object id, so a crowd spreads its redraws over the frames.
bool FieldOfView::DueForRedraw() const {
    CameraVisibility* cameras = GetEngine().GetModule<CameraVisibility>();
    const Transform* eye = posYeri.Get();
    if (!cameras || !eye || !drawn_) {
        return true;
    }
    return GetEngine().GetTime().IsTurnOf(Owner().Id(), cameras->DetailInterval(eye->Position()));
}

float FieldOfView::EyeYaw() const {
    const Transform* eye = posYeri.Get();
    return eye ? eye->Rotation().Yaw() : 0;
}

void FieldOfView::Fail(const std::string& why) {
    GetEngine().GetLog().Error("FieldOfView on \"" + Owner().Name() + "\": " + why);
}

bool FieldTraits<FieldOfView::ViewCastInfo>::Read(FieldOfView::ViewCastInfo& f, const Json& v,
                                                  ReflectContext& ctx, std::string& error) {
    if (!v.is_object()) {
        error = "expected {\"hit\", \"point\", \"dst\", \"angle\"}";
        return false;
    }
    // Read into a local first, so a member that fails to parse leaves f untouched. Absent keys
    // fall back to false or zero and are not an error.
    FieldOfView::ViewCastInfo read;
    bool ok = FieldTraits<bool>::Read(read.hit, v.value("hit", Json(false)), ctx, error) &&
              FieldTraits<Vec3>::Read(read.point, v.value("point", Json::array({0, 0, 0})), ctx, error) &&
              FieldTraits<float>::Read(read.dst, v.value("dst", Json(0)), ctx, error) &&
              FieldTraits<float>::Read(read.angle, v.value("angle", Json(0)), ctx, error);
    if (ok) {
        f = read;
    }
    return ok;
}

// Uses the same keys as Read, so what is written can be read back.
Json FieldTraits<FieldOfView::ViewCastInfo>::Write(const FieldOfView::ViewCastInfo& f,
                                                   const ReflectContext& ctx) {
    return {{"hit", f.hit},
            {"point", FieldTraits<Vec3>::Write(f.point, ctx)},
            {"dst", f.dst},
            {"angle", f.angle}};
}

bool FieldTraits<FieldOfView::EdgeInfo>::Read(FieldOfView::EdgeInfo& f, const Json& v, ReflectContext& ctx,
                                              std::string& error) {
    if (!v.is_object()) {
        error = "expected {\"pointA\", \"pointB\"}";
        return false;
    }
    // Follows the same rule as above: f changes only when both points were read.
    FieldOfView::EdgeInfo read;
    bool ok = FieldTraits<Vec3>::Read(read.pointA, v.value("pointA", Json::array({0, 0, 0})), ctx, error) &&
              FieldTraits<Vec3>::Read(read.pointB, v.value("pointB", Json::array({0, 0, 0})), ctx, error);
    if (ok) {
        f = read;
    }
    return ok;
}

Json FieldTraits<FieldOfView::EdgeInfo>::Write(const FieldOfView::EdgeInfo& f, const ReflectContext& ctx) {
    return {{"pointA", FieldTraits<Vec3>::Write(f.pointA, ctx)},
            {"pointB", FieldTraits<Vec3>::Write(f.pointB, ctx)}};
}

}  // namespace kestrova
