#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/math/Vec3.h"
#include "platform/render/Frustum.h"

namespace kestrova {

class Camera;
class Engine;

// Whether any enabled camera can see a place this frame, for work that only matters when drawn
// (a view cone's mesh). The cameras' frustums are worked out once per frame, on the first question.
class CameraVisibility final : public EngineModule {
public:
    explicit CameraVisibility(Engine& engine) : engine_(engine) {}

    // False only when the sphere lies wholly outside every enabled camera's view.
    bool SphereVisible(Vec3 centre, float radius);
    // How far the nearest enabled camera is from the point; infinite without a camera.
    float NearestCameraDistance(Vec3 point);
    // Every how many frames work that is only seen (a figure's pose, a view cone) needs doing
    // at the point: 1 within kFullDetailDistance of a camera, 2 within twice that, 3 beyond,
    // where a frame's change is a pixel or two on screen. 1 without a camera: nothing to judge by.
    int DetailInterval(Vec3 point);

    static constexpr float kFullDetailDistance = 30;

    // Cameras join while enabled on an active object (their OnEnable and OnDisable).
    void Add(const Camera& camera);
    void Remove(const Camera& camera);

private:
    void GatherOncePerFrame();

    Engine& engine_;
    std::vector<const Camera*> cameras_;
    std::vector<Frustum> frustums_;
    std::vector<Vec3> positions_;
    uint64_t gatheredFrame_ = UINT64_MAX;
};

}  // namespace kestrova
