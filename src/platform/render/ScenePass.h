#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/math/CameraView.h"
#include "platform/math/Color.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/GlProgram.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderStats.h"

namespace kestrova {

class MeshCache;
class TextureCache;
struct DrawItem;
struct FrameScene;

// Light and atmosphere shared by every camera of a frame.
struct FrameLighting {
    Vec3 sunDirection;  // unit, pointing towards the sun
    Color sunColor;     // colour times intensity
    bool sunVisible = true;
    Atmosphere atmosphere;
    int shadowTaps = 0;  // 0 means no shadows this frame
    GLuint shadowTexture = 0;
    float shadowTexel = 0;
    Mat4 lightViewProjection;
};

// Draws the sky and the mesh renderers as one camera sees them into the bound framebuffer.
// Objects that share a mesh, a material and shadow receiving are drawn together, one instanced
// draw per run of them in drawing order. Needs a current context for its whole life.
class ScenePass {
public:
    ScenePass() = default;
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    bool Init(std::string& error);
    void DrawSky(const CameraView& camera, const FrameLighting& lighting, RenderStats& stats);
    // `batch` false draws every object on its own (the same pixels, one draw call each).
    void DrawObjects(const FrameScene& scene, const CameraView& camera, const FrameLighting& lighting,
                     MeshCache& meshes, TextureCache& textures, uint64_t frame, bool batch,
                     RenderStats& stats);

private:
    struct LitUniforms {
        GLint viewProjection, lightViewProjection;
        GLint color, emission, specular, surface, texture, patternScale, unlit, faceNormals, receiveShadows;
        GLint sunDirection, sunColor, ambientSky, ambientGround, cameraPosition, fogColor, fogRange;
        GLint shadowTaps, shadowMap, shadowTexel;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, skyTop, skyHorizon, ground, sunDirection, sunColor, sunVisible;
    };
    void SetFrameUniforms(const CameraView& camera, const FrameLighting& lighting);
    void SetMaterial(const Material& material, TextureCache& textures, uint64_t frame);
    void CullAndSort(const FrameScene& scene, const CameraView& camera, MeshCache& meshes, uint64_t frame);
    // Draws order_[first, first + count), which share mesh, material and shadow receiving.
    void DrawRun(const FrameScene& scene, size_t first, size_t count, MeshCache& meshes,
                 TextureCache& textures, uint64_t frame, RenderStats& stats);

    GlProgram lit_;
    GlProgram sky_;
    LitUniforms u_{};
    SkyUniforms s_{};
    GLuint emptyVertexArray_ = 0;
    Material defaultMaterial_{"default"};
    std::vector<size_t> opaque_;
    std::vector<std::pair<float, size_t>> transparent_;
    std::vector<size_t> order_;  // item indices in drawing order: opaque, then transparent
    std::vector<InstanceData> instanceData_;
    InstanceBuffer instances_;
    const Material* currentMaterial_ = nullptr;
};

}  // namespace kestrova
