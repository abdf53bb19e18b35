#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/math/CameraView.h"
#include "platform/math/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/RenderStats.h"

namespace kestrova {

class MeshCache;
struct GpuMesh;
struct FrameScene;

// The sun's depth map, fitted around what one camera sees out to a distance. Needs a current
// context for its whole life.
class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(std::string& error);
    // Draws the shadow casters of `scene` seen from the sun (rotation `sun`, shining along its
    // forward axis) into a size x size map covering `camera` out to `distance` units. Casters of
    // one mesh are drawn together unless `batch` is false.
    void Draw(const FrameScene& scene, const CameraView& camera, Quat sun, float distance, int size,
              MeshCache& meshes, uint64_t frame, bool batch, RenderStats& stats);

    // World to shadow-map clip space of the last Draw.
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    GLuint DepthTexture() const { return depthTexture_; }
    // One texel in the map's [0, 1] coordinates.
    float Texel() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0; }

private:
    bool Ensure(int size);
    Mat4 FitLight(const CameraView& camera, Quat sun, float distance) const;
    // The casters inside the light's view, grouped by mesh, into casters_ and the instance stream.
    void CollectCasters(const FrameScene& scene, MeshCache& meshes, uint64_t frame);

    GlProgram program_;
    GLint lightViewProjectionUniform_ = -1;
    GLuint framebuffer_ = 0;
    GLuint depthTexture_ = 0;
    int size_ = 0;
    Mat4 lightViewProjection_;
    std::vector<const GpuMesh*> casters_;  // in the order of the instance stream
    std::vector<InstanceData> instanceData_;
    InstanceBuffer instances_;
};

}  // namespace kestrova
