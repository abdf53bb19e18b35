#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshData.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"

namespace kestrova {

class Collider;
class DusmanAI;
class MeshRenderer;
class PhysicsWorld;

// The view cone of a smart enemy. Every `delay` seconds it checks whether the player stands inside
// the cone (nearer than `viewRadius`, less than half of `viewAngle` off the eye's forward axis) and
// is not hidden behind an obstacle on `obstacleMask`; late in every frame it tells the AI through
// `zekiModGorme` and keeps a flat fan mesh of the cone, cut where obstacles block the view, in the
// eye point's local space.
class FieldOfView final : public Component {
    KESTROVA_COMPONENT(FieldOfView)

public:
    // One ray of the fan: whether it met an obstacle, where it ended, how far it went and its
    // world yaw in degrees.
    struct ViewCastInfo {
        bool hit = false;
        Vec3 point;
        float dst = 0;
        float angle = 0;
    };
    // The last points found on either side of an obstacle edge.
    struct EdgeInfo {
        Vec3 pointA;
        Vec3 pointB;
    };

    // One edge being closed in on: the ray it is measured against and the angles between, with
    // the rays' directions at those angles (a halving's direction is their normalised sum).
    struct EdgeSearch {
        ViewCastInfo first;
        float minAngle = 0;
        float maxAngle = 0;
        EdgeInfo edge;
        Vec3 minDirection;
        Vec3 maxDirection;
    };
    // The lists a redraw works in, shared by the engine's cones (ConeWork).
    struct Scratch {
        std::vector<BatchRay> rays;
        std::vector<RaycastHit> hits;
        std::vector<ViewCastInfo> fan;
        std::vector<EdgeSearch> searches;
        std::vector<size_t> edgeBefore;  // the fan ray each edge lies before
        std::vector<float> edgeAngles;
        std::vector<ViewCastInfo> edgeCasts;
    };

    static constexpr float kCheckInterval = 0.2f;     // s between two visibility checks
    static constexpr float kRedrawDistance = 0.005f;  // m the eye moves before the cone is redrawn
    static constexpr float kRedrawAngle = 0.1f;       // degrees it turns before the cone is redrawn

    FieldOfView();
    ~FieldOfView() override;

    void Reflect(Reflector& r) override;
    // Makes the cone mesh, starts the periodic check, finds the AI and the player.
    void Start() override;
    // Counts physics steps: the ray casts see moved obstacles only after one.
    void FixedUpdate() override;
    // Redraws the cone when its shape or place changed, then hands the latest answer to the AI.
    void LateUpdate() override;

    // Repeats forever: waits `delay` seconds of game time, then checks.
    Routine FindTargetsWithDelay(float delay);
    void FindVisibleTargets();
    // Rebuilds the cone mesh.
    void DrawFieldOfView();
    // Direction of a yaw in degrees; relative to the eye's yaw unless `angleIsGlobal`.
    Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;
    ViewCastInfo ViewCast(float globalAngle) const;
    // Halves the angle between two rays `edgeResolveIterations` times to close in on an edge.
    EdgeInfo FindEdge(ViewCastInfo minViewCast, ViewCastInfo maxViewCast) const;

    float viewRadius = 0;
    float viewAngle = 0;     // degrees, full opening
    Ref<Transform> posYeri;  // eye point; when the scene leaves it empty, the child "Dusman"
    uint32_t targetMask = 0;
    uint32_t obstacleMask = 0;
    std::vector<Ref<Transform>> visibleTarget;
    Ref<DusmanAI> dAI;
    float meshResolution = 0;  // rays per degree
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0;
    Ref<MeshRenderer> viewMeshFilter;
    Ref<GameObject> globalTarget;
    Ref<MeshData> viewMesh;  // owned by this component, named "View Mesh"
    Ref<Transform> target;   // the player character "Karakter"
    float distance = 0;

private:
    // A collider within the cone's reach, where it was.
    struct ObstaclePlace {
        ObjectHandle collider;
        Vec3 position;
        Quat rotation;
        bool operator==(const ObstaclePlace&) const = default;
    };
    // What the drawn cone depends on; keys that Matches calls equal give the same mesh.
    struct ConeKey {
        Vec3 eyePosition;
        Quat eyeRotation;
        float viewRadius = 0;
        float viewAngle = 0;
        float meshResolution = 0;
        int edgeResolveIterations = 0;
        float edgeDstThreshold = 0;
        uint32_t obstacleMask = 0;
        size_t staticBuilds = 0;
        uint64_t obstaclesVersion = 0;  // of the list of obstacles within reach
        // The same cone to the eye: the eye within kRedrawDistance and kRedrawAngle of the drawn
        // one (the mesh lies in the eye's space, so closer than that no one sees a difference),
        // everything else exactly the same.
        bool Matches(const ConeKey& drawn) const;
    };

    bool FindEyePoint();
    Scratch& Work() const;
    void FindEdges(std::vector<EdgeSearch>& searches) const;
    Vec3 HalfwayDirection(const EdgeSearch& search, float halfwayAngle) const;
    // Every ray of the fan, at the given world yaws, in order, in one batched query.
    void CastFan(const std::vector<float>& angles, std::vector<ViewCastInfo>& fan) const;
    // The drawn fan's rays: `steps` + 1 of them, `stepAngle` degrees apart.
    void FanRays(float firstAngle, float stepAngle, long steps) const;
    // Casts the work's rays, whose yaws are `angles`.
    void CastRays(const std::vector<float>& angles, std::vector<ViewCastInfo>& fan) const;
    // Casts the work's rays, the drawn fan's, into the work's fan, and lists its edge searches
    // between neighbouring rays on the way.
    void CastDrawnFan(float firstAngle, float stepAngle) const;
    ViewCastInfo Cast(const BatchRay& ray, const RaycastHit& hit, float angle) const;
    const std::vector<RaycastHit>& CastWorkRays() const;
    Vec3 EyeOrigin() const;
    void ConePoints(const std::vector<ViewCastInfo>& fan, const Transform& eye,
                    std::vector<Vec3>& positions) const;
    void BuildMesh(const Transform& eye);
    static Vec3 FanNormal(const Transform& eye);
    ConeKey CurrentKey();
    // The version of the list of obstacles within reach, and their places: it goes up whenever the
    // list differs from the one before.
    uint64_t ObstaclesWithinReach(const PhysicsWorld& physics, Vec3 eyePosition);
    void DrawCone(const ConeKey& key);
    bool SeenByACamera() const;
    bool DueForRedraw() const;
    float EyeYaw() const;
    void Fail(const std::string& why);

    std::unique_ptr<MeshData> mesh_;
    mutable Scratch* work_ = nullptr;  // the engine's ConeWork lists, looked up once
    ConeKey drawnKey_;
    std::vector<Collider*> nearby_;  // scratch of ObstaclesWithinReach
    // The obstacles within reach as last listed, with the mask and its PhysicsWorld::LayerChanges
    // then: while those stay the same, so does the list.
    std::vector<ObstaclePlace> listed_;
    std::vector<ObstaclePlace> listing_;  // scratch: the list being made
    uint64_t listedVersion_ = 0;
    uint64_t listedChanges_ = 0;
    uint32_t listedMask_ = 0;
    bool listedOnce_ = false;
    bool drawn_ = false;
    // Physics steps so far, the count at the last drawing, and whether that drawing followed a
    // change the ray casts may not have seen yet (an obstacle moved since the last step).
    uint64_t physicsSteps_ = 0;
    uint64_t drawnAtStep_ = 0;
    bool awaitingStep_ = false;
    bool broken_ = false;
};

template <>
struct FieldTraits<FieldOfView::ViewCastInfo> {
    static constexpr const char* kName = "ViewCastInfo";
    static bool Read(FieldOfView::ViewCastInfo& f, const Json& v, ReflectContext& ctx, std::string& error);
    static Json Write(const FieldOfView::ViewCastInfo& f, const ReflectContext& ctx);
};

template <>
struct FieldTraits<FieldOfView::EdgeInfo> {
    static constexpr const char* kName = "EdgeInfo";
    static bool Read(FieldOfView::EdgeInfo& f, const Json& v, ReflectContext& ctx, std::string& error);
    static Json Write(const FieldOfView::EdgeInfo& f, const ReflectContext& ctx);
};

}  // namespace kestrova
