#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "platform/math/CameraView.h"
#include "platform/math/Color.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/GlProgram.h"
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
// Needs a current context for its whole life.
class ScenePass {
public:
    ScenePass() = default;
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    bool Init(std::string& error);
    void DrawSky(const CameraView& camera, const FrameLighting& lighting, RenderStats& stats);
    void DrawObjects(const FrameScene& scene, const CameraView& camera, const FrameLighting& lighting,
                     MeshCache& meshes, TextureCache& textures, uint64_t frame, RenderStats& stats);

private:
    struct LitUniforms {
        GLint model, viewProjection, normalMatrix, lightViewProjection, objectScale;
        GLint color, emission, specular, surface, texture, patternScale, unlit, faceNormals, receiveShadows;
        GLint sunDirection, sunColor, ambientSky, ambientGround, cameraPosition, fogColor, fogRange;
        GLint shadowTaps, shadowMap, shadowTexel;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, skyTop, skyHorizon, ground, sunDirection, sunColor, sunVisible;
    };
    void SetFrameUniforms(const CameraView& camera, const FrameLighting& lighting);
    void SetMaterial(const Material& material, TextureCache& textures, uint64_t frame);
    void DrawItem(const kestrova::DrawItem& item, const struct GpuMesh& gpu, RenderStats& stats);

    GlProgram lit_;
    GlProgram sky_;
    LitUniforms u_{};
    SkyUniforms s_{};
    GLuint emptyVertexArray_ = 0;
    Material defaultMaterial_{"default"};
    std::vector<size_t> opaque_;
    std::vector<std::pair<float, size_t>> transparent_;
};

}  // namespace kestrova
