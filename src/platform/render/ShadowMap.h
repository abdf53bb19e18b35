#pragma once

#include <GLES3/gl3.h>

#include <string>

#include "platform/math/CameraView.h"
#include "platform/math/Mat4.h"
#include "platform/render/GlProgram.h"
#include "platform/render/RenderStats.h"

namespace kestrova {

class MeshCache;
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
    // forward axis) into a size x size map covering `camera` out to `distance` units.
    void Draw(const FrameScene& scene, const CameraView& camera, Quat sun, float distance, int size,
              MeshCache& meshes, uint64_t frame, RenderStats& stats);

    // World to shadow-map clip space of the last Draw.
    const Mat4& LightViewProjection() const { return lightViewProjection_; }
    GLuint DepthTexture() const { return depthTexture_; }
    // One texel in the map's [0, 1] coordinates.
    float Texel() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0; }

private:
    bool Ensure(int size);
    Mat4 FitLight(const CameraView& camera, Quat sun, float distance) const;

    GlProgram program_;
    GLint modelViewProjection_ = -1;
    GLuint framebuffer_ = 0;
    GLuint depthTexture_ = 0;
    int size_ = 0;
    Mat4 lightViewProjection_;
};

}  // namespace kestrova
